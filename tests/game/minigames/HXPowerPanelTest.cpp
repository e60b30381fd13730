/*
 * Drives two power panels through taps and elapsed time, and checks from their public state how a
 * path of bulbs is lit, refused, finished, skipped and kept between visits. A PanelCase carries
 * the names, wiring and factory of one panel; panelScene turns it into a scene, and enterPanel
 * must build the panel from that scene before a test taps anything. PowerPanelTest runs its tests
 * on both cases, while PowerPanelRulesTest names a case where the two panels behave differently.
 * Taps are spaced by 0.35 s because one that comes while the panel is still lighting a bulb is
 * lost.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/minigames/HXMinigamePower.h"
#include "game/minigames/HXMinigamePowerNew.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// The two panels of the manor, as the tests see them from outside.
struct PanelCase {
    const char* name;
    const char* location;
    int bulbs;
    // Takes bulb numbers from 1 up; the end terminal is the piece "end_l" on both panels and has
    // no name here.
    std::string (*bulb)(int number);
    std::string (*wire)(int first, int second);  // the lower number first; 0 is the end terminal
    std::vector<std::vector<int>> wires;         // the pairs the panel joins
    std::vector<int> solution;                   // a complete path after bulb 1
    std::vector<int> firstBlink;                 // the neighbours of bulb 1
    std::vector<int> backtrack;                  // a path whose next tap goes back to the bulb before the last
    std::string endWire;                         // lit by the end terminal after the solution; "" for none
    // True if a blinking bulb is left with one running action after a reset, false if the reset
    // adds a second one beside the blink.
    bool resetStopsBlinks;
    // A lambda without captures converts to this pointer. The factories make different classes, so
    // each case casts its result to the common base.
    HXPowerPanel* (*create)();
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PanelCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PanelCase& panel, std::ostream* out) {
    *out << panel.name;
}

std::string libraryBulb(int number) {
    std::string name = hx::test::numberedName("l", number);
    name += "_l";
    return name;
}

// Needs no separator as the library's numbers have one digit: 0 and 4 give "04", 8 and 9 give
// "89".
std::string libraryWire(int first, int second) {
    return std::to_string(first) + std::to_string(second);
}

// Bulb 11 becomes "11l_l", which must not be mixed up with "11l", the fuse piece in the same
// scene.
std::string newBulb(int number) {
    std::string name = std::to_string(number);
    name += "l_l";
    return name;
}

// Keeps the lower number first, so 2 and 8 give "2_8", except in the two cases below.
std::string newWire(int first, int second) {
    // This one wire between two bulbs is named with the higher number first.
    if (first == 13 && second == 14) {
        return "14_13";
    }
    // A wire to the end terminal carries the 0 last: 0 and 18 give "18_0".
    if (first == 0) {
        std::swap(first, second);
    }
    std::string name = std::to_string(first);
    name += "_";
    name += std::to_string(second);
    return name;
}

// The solution runs 1-4-9-8-3-7-2-5-6, each step along a listed pair, and so lights all nine
// bulbs. firstBlink is compared in order, which is why 5 stands before 4 although the pairs list 4
// first.
const PanelCase kLibrary = {
    "library",
    "library",
    9,
    libraryBulb,
    libraryWire,
    {{0, 4},
     {0, 6},
     {0, 8},
     {1, 4},
     {1, 5},
     {2, 5},
     {2, 7},
     {3, 7},
     {3, 8},
     {4, 5},
     {4, 9},
     {5, 6},
     {6, 7},
     {7, 8},
     {8, 9}},
    {4, 9, 8, 3, 7, 2, 5, 6},
    {5, 4},
    {4, 5},
    "",
    false,
    [] { return static_cast<HXPowerPanel*>(HXMinigamePower::createWithName("library")); },
};

// The solution lights bulbs 2 to 18 and ends on 18, which is wired to the end terminal as are 12
// and 17; hence the end wire "18_0".
const PanelCase kLibraryNew = {
    "library_new",
    "library_new",
    18,
    newBulb,
    newWire,
    {{10, 11}, {9, 11},  {7, 9},  {6, 7},   {11, 12}, {12, 13}, {8, 9},  {2, 8}, {13, 14},
     {0, 12},  {0, 18},  {0, 17}, {15, 17}, {14, 17}, {1, 14},  {1, 2},  {2, 3}, {3, 7},
     {3, 4},   {15, 16}, {4, 5},  {5, 16},  {16, 18}, {10, 18}, {6, 10}, {5, 6}},
    {2, 8, 9, 7, 3, 4, 5, 6, 10, 11, 12, 13, 14, 17, 15, 16, 18},
    {2, 14},
    {2, 3},
    "18_0",
    true,
    [] { return static_cast<HXPowerPanel*>(HXMinigamePowerNew::create()); },
};

// Bulbs 40 x 40 in rows of nine, 130 points apart; the wires small and apart below them, so that a tap
// on a bulb reaches no other piece of the panel. The whole board lies under every tap.
std::string panelScene(const PanelCase& panel, bool fuseIn = true) {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="panel">)";
    xml += spriteXml("board", "background_shitok", 0, 0, 0);
    xml += spriteXml("piece", "end_l", 1200, 300, 1, R"(shown="false")");
    // Hiding this piece gives a panel whose fuse is still out, which the new panel answers by
    // offering no bulbs.
    xml += spriteXml("piece", "11l", 1200, 400, 1, fuseIn ? "" : R"(shown="false")");
    xml += spriteXml("piece", "reset_button", 1200, 200);
    std::string saved;
    for (int bulb = 1; bulb <= panel.bulbs; ++bulb) {
        // Bulb 10 opens the second row: (10 - 1) % 9 = 0 and (10 - 1) / 9 = 1 put it at 40, 250.
        // Bulb 1 is the start of the path and the one bulb shown from the beginning.
        xml += spriteXml("piece", panel.bulb(bulb), 40 + 130 * ((bulb - 1) % 9), 100 + 150 * ((bulb - 1) / 9), 1,
                         bulb == 1 ? "" : R"(shown="false")");
        // Bulbs and wires are both listed in the save block, since a later visit has to find their
        // shown flags again.
        saved += panel.bulb(bulb) + " ";
    }
    int column = 0;
    for (const std::vector<int>& pair : panel.wires) {
        const std::string wire = panel.wire(pair.at(0), pair.at(1));
        // The 26 wires of the new panel still fit the 1280 wide board: the last stands at 20 + 45
        // * 25 = 1145.
        xml += spriteXml("wire", wire, 20 + 45 * column++, 520, 1, R"(shown="false")");
        saved += wire + " ";
    }
    xml += "</batch><save>";
    xml += saved;
    // The script counts its runs in "won", so a panel that finished twice would show 2 instead of
    // 1.
    xml += R"(</save>
        <script name="minigame">increase_variable(won);</script>)";
    return xml;
}

class PowerPanelTest : public MinigameTest, public testing::WithParamInterface<PanelCase> {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("panel", {{"board", 1280, 800}, {"piece", 40, 40}, {"wire", 20, 20}});
    }

    HXPowerPanel* enterPanel(bool fuseIn = true) {
        panel_ = enterMinigame<HXPowerPanel>(GetParam().location, panelScene(GetParam(), fuseIn), GetParam().create);
        return panel_;
    }

    [[nodiscard]] std::string bulb(int number) const { return GetParam().bulb(number); }
    // Reads the shown flag, not the opacity: a blinking bulb can be seen but is not lit.
    [[nodiscard]] bool lit(const std::string& name) const { return object(*panel_, name).shown; }
    [[nodiscard]] std::size_t actionsOn(int number) const {
        return node(*panel_, bulb(number)).getNumberOfRunningActions();
    }

    // Taps the bulbs one after another, each once the panel takes taps again.
    void light(const std::vector<int>& bulbs) {
        for (const int number : bulbs) {
            tapOn(bulb(number));
            // Longer than the 0.3 s until the next highlight; with a shorter wait the following
            // tap would be ignored and the path would miss a bulb.
            advance(0.35f);
        }
    }

    [[nodiscard]] bool anythingLit() const {
        // Starts at 2 because bulb 1 stays lit even after a reset.
        for (int number = 2; number <= GetParam().bulbs; ++number) {
            if (lit(bulb(number))) {
                return true;
            }
        }
        return std::any_of(panel_->wireNames.begin(), panel_->wireNames.end(),
                           [this](const std::string& wire) { return lit(wire); });
    }

    // Null until enterPanel has run and replaced by each further entry; the helpers above
    // dereference it unchecked.
    HXPowerPanel* panel_ = nullptr;
};

TEST_P(PowerPanelTest, StartsAtBulbOneWithItsNeighboursBlinking) {
    enterPanel();
    EXPECT_EQ(panel_->currentBulb, 1);
    EXPECT_EQ(panel_->lastLitBulb, -1);
    EXPECT_EQ(panel_->availableBulbs, GetParam().firstBlink);
    // Index 0 belongs to the end terminal, so a bulb's number is also its index: nine bulbs make
    // ten names.
    ASSERT_EQ(panel_->bulbNames.size(), static_cast<std::size_t>(GetParam().bulbs + 1));
    EXPECT_EQ(panel_->bulbNames.front(), "end_l");
    EXPECT_EQ(panel_->bulbNames.back(), bulb(GetParam().bulbs));
    EXPECT_EQ(panel_->wireNames.size(), GetParam().wires.size());
    advance(0.2f);
    for (const int number : GetParam().firstBlink) {
        EXPECT_NEAR(node(*panel_, bulb(number)).getOpacity(), 100, 10) << number;
    }
    // The last bulb of either solution is no neighbour of bulb 1, so it must stay dark while the
    // neighbours blink.
    EXPECT_EQ(node(*panel_, bulb(GetParam().solution.back())).getOpacity(), 0);
}

TEST_P(PowerPanelTest, AFullPathAndTheEndTerminalSolveThePanelOnce) {
    enterPanel();
    const std::size_t sounds = effectsPlayed();
    light(GetParam().solution);
    // Each bulb of the path plays one sound; the end terminal, tapped later, adds none.
    EXPECT_EQ(effectsPlayed(), sounds + GetParam().solution.size());
    EXPECT_THAT(hx::AudioEngine::shared().snapshot().played.back(), testing::EndsWith("SFX/Sounds/library_bulb.wav"));
    EXPECT_FALSE(panel_->minigameComplete);
    EXPECT_EQ(panel_->lastLitBulb, GetParam().solution.back());
    int previous = 1;
    for (const int number : GetParam().solution) {
        EXPECT_TRUE(lit(bulb(number))) << number;
        // The naming functions expect the lower number first, so the step from 9 to 8 has to be
        // asked for as 8, 9.
        EXPECT_TRUE(lit(GetParam().wire(std::min(previous, number), std::max(previous, number)))) << number;
        previous = number;
    }
    tapOn("end_l");
    EXPECT_TRUE(panel_->minigameComplete);
    EXPECT_EQ(variable("won"), 1);
    EXPECT_EQ(effectsPlayed(), sounds + GetParam().solution.size());
    for (const std::vector<int>& pair : GetParam().wires) {
        // The end terminal has the lowest number, so it can stand only in the first place of a
        // pair.
        if (pair.at(0) == 0) {
            const std::string wire = GetParam().wire(0, pair.at(1));
            EXPECT_EQ(lit(wire), wire == GetParam().endWire) << wire;
        }
    }
    // Solved: the panel takes no more taps.
    advance(0.35f);
    tapOn("end_l");
    EXPECT_EQ(variable("won"), 1);
}

TEST_P(PowerPanelTest, TheEndTerminalSwitchesAnUnfinishedPathOff) {
    enterPanel();
    // The library's three are 4, 9, 8 and the new panel's 2, 8, 9. Bulb 8 of the library is wired
    // to the end, so that wire alone does not finish a path.
    const std::vector<int> firstThree(GetParam().solution.begin(), GetParam().solution.begin() + 3);
    light(firstThree);
    const std::size_t sounds = effectsPlayed();
    tapOn("end_l");
    EXPECT_FALSE(panel_->minigameComplete);
    EXPECT_EQ(effectsPlayed(), sounds);
    EXPECT_TRUE(panel_->busy);
    EXPECT_EQ(panel_->currentBulb, 1);
    // The flags and the current bulb are reset within the tap itself, while the panel stays busy
    // and the opacities follow later.
    EXPECT_FALSE(anythingLit());
    // The old neighbours stay the offer until the next highlight, 0.3 s later.
    advance(0.25f);
    EXPECT_NE(panel_->availableBulbs, GetParam().firstBlink);
    // Brings the time since the tap to 0.35 s, just past the highlight.
    advance(0.1f);
    EXPECT_EQ(panel_->availableBulbs, GetParam().firstBlink);
    advance(0.2f);
    EXPECT_EQ(node(*panel_, bulb(firstThree.back())).getOpacity(), 0);
    EXPECT_TRUE(lit(bulb(1)));
}

TEST_P(PowerPanelTest, GoingBackAlongThePathClicksAndSwitchesThePanelOff) {
    enterPanel();
    light(GetParam().backtrack);
    const std::size_t sounds = effectsPlayed();
    // The front of the two is the bulb before the last: after 1, 4, 5 the tap goes back to 4.
    tapOn(bulb(GetParam().backtrack.front()));
    // Unlike a reset by the end terminal, this one is heard, as the tapped bulb still plays its
    // sound.
    EXPECT_EQ(effectsPlayed(), sounds + 1);
    EXPECT_EQ(panel_->currentBulb, 1);
    EXPECT_FALSE(anythingLit());
}

TEST_P(PowerPanelTest, OnlyTheBlinkingBulbsTakeATap) {
    enterPanel();
    // This is 8 in the library and 9 on the new panel, neither of them wired to bulb 1.
    const int notNext = GetParam().solution.at(2);
    const struct {
        const char* name;
        std::string tapped;
    } cases[] = {
        {"a dark bulb that is no neighbour", bulb(notNext)},
        {"the start bulb", bulb(1)},
        {"a wire", panel_->wireNames.front()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t sounds = effectsPlayed();
        tapOn(c.tapped);
        EXPECT_EQ(effectsPlayed(), sounds);
        EXPECT_FALSE(panel_->busy);
        EXPECT_FALSE(anythingLit());
        advance(0.35f);
    }
}

TEST_P(PowerPanelTest, ATapWhileTheBulbLightsIsLost) {
    enterPanel();
    const int first = GetParam().solution.at(0);
    tapOn(bulb(first));
    // Counted after the first tap, so that its own sound is not taken for one of the second.
    const std::size_t sounds = effectsPlayed();
    advance(0.1f);
    tapOn(bulb(GetParam().solution.at(1)));
    EXPECT_EQ(effectsPlayed(), sounds);
    EXPECT_EQ(panel_->currentBulb, first);
    // Once the highlight has run, the next bulb of the path takes the tap.
    advance(0.25f);
    tapOn(bulb(GetParam().solution.at(1)));
    EXPECT_EQ(panel_->currentBulb, GetParam().solution.at(1));
}

TEST_P(PowerPanelTest, ThePanelMustBeFullyOnScreen) {
    enterPanel();
    // One step below full opacity is already enough for taps to be refused.
    node(*panel_, "background_shitok").setOpacity(254);
    tapOn(bulb(GetParam().solution.front()));
    EXPECT_EQ(panel_->currentBulb, 1);
    node(*panel_, "background_shitok").setOpacity(255);
    tapOn(bulb(GetParam().solution.front()));
    EXPECT_EQ(panel_->currentBulb, GetParam().solution.front());
}

TEST_P(PowerPanelTest, TheOldPanelLeavesRunningBlinksToTheNextHighlight) {
    enterPanel();
    light({GetParam().solution.at(0), GetParam().solution.at(1)});
    // The highlight's fade of the dark bulbs is over.
    advance(0.2f);
    // The last lit bulb has two neighbours, the one the path came from and the next one. In the
    // library 9 has 4 and 8, so 8 is taken; on the new panel 8 has 2 and 9, so 9 is taken. Testing
    // the front avoids relying on their order.
    const int blinking = panel_->availableBulbs.front() == GetParam().solution.at(0) ? panel_->availableBulbs.back()
                                                                                     : panel_->availableBulbs.front();
    ASSERT_EQ(actionsOn(blinking), 1U);
    tapOn("end_l");
    EXPECT_EQ(actionsOn(blinking), GetParam().resetStopsBlinks ? 1U : 2U);
    // Even with two actions at work, the next highlight has to bring the bulb to dark by now.
    advance(0.55f);
    EXPECT_EQ(node(*panel_, bulb(blinking)).getOpacity(), 0);
}

TEST_P(PowerPanelTest, TheSkipLightsEveryBulbButNoWire) {
    const struct {
        const char* name;
        std::size_t litFirst;
    } cases[] = {{"fresh", 0}, {"half way", 2}, {"all but the end", GetParam().solution.size()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterPanel();
        std::vector<int> path(GetParam().solution.begin(),
                              GetParam().solution.begin() + static_cast<std::ptrdiff_t>(c.litFirst));
        light(path);
        // A copy, compared with the state after the skip further down.
        const std::vector<std::string> wires = panel_->wireNames;
        std::vector<bool> wiresLit;
        for (const std::string& wire : wires) {
            wiresLit.push_back(lit(wire));
        }
        panel_->completeMinigame();
        // The second call must change nothing: "won" stays at 1.
        panel_->completeMinigame();
        EXPECT_TRUE(panel_->minigameComplete);
        EXPECT_EQ(variable("won"), 1);
        advance(0.35f);
        for (int number = 2; number <= GetParam().bulbs; ++number) {
            EXPECT_EQ(node(*panel_, bulb(number)).getOpacity(), 255) << number;
            // The skip raises the opacity but leaves the shown flags as they were, so just the
            // bulbs tapped before count as lit.
            EXPECT_EQ(lit(bulb(number)), std::find(path.begin(), path.end(), number) != path.end()) << number;
        }
        for (std::size_t wire = 0; wire < wires.size(); ++wire) {
            EXPECT_EQ(lit(wires.at(wire)), wiresLit.at(wire)) << wires.at(wire);
        }
        leave();
        // Each round expects "won" to be 1 and starts with dark bulbs, so what the last round
        // stored has to go first.
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

TEST_P(PowerPanelTest, ComingBackKeepsTheLitBulbsButThePathStartsAtBulbOne) {
    enterPanel();
    const int first = GetParam().solution.at(0);
    const int second = GetParam().solution.at(1);
    light({first, second});
    leave();
    enterPanel();
    EXPECT_TRUE(lit(bulb(first)));
    EXPECT_TRUE(lit(bulb(second)));
    EXPECT_EQ(node(*panel_, bulb(second)).getOpacity(), 255);
    EXPECT_TRUE(lit(GetParam().wire(1, first)));
    EXPECT_EQ(panel_->currentBulb, 1);
    // The path itself is not kept with the flags: the panel knows no last bulb, though two are
    // lit.
    EXPECT_EQ(panel_->lastLitBulb, -1);
    // The first bulb of the old path is a lit neighbour of bulb 1 now.
    tapOn(bulb(first));
    // Choosing a bulb that is already lit resets the panel, and that clears the kept flags too.
    EXPECT_FALSE(anythingLit());
}

INSTANTIATE_TEST_SUITE_P(Panels, PowerPanelTest, testing::Values(kLibrary, kLibraryNew), hx::test::CaseName());

// The cases that only one of the panels has.
class PowerPanelRulesTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("panel", {{"board", 1280, 800}, {"piece", 40, 40}, {"wire", 20, 20}});
    }

    HXPowerPanel* enterPanel(const PanelCase& panel, bool fuseIn = true) {
        panel_ = enterMinigame<HXPowerPanel>(panel.location, panelScene(panel, fuseIn), panel.create);
        return panel_;
    }

    void light(const PanelCase& panel, const std::vector<int>& bulbs) {
        for (const int number : bulbs) {
            tapOn(panel.bulb(number));
            advance(0.35f);
        }
    }

    HXPowerPanel* panel_ = nullptr;
};

TEST_F(PowerPanelRulesTest, TheLibraryAcceptsAPathWhateverItsLastBulb) {
    enterPanel(kLibrary);
    // Lights all nine bulbs but ends on 2, which has no wire to the end terminal; the library is
    // solved all the same, with its end wire "06" left dark.
    light(kLibrary, {4, 9, 8, 3, 7, 6, 5, 2});
    tapOn("end_l");
    EXPECT_TRUE(panel_->minigameComplete);
    EXPECT_FALSE(object(*panel_, "06").shown);
}

TEST_F(PowerPanelRulesTest, TheNewPanelWantsThePathToEndOnABulbWiredToTheEnd) {
    enterPanel(kLibraryNew);
    // Again a complete path along wired pairs, but it ends on 11, whose neighbours are 9, 10 and
    // 12. With no wire from there to the end, the tap below resets the panel instead of solving
    // it.
    light(kLibraryNew, {2, 8, 9, 7, 3, 4, 5, 6, 10, 18, 16, 15, 17, 14, 13, 12, 11});
    EXPECT_EQ(panel_->lastLitBulb, 11);
    tapOn("end_l");
    EXPECT_FALSE(panel_->minigameComplete);
    EXPECT_EQ(panel_->currentBulb, 1);
    for (const char* wire : {"12_0", "17_0", "18_0"}) {
        EXPECT_FALSE(object(*panel_, wire).shown) << wire;
    }
    EXPECT_FALSE(object(*panel_, "11l_l").shown);
}

TEST_F(PowerPanelRulesTest, TheEndWireOfAnUnfinishedPathLightsAndGoesOutWithTheReset) {
    enterPanel(kLibraryNew);
    // Bulb 12 is wired to the end terminal, but only five bulbs have been tapped, so the panel is
    // not solved.
    light(kLibraryNew, {2, 8, 9, 11, 12});
    tapOn("end_l");
    // The flag is already off right after the tap; the action still running on the wire is the
    // trace of its brief light.
    EXPECT_FALSE(object(*panel_, "12_0").shown);
    EXPECT_GT(node(*panel_, "12_0").getNumberOfRunningActions(), 0U);
    EXPECT_EQ(panel_->currentBulb, 1);
}

TEST_F(PowerPanelRulesTest, TheResetButtonSwitchesTheNewPanelOff) {
    enterPanel(kLibraryNew);
    light(kLibraryNew, {2, 8});
    const std::size_t sounds = effectsPlayed();
    tapOn("reset_button");
    // The button resets as the end terminal does, without a sound.
    EXPECT_EQ(effectsPlayed(), sounds);
    EXPECT_EQ(panel_->currentBulb, 1);
    EXPECT_FALSE(object(*panel_, "2l_l").shown);
    EXPECT_FALSE(object(*panel_, "2_8").shown);
    EXPECT_TRUE(panel_->busy);
}

TEST_F(PowerPanelRulesTest, WithoutItsFuseTheNewPanelIsDeadUntilStarted) {
    enterPanel(kLibraryNew, false);
    EXPECT_TRUE(panel_->availableBulbs.empty());
    advance(0.2f);
    EXPECT_EQ(node(*panel_, "2l_l").getOpacity(), 0);
    // The fuse is in but not yet fully: taps still do nothing.
    node(*panel_, "11l").setOpacity(128);
    // Bulb 2 is refused for two reasons here: nothing is on offer yet, and the fuse is not at full
    // opacity.
    tapOn("2l_l");
    EXPECT_EQ(panel_->currentBulb, 1);
    panel_->runScript("start_minigame;");
    // The script fills the offer while the fuse is still at 128; taps have to wait for 255.
    EXPECT_EQ(panel_->availableBulbs, (std::vector<int>{2, 14}));
    node(*panel_, "11l").setOpacity(255);
    tapOn("2l_l");
    EXPECT_EQ(panel_->currentBulb, 2);
}

}  // namespace
