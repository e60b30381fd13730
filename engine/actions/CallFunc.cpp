/*
 * Runs a stored callable from update(), passing it the target; an empty callable makes a step that
 * does nothing.
 */
#include "engine/actions/CallFunc.h"

#include "engine/base/RefPtr.h"

namespace hx {

CallFunc* CallFunc::create(std::function<void()> function) {
    // The lambda below is non-empty even around an empty function, so the check in update() would
    // pass and the call would throw std::bad_function_call.
    if (!function) {
        return makeAutoreleased<CallFunc>(nullptr);
    }
    return makeAutoreleased<CallFunc>([function = std::move(function)](Node*) { function(); });
}

CallFunc::CallFunc(std::function<void(Node*)> function) : function_(std::move(function)) {}

CallFunc* CallFunc::clone() const {
    return makeAutoreleased<CallFunc>(function_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float /*t*/) {
    if (function_) {
        // The call may drop the last other reference to this action.
        const RefPtr<CallFunc> keepAlive(this);
        function_(target_);
    }
}

}  // namespace hx
