/*
 * Keeps reference-counted objects in a std::vector of RefPtr, so that an element stays retained
 * while it is in the array, and takes and hands out plain pointers, comparing elements by address.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"

namespace hx {

// An engine array: a vector that retains its elements.
template <typename T>
class RefVector {
public:
    void pushBack(T* object) { items_.emplace_back(object); }
    // An index equal to size() appends; a larger one is out of range.
    void insert(std::size_t index, T* object) { items_.insert(items_.begin() + index, RefPtr<T>(object)); }
    // Removes the first match, so an object inserted twice keeps its later entry. Returns false
    // when the object is not here.
    bool eraseObject(const T* object) {
        auto found =
            std::find_if(items_.begin(), items_.end(), [object](const RefPtr<T>& p) { return p.get() == object; });
        if (found == items_.end()) {
            return false;
        }
        // This drops the array's reference, which may have been the last one.
        items_.erase(found);
        return true;
    }
    void erase(std::size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void clear() { items_.clear(); }
    [[nodiscard]] bool contains(const T* object) const { return indexOf(object) != npos; }
    [[nodiscard]] std::size_t indexOf(const T* object) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == object) {
                return i;
            }
        }
        return npos;
    }
    // Throws std::out_of_range for a bad index, while operator[] requires index < size().
    [[nodiscard]] T* at(std::size_t index) const { return items_.at(index).get(); }
    [[nodiscard]] T* operator[](std::size_t index) const { return items_[index].get(); }
    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    // A retaining snapshot: safe to iterate while the original changes.
    [[nodiscard]] std::vector<RefPtr<T>> snapshot() const { return items_; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The largest size_t, which no element can have as its index.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::vector<RefPtr<T>> items_;
};

}  // namespace hx
