#pragma once

#include <cstdint>

namespace hx {

// Intrusive reference count. Objects start with one reference owned by their creator;
// `autorelease` hands that reference to the current pool, which drops it at the end of the frame.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    [[nodiscard]] uint32_t referenceCount() const { return referenceCount_; }

private:
    uint32_t referenceCount_ = 1;
};

// Creates an autoreleased object: the usual way engine and game objects are made.
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(static_cast<Args&&>(args)...);
    object->autorelease();
    return object;
}

}  // namespace hx
