/*
 * Passes a callable that takes the node straight to CallFunc, whose update() runs it or skips it
 * when empty.
 */
#include "engine/actions/CallFuncN.h"

namespace hx {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return makeAutoreleased<CallFuncN>(std::move(function));
}

CallFuncN::CallFuncN(std::function<void(Node*)> function) : CallFunc(std::move(function)) {}

// Overridden so that the copy is a CallFuncN too.
CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

}  // namespace hx
