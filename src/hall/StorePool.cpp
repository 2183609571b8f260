#include "hall/StorePool.h"

namespace orvanta::hall {

StorePool::Lease StorePool::Borrow() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
        auto store = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(store));
    }
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<Store>(where_));
    } catch (...) {
        Forget();
        throw;
    }
}

std::optional<StorePool::Lease> StorePool::TryBorrow() {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) return std::nullopt;
    auto store = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(store));
}

void StorePool::GiveBack(std::unique_ptr<Store> store) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(store));
    returned_.notify_one();
}

void StorePool::Forget() {
    std::lock_guard lock(mutex_);
    --open_;
    returned_.notify_one();
}

}  // namespace orvanta::hall
