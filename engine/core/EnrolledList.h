#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

// A service's own list of its enrolled components, in scene order (the order they were created in).
// Components may enrol and leave while the list is being visited: a leaver is skipped at once, a newcomer
// is visited from the next visit on. Steady frames allocate nothing.
template <class T>
class EnrolledList {
public:
    void add(T& c) {
        if (visiting_ > 0) {
            pending_.push_back(&c);
            return;
        }
        insert(&c);
    }

    void remove(T& c) {
        if (std::erase(pending_, &c)) return;
        auto it = std::find(items_.begin(), items_.end(), &c);
        if (it == items_.end()) return;
        if (visiting_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    template <class F>
    void forEach(F&& f) {
        ++visiting_;
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* c = items_[i]) f(*c);
        if (--visiting_ == 0) settle();
    }

    bool contains(const T& c) const {
        return std::find(items_.begin(), items_.end(), &c) != items_.end() ||
               std::find(pending_.begin(), pending_.end(), &c) != pending_.end();
    }
    size_t size() const {
        return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](T* c) { return c; })) +
               pending_.size();
    }
    bool empty() const { return size() == 0; }
    // The enrolled components in scene order (a copy; for tests and tools, not for frames).
    std::vector<T*> snapshot() const {
        std::vector<T*> out;
        for (T* c : items_)
            if (c) out.push_back(c);
        for (T* c : pending_)
            out.push_back(c);
        std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->serial() < b->serial(); });
        return out;
    }

private:
    void insert(T* c) {
        auto at = std::upper_bound(items_.begin(), items_.end(), c,
                                   [](const T* a, const T* b) { return a->serial() < b->serial(); });
        items_.insert(at, c);
    }
    void settle() {
        if (holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
        for (T* c : pending_)
            insert(c);
        pending_.clear();
    }

    std::vector<T*> items_;
    std::vector<T*> pending_;
    int visiting_ = 0;
    bool holes_ = false;
};
