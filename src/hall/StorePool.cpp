#include "hall/StorePool.h"

namespace orvanta::hall {

StorePool::Lease StorePool::Borrow() {
    std::unique_lock lock(mutex_);
    if (!returned_.wait_for(lock, wait_, [&] { return !idle_.empty() || open_ < size_; }))
        throw DatabaseUnavailable("the hall is busy; try again later",
                                  "no database connection came free in " + std::to_string(wait_.count()) + " ms");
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

void StorePool::GiveBack(std::unique_ptr<Store> store, bool failed) {
    std::vector<std::unique_ptr<Store>> closing;
    {
        std::lock_guard lock(mutex_);
        if (store->Usable() && !failed) {
            idle_.push_back(std::move(store));
            returned_.notify_one();
            return;
        }
        // A statement that threw may have left the session mid-transaction: a new connection
        // costs little. One that saw the database go tells of the idle ones too, which went with it.
        if (!store->Usable()) closing.swap(idle_);
        open_ -= 1 + closing.size();
        returned_.notify_all();
    }
    // Closed outside the lock: a broken session may take a moment to close.
    store.reset();
    closing.clear();
}

void StorePool::Forget() {
    std::lock_guard lock(mutex_);
    --open_;
    returned_.notify_one();
}

}  // namespace orvanta::hall
