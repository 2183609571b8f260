#pragma once
// A few database connections shared by the HTTP threads: a request borrows one and gives it
// back when done, so a busy hall never opens more connections than the pool holds. A connection
// that saw the database go is closed, not given back: the next borrower opens a new one.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hall/Store.h"

namespace orvanta::hall {

class StorePool {
public:
    // wait: how long a borrower waits for a connection to come free before it is told the hall
    // is busy.
    StorePool(std::string where, std::size_t size, std::chrono::milliseconds wait = std::chrono::seconds(5))
        : where_(std::move(where)), size_(size), wait_(wait) {}

    class Lease {
    public:
        Lease(StorePool& pool, std::unique_ptr<Store> store) : pool_(pool), store_(std::move(store)) {}
        ~Lease() {
            if (store_) pool_.GiveBack(std::move(store_), std::uncaught_exceptions() > unwinding_);
        }
        Lease(Lease&&) = default;
        Store* operator->() { return store_.get(); }
        Store& operator*() { return *store_; }

    private:
        StorePool& pool_;
        std::unique_ptr<Store> store_;
        int unwinding_ = std::uncaught_exceptions();
    };

    // Throws DatabaseUnavailable when no connection comes free in time or none can be opened.
    Lease Borrow();
    // An idle connection at once, or nothing: for callers that must never wait.
    std::optional<Lease> TryBorrow();

private:
    // failed: the borrower's work ended in an exception.
    void GiveBack(std::unique_ptr<Store> store, bool failed);
    void Forget();

    std::string where_;
    std::size_t size_, open_ = 0;
    std::chrono::milliseconds wait_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Store>> idle_;
};

}  // namespace orvanta::hall
