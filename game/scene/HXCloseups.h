#pragma once

#include "engine/base/Geometry.h"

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
    // A tap (screen coordinates) while the close-up is open.
    void processTouch(const hx::Vec2& point);

private:
    [[nodiscard]] HXButton* closeButton() const;
    void hideHudTexts();

    HXLayer& layer_;
};
