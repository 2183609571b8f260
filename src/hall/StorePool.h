#pragma once
// A few database connections shared by the HTTP threads: a request borrows one and gives it
// back when done, so a busy hall never opens more connections than the pool holds.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hall/Store.h"

namespace orvanta::hall {

class StorePool {
public:
    StorePool(std::string where, std::size_t size) : where_(std::move(where)), size_(size) {}

    class Lease {
    public:
        Lease(StorePool& pool, std::unique_ptr<Store> store) : pool_(pool), store_(std::move(store)) {}
        ~Lease() {
            if (store_) pool_.GiveBack(std::move(store_));
        }
        Lease(Lease&&) = default;
        Store* operator->() { return store_.get(); }
        Store& operator*() { return *store_; }
        // After a database error the connection is not trusted again.
        void Discard() {
            store_.reset();
            pool_.Forget();
        }

    private:
        StorePool& pool_;
        std::unique_ptr<Store> store_;
    };

    Lease Borrow();
    // An idle connection at once, or nothing: for callers that must never wait.
    std::optional<Lease> TryBorrow();

private:
    void GiveBack(std::unique_ptr<Store> store);
    void Forget();

    std::string where_;
    std::size_t size_, open_ = 0;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Store>> idle_;
};

}  // namespace orvanta::hall
