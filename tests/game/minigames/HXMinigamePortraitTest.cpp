/*
 * Plays the portrait painting puzzle through taps and checks what it records, draws and sounds. A
 * scene built as a string supplies fourteen covers and five palette spots; the fixture enters it,
 * opens the close-up by script and hands back the running game. Each test taps objects by name,
 * lets time pass with advance, then reads the game's fields, the covers' shown flags and opacity,
 * the sounds played and a variable that the completion script counts up. Covers are saved between
 * visits, so tests that loop over cases end each one with startAfresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/minigames/HXMinigamePortrait.h"
#include "tests/game/minigames/MinigameTestFixture.h"

namespace {

// The palette's number of the colour, -1 for "".
int colourNumber(const std::string& colour) {
    // The position in this list is the colour's number, so the order matters: "green" gives 2 and
    // "yellow" 4, as the tests below expect. A name outside the list gives kNoColour.
    const std::vector<std::string> colours = {"blue", "brown", "green", "red", "yellow"};
    const auto found = std::find(colours.begin(), colours.end(), colour);
    return found == colours.end() ? HXMinigamePortrait::kNoColour : static_cast<int>(found - colours.begin());
}

// The portrait in a close-up: fourteen covers side by side in two rows (region j in column
// (j - 1) % 7) and the palette's five spots in a row below them.
std::string portraitScene() {
    std::string covers;
    for (int region = 1; region <= HXMinigamePortrait::kRegions; ++region) {
        // Region 8 gives column 0 and row 1, so it lies at x 20, y 80, right below region 1.
        // Covers are 50 wide at a distance of 60, so none overlaps its neighbour and a tap reaches
        // one region only.
        const int column = (region - 1) % 7;
        const int row = (region - 1) / 7;
        covers += "<sprite frame=\"cover\" name=\"draw" + std::to_string(region) + "\" x=\"" +
                  std::to_string(20 + column * 60) + "\" y=\"" + std::to_string(20 + row * 60) + "\" z=\"1\"/>";
    }
    std::string spots;
    int column = 0;
    for (const char* colour : {"blue", "brown", "green", "red", "yellow"}) {
        spots += "<sprite frame=\"spot\" name=\"palitra_" + std::string(colour) + "\" x=\"" +
                 std::to_string(520 + column * 50) + "\" y=\"420\" z=\"2\"/>";
        ++column;
    }
    // The save list names the covers but neither the palette nor its spots, so painting outlives a
    // visit. The script only counts its runs, which lets a test tell one completion from two.
    return R"(<scene type="minigame"/>
        <closeup name="portrait" type="1">
            <batch file="portrait"/>
            <sprite frame="canvas" name="background_portrait" x="0" y="0"/>
            <sprite frame="palette" name="palitra" x="500" y="400" z="1"/>)" +
           covers + spots + R"(</closeup>
        <save>draw1 draw2 draw3 draw4 draw5 draw6 draw7 draw8 draw9 draw10 draw11 draw12 draw13 draw14</save>
        <script name="minigame">increase_variable(portrait_runs);</script>)";
}

class PortraitTest : public MinigameTapTest<HXMinigamePortrait> {
protected:
    void SetUp() override {
        MinigameTapTest::SetUp();
        addAtlas("portrait", {{"canvas", 800, 600}, {"cover", 50, 50}, {"palette", 300, 100}, {"spot", 40, 40}});
    }

    // The returned reference is to the game entered here; opening the close-up does not replace
    // it, while a reentry does.
    HXMinigamePortrait& openPortrait() {
        HXMinigamePortrait& portrait = enter("corridor", portraitScene());
        openAgain();
        return portrait;
    }

    void openAgain() {
        runScript("show_closeup(portrait);");
        advance(0.2f);
    }

    // Picks the colour and paints the region, waiting each tap out.
    void paint(const std::string& colour, int region) {
        // Nothing here checks that the paint took. The skip test relies on that: green on region 1
        // is refused and merely leaves green picked.
        tapIn("palitra_" + colour);
        tapIn("draw" + std::to_string(region));
        advance(0.6f);
    }

    // Asks for both signs of a painted region, the cleared shown flag and the invisible cover.
    // After a skip the two differ, which is why the skip test reads them separately.
    [[nodiscard]] bool painted(int region) const {
        const std::string cover = "draw" + std::to_string(region);
        return !object(game(), cover).shown && node(game(), cover).getOpacity() == 0;
    }

    // Counts over everything played so far, so a test resets the audio engine just before the tap
    // it wants to measure.
    static int paintSounds() {
        int count = 0;
        for (const std::string& name : played()) {
            count += name == "hog_effect" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PortraitTest, OnlyTheFiveStartRegionsAreLeftToPaint) {
    HXMinigamePortrait& portrait = openPortrait();
    EXPECT_EQ(portrait.regionsToPaint, (std::vector<int>{1, 3, 5, 7, 13}));
    EXPECT_EQ(portrait.selectedColour, HXMinigamePortrait::kNoColour);
    for (int region = 1; region <= HXMinigamePortrait::kRegions; ++region) {
        const bool startRegion = region == 1 || region == 3 || region == 5 || region == 7 || region == 13;
        EXPECT_EQ(painted(region), !startRegion) << region;
    }
}

TEST_F(PortraitTest, ARegionTakesOnlyItsOwnColour) {
    struct Case {
        const char* colour;  // "" for none picked
        int region;
        bool paints;
    };
    const Case cases[] = {
        {"red", 1, true},    {"red", 3, false},  {"", 1, false},     {"blue", 7, true},
        {"blue", 13, false}, {"brown", 3, true}, {"green", 5, true}, {"yellow", 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " on " + std::to_string(c.region));
        HXMinigamePortrait& portrait = openPortrait();
        if (*c.colour != '\0') {
            tapIn(std::string("palitra_") + c.colour);
        }
        // Reset after the colour is picked, so that the count below holds the region's tap alone.
        hx::AudioEngine::resetShared();
        tapIn("draw" + std::to_string(c.region));
        // Busy is read before any time passes: an accepted tap sets it at once, a refused one
        // never does. The cover needs the wait below to fade.
        EXPECT_EQ(portrait.busy, c.paints);
        EXPECT_EQ(paintSounds(), c.paints ? 1 : 0);
        advance(0.4f);
        EXPECT_EQ(painted(c.region), c.paints);
        // The colour stays picked after painting.
        EXPECT_EQ(portrait.selectedColour, colourNumber(c.colour));
        // Without this the next case would find the region already painted.
        startAfresh();
    }
}

TEST_F(PortraitTest, APaintedRegionTakesNoMorePaint) {
    HXMinigamePortrait& portrait = openPortrait();
    paint("red", 1);
    // Red is still picked and is region 1's own colour, so only its being painted already can
    // refuse the next tap.
    hx::AudioEngine::resetShared();
    // The rose painted a moment ago, and the lips painted from the start.
    tapIn("draw1");
    tapIn("draw2");
    EXPECT_FALSE(portrait.busy);
    EXPECT_EQ(paintSounds(), 0);
}

TEST_F(PortraitTest, PickingASecondColourReturnsTheFirstSpotToFullOpacity) {
    HXMinigamePortrait& portrait = openPortrait();
    tapIn("palitra_red");
    advance(0.7f);
    EXPECT_LT(node(portrait, "palitra_red").getOpacity(), 255);
    tapIn("palitra_green");
    // Long enough for the red spot to get back to 255 while the green one is already dimming.
    advance(0.55f);
    EXPECT_EQ(node(portrait, "palitra_red").getOpacity(), 255);
    EXPECT_LT(node(portrait, "palitra_green").getOpacity(), 255);
    EXPECT_EQ(portrait.selectedColour, 2);
}

TEST_F(PortraitTest, TheFifthRegionSolvesThePortraitOnceAndTapsNoLongerReachIt) {
    HXMinigamePortrait& portrait = openPortrait();
    paint("red", 1);
    paint("blue", 7);
    paint("brown", 3);
    paint("green", 5);
    EXPECT_FALSE(portrait.minigameComplete);
    EXPECT_EQ(variable("portrait_runs"), 0);
    paint("yellow", 13);
    EXPECT_TRUE(portrait.minigameComplete);
    EXPECT_EQ(variable("portrait_runs"), 1);
    // Through the layer's tap routing the puzzle hears nothing more.
    const hx::Node& red = node(portrait, "palitra_red");
    portrait.processTouch(red.getParent()->convertToWorldSpace(red.getPosition()));
    // Yellow, number 4, was picked last. Had the tap on red got through, this would be 3.
    EXPECT_EQ(portrait.selectedColour, 4);
}

TEST_F(PortraitTest, NothingIsPaintedWhileBusyOrWhileThePaletteIsHidden) {
    HXMinigamePortrait& portrait = openPortrait();
    tapIn("palitra_red");
    // Two seconds of busy time outlast the 0.4 seconds waited after the tap, so a cover still in
    // place means that the tap was lost, not that it was late.
    portrait.setBusy(2);
    hx::AudioEngine::resetShared();
    tapIn("draw1");
    advance(0.4f);
    EXPECT_FALSE(painted(1));
    EXPECT_EQ(paintSounds(), 0);

    advance(2);
    runScript("hide_closeup;");
    advance(0.5f);
    tapIn("draw1");
    EXPECT_FALSE(portrait.busy);
    EXPECT_EQ(paintSounds(), 0);
    EXPECT_TRUE(object(portrait, "draw1").shown);
}

TEST_F(PortraitTest, TheSkipFinishesFromEveryStateAndLeavesTheShownFlags) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> painting;
    };
    // The last case paints nothing, since green is not region 1's colour. No case paints region 3,
    // so its cover shows what the skip alone does: opacity 0 with the shown flag still set.
    const Case cases[] = {
        {"untouched", {}},
        {"two regions painted", {{"red", 1}, {"blue", 7}}},
        {"a colour picked", {{"green", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HXMinigamePortrait& portrait = openPortrait();
        for (const auto& [colour, region] : c.painting) {
            paint(colour, region);
        }
        portrait.completeMinigame();
        advance(0.4f);
        EXPECT_TRUE(portrait.minigameComplete);
        EXPECT_EQ(variable("portrait_runs"), 1);
        EXPECT_EQ(node(portrait, "draw3").getOpacity(), 0);
        EXPECT_TRUE(object(portrait, "draw3").shown);
        // A second skip finishes nothing more.
        portrait.completeMinigame();
        EXPECT_EQ(variable("portrait_runs"), 1);
        startAfresh();
    }
}

TEST_F(PortraitTest, PaintedRegionsStayPaintedWhenThePlayerComesBack) {
    openPortrait();
    paint("red", 1);
    paint("blue", 7);
    // Picked just before leaving, to show that the covers are kept but the picked colour is not.
    tapIn("palitra_green");
    HXMinigamePortrait& again = reenter("corridor");
    openAgain();
    EXPECT_TRUE(painted(1));
    EXPECT_TRUE(painted(7));
    EXPECT_FALSE(painted(3));
    EXPECT_EQ(node(again, "draw3").getOpacity(), 255);
    EXPECT_EQ(again.selectedColour, HXMinigamePortrait::kNoColour);
    EXPECT_FALSE(again.minigameComplete);
}

}  // namespace
