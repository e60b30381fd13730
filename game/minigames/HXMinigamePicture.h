#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The pictures of "house": thirteen loose pictures lie on a table, each with its own place. A
// picked picture blinks; a tap on its place puts it there. Solved when every place is filled. The
// progress lives in the pictures' shown flags, so placed pictures stay placed between visits.
class HXMinigamePicture : public HXLayer {
public:
    static constexpr int kPictures = 13;

    // The loader passes the location's name.
    static HXMinigamePicture* createWithName(const std::string& name);
    static hx::Scene* sceneWithName(const std::string& name);

    // Builds the location and runs the win test once.
    bool initMinigame(const std::string& name);
    void startMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();
    void completeMinigame() override;

    // The loose picture a tap at `point` (the board's space) picks while the table is open: the
    // lowest number under the point still lying loose; 0 when none.
    [[nodiscard]] int looseAt(hx::Vec2 point) const;
    // How many places are filled (their shown flag set).
    [[nodiscard]] int picturesPlaced() const;
    // {selection, picturesPlaced} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    int selection = 0;  // the picked, blinking loose picture; 0: none

private:
    void placePicture(int picture);
    void pickPicture(int picture);
};
