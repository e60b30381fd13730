/*
 * Ties an intrusive reference count to scope: constructing from a pointer or copying retains,
 * moving transfers the reference, and destruction releases it. The count lives in the object, so
 * separate RefPtrs made from the same raw pointer share it correctly.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace hx {

// Owning pointer that retains its object and releases it when it lets go.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}                                // NOLINT(google-explicit-constructor)
    // Adds a reference rather than adopting the caller's: a new object starts at 1 and stands at 2
    // here, so its creator must still release or autorelease its own.
    RefPtr(T* object) : object_(object) { retainObject(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    // Compiles only where `U*` converts implicitly to `T*`, such as derived to base.
    template <typename U>
    RefPtr(const RefPtr<U>& other) : object_(other.get()) {  // NOLINT(google-explicit-constructor)
        retainObject();
    }
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) {
        if (this != &other) {
            reset(other.object_);
        }
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        // Without this check, a self-move would release the object and then keep pointing at it.
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == object_) {
            return;
        }
        // Retains before releasing, because the old object may hold the last other reference to
        // the new one.
        if (object != nullptr) {
            object->retain();
        }
        releaseObject();
        object_ = object;
    }

    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

private:
    void retainObject() {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_ != nullptr) {
            object_->release();
        }
    }

    T* object_ = nullptr;
};

}  // namespace hx
