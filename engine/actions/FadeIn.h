#pragma once

#include "engine/actions/FadeTo.h"

namespace hx {

// Fades from opacity 0 to 255, whatever the opacity at the start. Reverses to FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration);

    [[nodiscard]] FadeIn* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace hx
