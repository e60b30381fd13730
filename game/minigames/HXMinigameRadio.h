#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The laboratory ("lab_new"), three boards served in this order, each with its own script:
// - flasks ("background_rostki"): sixteen flasks with sprouts, each on another flask's place,
//   swapped two at a time until each stands on its own place; a flask at home is drawn at full
//   opacity, a misplaced one dimmed. The only board that records completion;
// - tuner ("background_radio2"): three knobs move a needle along a scale from 250 to 600; solved
//   at exactly 500;
// - parts ("background_radio1", in the close-up "radio1"): twelve loose parts picked and fitted
//   into their places; fitted parts are their saved shown flags, so they stay fitted.
class HXMinigameRadio : public HXLayer {
public:
    static constexpr int kFlasks = 16;
    static constexpr int kKnobs = 3;
    static constexpr int kParts = 12;
    static constexpr float kLowestTune = 250;
    static constexpr float kHighestTune = 600;
    static constexpr float kWinningTune = 500;

    static HXMinigameRadio* create();
    static hx::Scene* scene();

    // Builds "lab_new" with the flasks and the tuner in their start arrangements.
    bool initMinigame();
    // Exchanges the places of two flasks; each fades in to full opacity only on its own place.
    void swapFlasks(int first, int second, float duration);
    void startMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();
    void completeMinigame() override;

    // {flaskPlaces, selectedFlask, tunerValue, needleScale, knobSteps, selectedPart} for the dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::array<int, kFlasks + 1> flaskPlaces{};  // flask -> the place it stands on; index 0 unused
    int selectedFlask = 0;                       // 0: none
    float tunerValue = 0;
    float needleScale = 0;                      // screen points the needle moves per unit of the scale
    std::array<float, kKnobs + 1> knobSteps{};  // knob -> what it adds to the value; index 0 unused
    int selectedPart = 0;                       // the loose part picked, 0: none

private:
    // False when the tap ends on the flasks.
    [[nodiscard]] bool tapFlasks(const hx::Vec2& point);
    void tapKnobs(const hx::Vec2& point);
    void tapParts(const hx::Vec2& point);
    void turnKnob(int knob);
    void fitSelectedPart();
    void pickPart(int part);
    [[nodiscard]] bool partsBoardOpen() const;
    [[nodiscard]] bool allFlasksHome() const;
    [[nodiscard]] bool allPartsFitted() const;
};
