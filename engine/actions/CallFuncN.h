#pragma once

#include "engine/actions/CallFunc.h"

namespace hx {

// A call-back given the node that runs it.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    explicit CallFuncN(std::function<void(Node*)> function);

    [[nodiscard]] CallFuncN* clone() const override;
    [[nodiscard]] CallFuncN* reverse() const override;
};

}  // namespace hx
