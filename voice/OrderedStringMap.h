#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Text-to-text map that keeps its entries in the order they were first added. Keys compare exactly.
class OrderedStringMap {
public:
    using Entry = std::pair<std::string, std::string>;

    // Adds the entry unless the key is there already; true when it was added.
    bool add(const std::string& key, const std::string& value) {
        if (index_.contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, value);
        return true;
    }

    // Adds the entry, or replaces the value of an existing key in its place.
    void set(const std::string& key, const std::string& value) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            add(key, value);
        } else {
            entries_[it->second].second = value;
        }
    }

    bool contains(const std::string& key) const { return index_.contains(key); }

    // The value of the key, or null.
    const std::string* find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t position) const { return entries_[position]; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};
