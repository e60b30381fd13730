#pragma once

#include "engine/actions/ScaleTo.h"

namespace hx {

// Scales the node to its scale at the start times (factorX, factorY). Reverses to the inverse factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY);

    [[nodiscard]] ScaleBy* clone() const override;
    [[nodiscard]] ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace hx
