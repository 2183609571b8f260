#pragma once
// An owning list of game objects in creation order. A pass visits every object present at
// its start exactly once, even when objects are removed during it, and an object removed
// during the pass stays alive (so it can still be drawn) until the pass is over.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace orvanta {

template <typename T>
class ObjectList {
public:
    T& Append(T object) {
        items_.push_back(std::make_unique<T>(std::move(object)));
        return *items_.back();
    }

    // Takes the object out of the list; removing an object that is no longer listed is harmless.
    void Remove(const T* object) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == object; });
        if (it == items_.end()) return;
        if (passDepth_ > 0) removed_.push_back(std::move(*it));
        items_.erase(it);
    }

    void Clear() {
        if (passDepth_ > 0)
            for (auto& p : items_) removed_.push_back(std::move(p));
        items_.clear();
    }

    // Runs fn on every object listed now, in order, then releases the ones removed meanwhile.
    template <typename Fn>
    void ForEachOnce(Fn&& fn) {
        // The outermost pass reuses one buffer from frame to frame; a pass inside it has its own.
        std::vector<T*> inner;
        std::vector<T*>& snapshot = passDepth_ == 0 ? outer_ : inner;
        snapshot.clear();
        for (auto& p : items_) snapshot.push_back(p.get());
        ++passDepth_;
        for (T* object : snapshot) fn(*object);
        if (--passDepth_ == 0) removed_.clear();
    }

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    T& operator[](std::size_t i) { return *items_[i]; }
    const T& operator[](std::size_t i) const { return *items_[i]; }

private:
    std::vector<std::unique_ptr<T>> items_;
    std::vector<std::unique_ptr<T>> removed_;
    std::vector<T*> outer_;  // the outermost pass's snapshot
    int passDepth_ = 0;
};

}  // namespace orvanta
