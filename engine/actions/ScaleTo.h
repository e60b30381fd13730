#pragma once

#include "engine/actions/ActionInterval.h"

namespace hx {

// Scales the node from its scale at the start to (scaleX, scaleY). No reverse.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);

    [[nodiscard]] ScaleTo* clone() const override;
    [[nodiscard]] ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float scaleX_;
    float scaleY_;
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

}  // namespace hx
