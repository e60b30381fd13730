#pragma once

#include "engine/base/RefVector.h"

namespace hx {
class Node;
}
class HXButton;
class HXLayer;

// Opening and closing the location's close-ups (`currentCloseup`) and the taps while one is open:
// a close-up takes every tap, whether or not one of its sprites lies under the finger.
class HXCloseups {
public:
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kCloseBusySeconds = 0.3f;
    static constexpr float kCloseDelaySeconds = 0.2f;

    explicit HXCloseups(HXLayer& layer);

    void showCloseUp();
    void hideCloseUp();
    // The device's back key: true when it closed the open close-up.
    bool onBackClicked();
    // A tap on the close button of the open close-up: the press shows, then the close-up closes.
    void pressCloseButton();

    // The close button of `currentCloseup`, or nullptr.
    [[nodiscard]] HXButton* closeButton() const;
    // The sprites of `currentCloseup` that taps search; an empty list for none.
    [[nodiscard]] const hx::RefVector<hx::Node>& openSprites() const;

private:
    void hideHudTexts();

    HXLayer& layer_;
};
