#pragma once

#include "engine/actions/FadeTo.h"

namespace hx {

// Fades from opacity 255 to 0, whatever the opacity at the start. Reverses to FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration);

    [[nodiscard]] FadeOut* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace hx
