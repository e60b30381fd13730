/*
 * Turns taps on the palette and the portrait into colour choice and painting. initMinigame()
 * leaves five covers on and hides the other nine; a tap goes to the palette spots first and,
 * failing those, to the covers, where a region opens if kRegionColour agrees with
 * `selectedColour`. Painting removes the cover and schedules checkMinigame() a moment later, which
 * finishes when no cover is left. `regionsToPaint` keeps the start list and is not shortened, so
 * the covers themselves are the progress.
 */
#include "game/minigames/HXMinigamePortrait.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/actions/FadeTo.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kPalette = "palitra";
constexpr const char* kSpotStem = "palitra_";
constexpr const char* kBoard = "background_portrait";
constexpr const char* kCoverStem = "draw";
constexpr const char* kWinScript = "minigame";
constexpr const char* kPaintSound = "hog_effect";

// The position in this list is the colour's number, used by kRegionColour, `selectedColour` and
// the spot names alike; reordering it means renumbering the regions too.
constexpr std::array<const char*, HXMinigamePortrait::kColours> kColourNames = {"blue", "brown", "green", "red",
                                                                                "yellow"};
// Region 1 to 14 -> its colour (index 0 unused).
constexpr std::array<int, HXMinigamePortrait::kRegions + 1> kRegionColour = {-1, 3, 3, 1, 1, 2, 0, 0,
                                                                             1,  2, 4, 2, 1, 4, 1};
// One region per colour by the table above: 1 is red (3), 3 brown (1), 5 green (2), 7 blue (0) and
// 13 yellow (4).
constexpr std::array<int, HXMinigamePortrait::kColours> kStartRegions = {1, 3, 5, 7, 13};

constexpr uint8_t kOpaque = 255;
constexpr float kBlinkHalfSeconds = 0.5f;
constexpr float kUnselectSeconds = 0.5f;
constexpr float kPaintSeconds = 0.3f;
// Outlasts both the 0.3 second fade and the 0.2 second wait, so the next tap comes after the win
// test is due.
constexpr float kPaintBusySeconds = 0.5f;
constexpr float kWinTestDelay = 0.2f;

std::string spotName(int colour) {
    return kSpotStem + std::string(kColourNames.at(static_cast<std::size_t>(colour)));
}

std::string coverName(int region) {
    return MinigameKit::pieceName(kCoverStem, region);
}

}  // namespace

HXMinigamePortrait* HXMinigamePortrait::create() {
    return MinigameKit::create<HXMinigamePortrait>();
}

hx::Scene* HXMinigamePortrait::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigamePortrait::initMinigame() {
    initWithName("corridor");
    regionsToPaint.assign(kStartRegions.begin(), kStartRegions.end());
    for (int region = 1; region <= kRegions; ++region) {
        if (std::find(regionsToPaint.begin(), regionsToPaint.end(), region) == regionsToPaint.end()) {
            // Covers are hidden here but none is shown again, so a start region painted on an
            // earlier visit stays open.
            MinigameKit::hidePiece(*this, coverName(region));
        }
    }
    selectedColour = kNoColour;
    return true;
}

int HXMinigamePortrait::colourOfRegion(int region) {
    // Outside 1 to 14 the answer is kNoColour, which also keeps at() from throwing.
    return region >= 1 && region <= kRegions ? kRegionColour.at(static_cast<std::size_t>(region)) : kNoColour;
}

void HXMinigamePortrait::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy || !MinigameKit::isShowing(*this, kPalette)) {
        return;
    }
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoard, point);
    const int colour = colourAt(onBoard);
    if (colour != kNoColour) {
        selectColour(colour);
        return;
    }
    // With no colour picked yet this paints nothing: kNoColour is -1, and no region from 1 to 14
    // has that colour.
    paintRegionsAt(onBoard);
}

int HXMinigamePortrait::colourAt(hx::Vec2 onBoard) const {
    for (int colour = 0; colour < kColours; ++colour) {
        if (MinigameKit::holds(*this, spotName(colour), onBoard)) {
            return colour;
        }
    }
    return kNoColour;
}

// Tapping the selected colour again restarts its blinking.
void HXMinigamePortrait::selectColour(int colour) {
    // Runs for the same spot too: its old blink ends before the new one starts, so two blinks
    // don't fight over one sprite.
    if (selectedColour != kNoColour) {
        MinigameKit::stopBlink(MinigameKit::piece(*this, spotName(selectedColour)), kUnselectSeconds);
    }
    MinigameKit::startBlink(MinigameKit::piece(*this, spotName(colour)), 0, kOpaque, kBlinkHalfSeconds);
    selectedColour = colour;
}

// Every region under the finger that is still covered and takes the selected colour is painted.
void HXMinigamePortrait::paintRegionsAt(hx::Vec2 onBoard) {
    for (int region = 1; region <= kRegions; ++region) {
        const std::string cover = coverName(region);
        if (!MinigameKit::isShown(*this, cover) || !MinigameKit::holds(*this, cover, onBoard) ||
            colourOfRegion(region) != selectedColour) {
            continue;
        }
        setBusy(kPaintBusySeconds);
        gameManager->playEffect(kPaintSound);
        MinigameKit::removePiece(*this, cover, kPaintSeconds);
        // The test comes 0.2 seconds into the 0.3 second fade, when the cover is already below
        // full opacity and so no longer counts as present.
        MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
    }
}

// Any opacity below full counts as painted: the test runs while the last cover is still fading.
void HXMinigamePortrait::checkMinigame() {
    // Two regions painted by one tap schedule two tests; the puzzle is finished once.
    if (minigameComplete) {
        return;
    }
    for (int region = 1; region <= kRegions; ++region) {
        if (MinigameKit::isPresent(*this, coverName(region))) {
            return;
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

// The covers fade away; their shown flags stay as they are.
void HXMinigamePortrait::completeMinigame() {
    for (int region = 1; region <= kRegions; ++region) {
        if (hx::Node* cover = MinigameKit::piece(*this, coverName(region))) {
            cover->runAction(hx::FadeTo::create(kPaintSeconds, 0));
        }
    }
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigamePortrait::boardState() const {
    return {{"regionsToPaint", regionsToPaint}, {"selectedColour", selectedColour}};
}
