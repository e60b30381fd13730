#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The code word of "terrace2": eleven objects of a portrait, one per letter of "veltranosko", and
// a dial arrow between them. Tapping the objects in the word's order spells it: each right object
// shrinks a little and the arrow turns to it; a wrong one undoes the whole attempt. The eleventh
// letter repeats the eighth, so its object is "o2" and counts as "o".
class HXMinigameVeltranosko : public HXLayer {
public:
    static constexpr int kLetters = 11;

    static HXMinigameVeltranosko* create();
    static hx::Scene* scene();

    // Builds "terrace2", names the objects and keeps the arrow's position as the dial's centre.
    bool initMinigame();
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;

    // Every object back to its normal size, the arrow back to 0, the word from its start.
    void resetButtons();
    void checkMinigame();

    // {codeWord, objectNames, step, dialCentre} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::string codeWord;
    std::vector<std::string> objectNames;
    int step = 0;  // index of the last right letter, -1 before the first
    hx::Vec2 dialCentre;

private:
    [[nodiscard]] bool acceptsTaps() const;
    // The index of the first object not yet pressed in this attempt under `onBoard`, or -1.
    [[nodiscard]] int tappedObject(hx::Vec2 onBoard) const;
    void pressObject(int index);
};
