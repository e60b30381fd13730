#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/scene/HXLayer.h"

// What tells the balances of "lab2" and "lab2_new" apart; each class keeps one of these.
struct WeightsVersion {
    static constexpr int kWeights = 5;
    static constexpr int kMostTubes = 4;

    // Which sprite or variable decides that the balance takes taps at all.
    enum class TapGate : uint8_t {
        PanInPlace,    // "chasha1" fully opaque
        WeightsAdded,  // "gir_added" set to something other than "false"
    };

    int tubes = 0;                              // tubes and labels, numbered from 1
    std::array<int, kWeights> weights{};        // weight i + 1
    std::array<int, kMostTubes> tubeWeights{};  // tube i + 1
    bool activatesAtSetUp = false;              // setActiveElements runs while the location is built
    bool activationWaitsForTubeGate = false;    // setActiveElements does nothing while "probirka2" is hidden
    TapGate tapGate = TapGate::PanInPlace;      // besides busy and "probirka2" shown
    bool brokenPanStopsTest = false;            // no test while "chasha1_broken" shows; else the test blocks taps
    bool rotationBlocksTaps = false;            // every turn of the beam blocks taps while it runs
    int completingTube = 3;                     // weighing it solves the puzzle
};

// A beam balance: five weights and a few test tubes lie on the table. A tap puts a weight on the
// weight pan or takes it back, or stands one tube on the tube pan or takes it back. The beam tilts
// 10 degrees towards the heavier pan; when both pans carry the same load while a tube stands on
// its pan, the tube is weighed: its label appears and it goes back to the table for good.
// Weighing the completing tube solves the puzzle. The state of each piece lives in its sprites'
// active and shown flags, so weighed tubes stay weighed; the loads start at 0 on every visit.
class HXWeightsBalance : public HXLayer {
public:
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kTestSeconds = 0.5f;
    static constexpr float kTiltDegrees = 10;
    static constexpr float kFollowUpDelay = 1.0f;

    explicit HXWeightsBalance(const WeightsVersion& version);

    void startMinigame() override;
    void completeMinigame() override;
    void processMinigame(const std::string& name) override;

    // Activates the table weights and every tube not weighed yet (flags only).
    void setActiveElements();
    // The tube on the pan goes back to the table, still to be weighed.
    void removeProb();
    // The balance test, after every move.
    void checkMinigame();
    void rotateWeightsTo(float angle);
    // The follow-up of a weighing: the label fades in, the tube returns to the table out of play.
    void showTag();
    void removeProbFinal();

    // {tubeLoad, weightLoad, tubeOnPan, pieceWeights} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    int32_t tubeLoad = 0;    // the weight of the tube on the tube pan, 0 when empty
    int32_t weightLoad = 0;  // the sum of the weights on the weight pan
    int32_t tubeOnPan = 0;   // the tube on the tube pan, 0 for none
    std::map<std::string, int32_t> pieceWeights;

protected:
    // Builds the location `name` and sets the board up with level, empty pans.
    bool setUpBalance(const std::string& name);

private:
    [[nodiscard]] bool takesTaps() const;
    void putTubeOnPan(int tube);
    void moveWeight(int weight, bool toTable);
    // Pieces that the saved flags left on a pan go back to the table: the loads are not saved.
    void clearPans();
    void weigh();
    [[nodiscard]] int32_t weightOf(const std::string& name) const;
    // A piece's sprite takes part (active and shown, fading in) or not (fading out); at once when
    // `seconds` is 0.
    void place(const std::string& name, bool present, float seconds = kMoveSeconds);

    const WeightsVersion& version_;
};
