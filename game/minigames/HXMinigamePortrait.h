#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The unfinished portrait of "corridor": fourteen regions under covers and a palette of five
// colours. The player picks a colour and taps a region; a region of that colour loses its cover.
// A painted region stays painted (its cover's shown flag is saved); when no cover is left the
// puzzle is recorded as complete.
class HXMinigamePortrait : public HXLayer {
public:
    static constexpr int kRegions = 14;
    static constexpr int kColours = 5;
    static constexpr int kNoColour = -1;

    static HXMinigamePortrait* create();
    static hx::Scene* scene();

    // Builds "corridor"; every region outside the start list counts as painted.
    bool initMinigame();
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();

    // The colour that paints region 1 to 14.
    [[nodiscard]] static int colourOfRegion(int region);

    // {regionsToPaint, selectedColour} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::vector<int> regionsToPaint;  // the regions left to paint at the start, one of each colour
    int selectedColour = kNoColour;   // 0 blue, 1 brown, 2 green, 3 red, 4 yellow

private:
    [[nodiscard]] int colourAt(hx::Vec2 onBoard) const;
    void selectColour(int colour);
    void paintRegionsAt(hx::Vec2 onBoard);
};
