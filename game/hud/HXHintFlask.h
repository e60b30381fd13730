#pragma once

#include "engine/base/Geometry.h"

namespace hx {
class Sprite;
}  // namespace hx

class HXHUDLayer;

// The HUD's hint flask, its hint glows and the penalty branches. The flask's charge is the
// percentage of the HUD's `flaskLevel` (0 to 100); it refills over 45 s and may be spent only
// when exactly full. The glows show where the location wants a hint seen; the six thorny
// branches grow in from the screen edges when the scene is tapped too fast.
//
// Holds no state of its own: every node is a field of the HUD.
class HXHintFlask {
public:
    static constexpr float kFullLevel = 100;
    static constexpr float kRefillSeconds = 45;
    static constexpr int kPenaltyBranches = 6;

    explicit HXHintFlask(HXHUDLayer& hud) : hud_(hud) {}

    // Seconds a refill from `start` takes: the share of 45 s still to fill.
    [[nodiscard]] static float refillSeconds(float start);

    // Restarts the filling from `start`; the stars twinkle once when the flask is full.
    void refillHint(float start);
    // Spends the charge: the level drops to 0 and the flask is full again 45.5 s later.
    void useHint();

    // The scene glow at `sceneHintPosition`, with the hint sound; the item glow at
    // `itemHintPosition`, silent. Each shows for 2 s.
    void showHint();
    void showItemHint();
    // Fades out any glow still showing.
    void hideHint();

    // The six branches with their glows, transparent, in the HUD's first batch.
    void addPunishment();
    void showPunishment();
    void hidePunishment();

private:
    static void twinkle(hx::Sprite* star, float delay);
    static void showGlow(hx::Sprite* glow, hx::Vec2 position);
    static void hideGlow(hx::Sprite* glow);

    HXHUDLayer& hud_;
};
