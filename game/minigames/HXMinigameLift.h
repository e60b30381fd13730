#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The lift of "lift": a cabin with a panel of four floor buttons. A button closes the doors,
// scrolls the shaft by the floors travelled (the walls, nearer, faster than the objects), opens
// the doors again and makes the objects of the new floor clickable. While the pass sprite is
// active the buttons only say so. There is nothing to win: the floors' objects carry the story.
class HXMinigameLift : public HXLayer {
public:
    static constexpr int kFloors = 4;

    static HXMinigameLift* create();
    static hx::Scene* scene();

    // Builds "lift" on floor 1 and makes floor 1's objects clickable.
    bool initMinigame();
    void processMinigameWithTouch(const hx::Vec2& point) override;

    // Every floor object and lens unclickable, every button pressable.
    void setStagesInactive();
    // The current floor's objects whose lens is still shown clickable, its button not.
    void setStagesActive();
    void makeSound();
    // The trip from the current floor to `target`: doors, shaft, lenses, the floor-1 sparkle.
    void moveStages(int target);

    // {currentFloor, movingObjects, walls, lenses} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    int currentFloor = 0;
    std::vector<std::string> movingObjects;  // the shaft's objects, which scroll with the floors
    std::vector<std::string> walls;          // the shaft's walls, which scroll faster
    std::vector<std::string> lenses;

private:
    void pressButton(int floor);
    void moveDoors(float seconds);
    void scroll(const std::vector<std::string>& names, float seconds, float distance) const;
    void fadeLensesDuring(float seconds) const;
    void restartSparkleAfter(float seconds, int target);
};
