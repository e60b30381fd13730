#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace hx {

// Calls a function when reached: the call-back step of a sequence. The function may stop the
// node's actions or remove the node; the rest of the containing action then does not run.
// Reverses to a copy of itself (a call-back has nothing to undo).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    explicit CallFunc(std::function<void(Node*)> function);

    [[nodiscard]] CallFunc* clone() const override;
    [[nodiscard]] CallFunc* reverse() const override;
    void update(float t) override;

protected:
    // Every variant calls a function of the target.
    std::function<void(Node*)> function_;
};

}  // namespace hx
