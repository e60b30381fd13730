/*
 * Adapts a callable with an extra value to the one-argument function_ that CallFunc::update()
 * runs.
 */
#include "engine/actions/CallFuncND.h"

namespace hx {

CallFuncND* CallFuncND::create(Function function, std::any data) {
    return makeAutoreleased<CallFuncND>(std::move(function), std::move(data));
}

CallFuncND::CallFuncND(Function function, std::any data)
    : CallFunc(nullptr), withData_(std::move(function)), data_(std::move(data)) {
    // Without a callable function_ stays empty, so update() skips the call.
    if (withData_) {
        function_ = [this](Node* node) { withData_(node, data_); };
    }
}

CallFuncND* CallFuncND::clone() const {
    // Goes through the constructor because function_ captures `this`: a copied function_ would
    // still use the data of the original.
    return create(withData_, data_);
}

CallFuncND* CallFuncND::reverse() const {
    return clone();
}

}  // namespace hx
