#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The lianas of "den": eleven lianas, each held by up to seven knots. A tap breaks the knot nearest
// to the finger; a liana falls away once all its knots are broken, but in one go: touching another
// liana ties the broken knots of the previous one again. Solved when every liana is gone. The
// progress lives in the sprites' shown flags, so it is kept between visits.
class HXMinigameLians : public HXLayer {
public:
    static constexpr int kLians = 11;
    static constexpr int kKnots = 7;

    // A knot of a liana; liana 0 is no knot.
    struct Knot {
        int lian = 0;
        int knot = 0;
        bool operator==(const Knot&) const = default;
    };

    // The loader passes the location's name.
    static HXMinigameLians* createWithName(const std::string& name);
    static hx::Scene* sceneWithName(const std::string& name);

    // Builds the location and runs the win test once.
    bool initMinigame(const std::string& name);
    void startMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    // Ties the broken knots of the current liana again.
    void resetLian();
    // Takes the current liana away once none of its knots is whole.
    void checkLian();
    void checkMinigame();
    void completeMinigame() override;

    // The whole knot a tap at `point` (the board's space) breaks: among the whole knots under it that
    // are still on the board, the one whose position is nearest. {0, 0} when none.
    [[nodiscard]] Knot knotAt(hx::Vec2 point) const;
    // How many lianas still have their shown flag set.
    [[nodiscard]] int liansLeft() const;
    // {currentLian, liansLeft} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    int currentLian = 0;  // the liana whose knots are being broken; 0: none

private:
    void breakKnot(Knot knot);
    // Liana `lian` and its broken knots fade away after a pause and leave the save.
    void dropLian(int lian);
};
