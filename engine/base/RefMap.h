/*
 * Keeps counted references in a key-ordered map, so an object stays alive at least as long as its
 * entry.
 */
#pragma once

#include <map>

#include "engine/base/RefPtr.h"

namespace hx {

// An engine dictionary: a map that retains its values.
template <typename Key, typename T>
class RefMap {
public:
    // Replaces the entry under an existing key. The temporary retains the new object before the
    // old one is released, so inserting the same object again is harmless.
    void insert(const Key& key, T* object) { items_[key] = RefPtr<T>(object); }
    bool erase(const Key& key) { return items_.erase(key) > 0; }
    void clear() { items_.clear(); }
    // A stored null also reads as nullptr; `contains` tells the two apart.
    [[nodiscard]] T* at(const Key& key) const {
        auto found = items_.find(key);
        return found == items_.end() ? nullptr : found->second.get();
    }
    [[nodiscard]] bool contains(const Key& key) const { return items_.count(key) > 0; }
    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<Key, RefPtr<T>> items_;
};

}  // namespace hx
