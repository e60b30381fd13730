/*
 * Plays the three boards of the laboratory, a flask rack, a tuner with knobs and a radio to be
 * fitted with parts, and checks their state, pictures and sounds. One scene string holds a
 * close-up and a counting script for each board. The fixture keeps the current game in radio_: a
 * test enters the laboratory first, then opens a board, and only then taps, since taps reach a
 * board only while its close-up is open. Shown flags of parts, script variables and the completion
 * flag live on in the profile, so tests that repeat such cases clear it between them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/HXMinigameRadio.h"
#include "game/scene/HXSceneBuilder.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using hx::test::numberedName;

// The loose part and its place on the chassis share a number and differ by this ending: part 3
// lies loose as "details3_c" and is fitted at "details3".
std::string loosePart(int part) {
    std::string name = numberedName("details", part);
    name += "_c";
    return name;
}

// The three boards, each in its own close-up as the laboratory has them: sixteen flasks in a grid
// of four, three knobs and the needle, twelve places on the chassis with the loose parts in a row
// below. Each completion script counts its runs.
std::string laboratoryScene() {
    std::string xml = R"(<scene type="minigame"/>
        <closeup name="rostki" type="1">
            <batch file="radio"/>
            <sprite frame="board" name="background_rostki" x="0" y="0"/>)";
    // Flask 1 lies at x 40, y 40 and flask 16, in column 3 and row 3, at x 490, y 430. Flasks are
    // 80 by 100 on a grid of 150 by 130, so none covers another.
    for (int flask = 1; flask <= HXMinigameRadio::kFlasks; ++flask) {
        xml += spriteXml("flask", numberedName("banca", flask), 40 + 150 * ((flask - 1) % 4),
                         40 + 130 * ((flask - 1) / 4));
    }
    xml += R"(<sprite frame="tag" name="hint_minigame_rostki" x="700" y="500" z="1" active="true"/>
        </closeup>
        <closeup name="radio2" type="1">
            <batch file="radio"/>
            <sprite frame="board" name="background_radio2" x="0" y="0"/>
            <sprite frame="needle" name="hint_minigame_radio2" x="277" y="100" z="2" active="true"/>)";
    // The pressed look lies exactly on its knob and starts hidden. The knobs stand at x 100, 300
    // and 500.
    for (int knob = 1; knob <= HXMinigameRadio::kKnobs; ++knob) {
        std::string pressed = numberedName("s", knob);
        pressed += "_v";
        xml += spriteXml("knob", numberedName("s", knob), 100 + 200 * (knob - 1), 400);
        xml += spriteXml("knob", pressed, 100 + 200 * (knob - 1), 400, 2, "shown=\"false\"");
    }
    xml += R"(</closeup>
        <closeup name="radio1" type="1">
            <batch file="radio"/>
            <sprite frame="board" name="background_radio1" x="0" y="0"/>)";
    std::string saved;
    // Every part exists twice, hidden in its place and visible in the row below. Twelve loose
    // parts 60 wide, set 62 apart, end at x 782, just inside the board's 800. Both names go into
    // the save list, because fitting changes the shown flag of each; flasks and needle are left
    // out of it.
    for (int part = 1; part <= HXMinigameRadio::kParts; ++part) {
        xml += spriteXml("part", numberedName("details", part), 40 + 180 * ((part - 1) % 4),
                         40 + 100 * ((part - 1) / 4), 2, "shown=\"false\"");
        xml += spriteXml("part", loosePart(part), 40 + 62 * (part - 1), 450);
        saved += numberedName("details", part);
        saved += " ";
        saved += loosePart(part);
        saved += " ";
    }
    xml += R"(<sprite frame="tag" name="hint_minigame_radio1" x="700" y="360" z="1" active="true"/>
        </closeup>
        <save>background_radio1 )";
    xml += saved;
    xml += R"(</save>
        <script name="minigame_rostki">increase_variable(rostki_runs);</script>
        <script name="minigame_tune">increase_variable(tune_runs);</script>
        <script name="minigame_parts">increase_variable(parts_runs);</script>)";
    return xml;
}

// The start table: every flask on the place of its partner in the start swaps.
constexpr std::array<int, 17> kStartPlaces = {0, 12, 9, 14, 13, 15, 11, 16, 10, 2, 8, 6, 1, 4, 3, 5, 7};

class RadioTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlases();
    }

    // Kept apart from SetUp because the screen test has to add the atlas again after it changes
    // the screen.
    void addAtlases() {
        addAtlas("radio", {{"board", 800, 600},
                           {"flask", 80, 100},
                           {"knob", 80, 80},
                           {"needle", 10, 80},
                           {"part", 60, 60},
                           {"tag", 60, 30}});
    }

    HXMinigameRadio* enterLaboratory() {
        radio_ = enterMinigame<HXMinigameRadio>("lab_new", laboratoryScene());
        return radio_;
    }

    // Enters the room again with the profile kept, and points radio_ to the new game. Pointers
    // taken before this call belong to the earlier visit.
    HXMinigameRadio* comeBack() {
        radio_ = reenter<HXMinigameRadio>("lab_new");
        return radio_;
    }

    // Opens the board's close-up as the room's scripts do: the win test once it has faded in.
    void open(const std::string& closeup) {
        // Hiding first lets a test go straight from one board to another.
        std::string script = "hide_closeup; show_closeup(";
        script += closeup;
        script += ");";
        radio_->runScript(script);
        advance(0.4f);
        radio_->startMinigame();
        step(kFrame);
    }

    // A tap, then long enough for any move and its win test.
    void swapFlasks(int first, int second) {
        // The arguments are flask numbers, not places: whatever places the two flasks hold at the
        // time are exchanged.
        tapOn(numberedName("banca", first));
        step(kFrame);
        tapAndWait(numberedName("banca", second));
    }

    void fitPart(int part) {
        tapAndWait(loosePart(part));
        tapAndWait(numberedName("details", part));
    }

    [[nodiscard]] uint8_t opacityOf(const std::string& name) const { return node(*radio_, name).getOpacity(); }

    // Null until enterLaboratory has run; the helpers above use it without a check.
    HXMinigameRadio* radio_ = nullptr;
};

TEST_F(RadioTest, EveryFlaskStartsOnItsPartnersPlaceDimmed) {
    enterLaboratory();
    // The array is indexed by flask number, so entry 0 is unused. The swaps are mutual: entry 1 is
    // 12 and entry 12 is 1.
    EXPECT_EQ(radio_->flaskPlaces, kStartPlaces);
    EXPECT_EQ(radio_->selectedFlask, 0);
    EXPECT_EQ(radio_->tunerValue, 250);
    // The location as its file places it: flask 1 now stands where flask 12 was drawn.
    const HXLayer* drawn = build("lab_new");
    for (int flask = 1; flask <= HXMinigameRadio::kFlasks; ++flask) {
        const hx::Vec2 at = node(*radio_, numberedName("banca", flask)).getPosition();
        const hx::Vec2 place = node(*drawn, numberedName("banca", kStartPlaces.at(flask))).getPosition();
        EXPECT_FLOAT_EQ(at.x, place.x) << flask;
        EXPECT_FLOAT_EQ(at.y, place.y) << flask;
    }
    open("rostki");
    for (int flask = 1; flask <= HXMinigameRadio::kFlasks; ++flask) {
        // No flask starts at home, so all sixteen must be dimmed.
        EXPECT_EQ(opacityOf(numberedName("banca", flask)), 100) << flask;
    }
}

TEST_F(RadioTest, ASwapLightsOnlyTheFlasksThatLandHome) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> swaps;
        uint8_t first;
        uint8_t second;
    } cases[] = {
        {"both home", {{1, 12}}, 255, 255},
        {"neither home", {{1, 2}}, 100, 100},
        {"only the first", {{1, 2}, {1, 12}}, 255, 100},
    };
    // In the last case flask 1 starts on place 12 and flask 2 on 9. The first swap puts flask 1 on
    // 9; the second trades it with flask 12, which stands on place 1. Flask 1 is then home at 255,
    // and flask 12 is on 9 and stays at 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterLaboratory();
        open("rostki");
        for (const auto& [first, second] : c.swaps) {
            swapFlasks(first, second);
        }
        // Only the flasks of the last swap are judged, in the order they were tapped.
        const auto& [first, second] = c.swaps.back();
        EXPECT_EQ(opacityOf(numberedName("banca", first)), c.first);
        EXPECT_EQ(opacityOf(numberedName("banca", second)), c.second);
        EXPECT_EQ(radio_->selectedFlask, 0);
        // The profile need not be cleared here: flasks are not in the save list, and no case
        // solves the rack.
        leave();
    }
}

TEST_F(RadioTest, TheSelectedFlaskTappedAgainStaysSelectedAndBlinks) {
    enterLaboratory();
    open("rostki");
    tapOn("banca3");
    advance(0.5f);
    tapOn("banca3");
    EXPECT_FALSE(radio_->busy);
    EXPECT_EQ(radio_->selectedFlask, 3);
    EXPECT_EQ(radio_->flaskPlaces, kStartPlaces);
    // Four samples a quarter of a second apart must all stay within the blink's range. A flask
    // left at the resting 100 or lit to 255 would fail.
    for (int half = 0; half < 4; ++half) {
        advance(0.25f);
        EXPECT_GE(opacityOf("banca3"), 150);
        EXPECT_LE(opacityOf("banca3"), 200);
    }
}

TEST_F(RadioTest, TheRackWinsOnceOnTheLastSwapAndThenNothingReacts) {
    enterLaboratory();
    open("rostki");
    // These pairs are the start swaps themselves, so each one brings two flasks home and the
    // eighth completes the rack.
    const std::array<std::pair<int, int>, 8> swaps = {
        {{1, 12}, {2, 9}, {3, 14}, {4, 13}, {5, 15}, {6, 11}, {7, 16}, {8, 10}}};
    // Stops one short, after seven swaps, to show that fourteen flasks at home do not win yet.
    for (std::size_t done = 0; done + 1 < swaps.size(); ++done) {
        swapFlasks(swaps.at(done).first, swaps.at(done).second);
    }
    EXPECT_EQ(variable("rostki_runs"), 0);
    EXPECT_FALSE(radio_->minigameComplete);
    swapFlasks(8, 10);
    EXPECT_EQ(variable("rostki_runs"), 1);
    EXPECT_TRUE(radio_->minigameComplete);
    // Neither the skip nor a later test tells the story again, and no board takes taps.
    radio_->completeMinigame();
    radio_->startMinigame();
    EXPECT_EQ(variable("rostki_runs"), 1);
    tapAndWait("banca1");
    EXPECT_EQ(radio_->selectedFlask, 0);
    // The completion flag counts for the whole room, so a board that was never touched is closed
    // to taps as well.
    open("radio2");
    tapAndWait("s1");
    EXPECT_EQ(radio_->tunerValue, 250);
    // The flag outlives the visit; the rack starts over.
    comeBack();
    EXPECT_TRUE(radio_->minigameComplete);
    EXPECT_EQ(radio_->flaskPlaces, kStartPlaces);
}

// The expected values fix the steps: knob 1 adds 300, knob 2 takes 100 and knob 3 adds 150, within
// 250 to 600. The long way round goes 400, 550, 450, 350, 500. In the second case 550 plus 150 is
// cut to 600, which is why one step down then reaches 500.
TEST_F(RadioTest, KnobStepsAreCutAtTheEndsOfTheScale) {
    const struct {
        const char* name;
        std::vector<int> knobs;
        float value;
        int tuned;
    } cases[] = {
        {"up", {1}, 550, 0},
        {"up, cut at 600", {1, 3}, 600, 0},
        {"up, cut, down to the station", {1, 3, 2}, 500, 1},
        {"down from the bottom stays", {2}, 250, 0},
        {"the long way round", {3, 3, 2, 2, 3}, 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterLaboratory();
        open("radio2");
        // The needle's place depends on how the close-up is laid out, so only its distance from
        // here is compared.
        const float start = node(*radio_, "hint_minigame_radio2").getPositionX();
        for (const int knob : c.knobs) {
            tapAndWait(numberedName("s", knob));
        }
        EXPECT_EQ(radio_->tunerValue, c.value);
        EXPECT_NEAR(node(*radio_, "hint_minigame_radio2").getPositionX() - start, (c.value - 250) * radio_->needleScale,
                    0.01f);
        EXPECT_EQ(variable("tune_runs"), c.tuned);
        leave();
        // Otherwise tune_runs would carry over from a case that reached the station into the next
        // one.
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

TEST_F(RadioTest, APressedKnobShowsItsPressedLookAndComesBack) {
    enterLaboratory();
    open("radio2");
    tapOn("s2");
    // Sampled in the middle of the press. The two looks trade places by opacity, and 0.2 seconds
    // later they must have traded back.
    advance(0.15f);
    EXPECT_EQ(opacityOf("s2"), 0);
    EXPECT_EQ(opacityOf("s2_v"), 255);
    advance(0.2f);
    EXPECT_EQ(opacityOf("s2"), 255);
    EXPECT_EQ(opacityOf("s2_v"), 0);
}

// The needle runs along the dial as the close-up draws it: one unit is 0.671428 design points of
// the close-up, which shrinks on compact screens.
class RadioScreenTest : public RadioTest, public ::testing::WithParamInterface<hx::Size> {};

TEST_P(RadioScreenTest, TheNeedleMovesWithTheDialsOwnScale) {
    // The screen has to be set before the room is entered, so that the close-up is built for the
    // size under test.
    useScreen(GetParam().width, GetParam().height);
    addAtlases();
    enterLaboratory();
    open("radio2");
    const float start = node(*radio_, "hint_minigame_radio2").getPositionX();
    // One press of knob 1 goes from 250 to 550, hence the 300 units below. At a close-up scale of
    // 1 that is about 201.4 points.
    tapAndWait("s1");
    const float closeupScale = HXSceneBuilder::closeupScale({800, 600}, screenSize, scaleFactor);
    EXPECT_NEAR(node(*radio_, "hint_minigame_radio2").getPositionX() - start, 300 * 0.671428f * closeupScale, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RadioScreenTest,
                         ::testing::Values(hx::Size{1280, 800}, hx::Size{960, 640}, hx::Size{480, 320},
                                           hx::Size{1024, 768}, hx::Size{1920, 1080}),
                         hx::test::ScreenName());

TEST_F(RadioTest, PartsArePickedPutBackAndFittedOnlyInTheirOwnPlace) {
    const struct {
        const char* name;
        std::vector<std::string> taps;
        int selected;
        bool thirdFitted;
        int sounds;
    } cases[] = {
        {"picked", {"details3_c"}, 3, false, 0},
        {"put back", {"details3_c", "details3_c"}, 0, false, 0},
        {"another picked instead", {"details3_c", "details5_c"}, 5, false, 0},
        {"a wrong place takes nothing", {"details3_c", "details4"}, 3, false, 0},
        {"fitted", {"details3_c", "details3"}, 0, true, 1},
        {"a fitted part is not picked again", {"details3_c", "details3", "details3_c"}, 0, true, 1},
        {"a place without a picked part", {"details3"}, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterLaboratory();
        open("radio1");
        // Sounds add up across the cases, so each case measures the difference from here.
        const int soundsBefore = timesPlayed("hog_effect");
        for (const std::string& name : c.taps) {
            tapAndWait(name);
        }
        EXPECT_EQ(radio_->selectedPart, c.selected);
        EXPECT_EQ(object(*radio_, "details3").shown, c.thirdFitted);
        EXPECT_EQ(object(*radio_, "details3_c").shown, !c.thirdFitted);
        EXPECT_EQ(opacityOf("details3"), c.thirdFitted ? 255 : 0);
        // A picked part's picture does not rest at a fixed opacity, so the check is left out while
        // part 3 is the picked one.
        if (c.selected != 3) {
            EXPECT_EQ(opacityOf("details3_c"), c.thirdFitted ? 0 : 255);
        }
        EXPECT_EQ(timesPlayed("hog_effect") - soundsBefore, c.sounds);
        leave();
        // Fitting part 3 is saved, and the next case needs it loose again.
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

TEST_F(RadioTest, PartsAreTakenOnlyWhileTheRadioIsOpenAndTheBoardClear) {
    enterLaboratory();
    // Another board open: the loose parts lie in a closed close-up.
    open("rostki");
    tapAndWait("details1_c");
    EXPECT_EQ(radio_->selectedPart, 0);
    // A script closes the board by making it active.
    open("radio1");
    object(*radio_, "background_radio1").active = true;
    tapAndWait("details1_c");
    EXPECT_EQ(radio_->selectedPart, 0);
    object(*radio_, "background_radio1").active = false;
    // A part picked, then the radio closed: a tap on the room where its place lies fits nothing.
    tapAndWait("details1_c");
    ASSERT_EQ(radio_->selectedPart, 1);
    open("rostki");
    tapAndWait("details1");
    EXPECT_FALSE(object(*radio_, "details1").shown);
    // Closing the radio does not drop the picked part; it is still picked while another board is
    // open.
    EXPECT_EQ(radio_->selectedPart, 1);
}

TEST_F(RadioTest, FittedPartsStayFittedAndTheLastOneRunsTheScriptOnce) {
    enterLaboratory();
    open("radio1");
    for (int part = 1; part <= 5; ++part) {
        fitPart(part);
    }
    // Fitting five parts before the reentry and the rest after it shows that the saved ones count
    // towards the full set.
    comeBack();
    open("radio1");
    EXPECT_TRUE(object(*radio_, "details5").shown);
    EXPECT_EQ(opacityOf("details5"), 255);
    EXPECT_FALSE(object(*radio_, "details5_c").shown);
    for (int part = 6; part < HXMinigameRadio::kParts; ++part) {
        fitPart(part);
    }
    EXPECT_EQ(variable("parts_runs"), 0);
    fitPart(HXMinigameRadio::kParts);
    EXPECT_EQ(variable("parts_runs"), 1);
    // Filling the chassis runs its own script but does not finish the minigame; only the rack sets
    // that flag.
    EXPECT_FALSE(radio_->minigameComplete);
}

TEST_F(RadioTest, TheSkipFinishesTheOpenBoard) {
    const struct {
        const char* name;
        const char* closeup;
        int rostki;
        int tune;
        int parts;
    } cases[] = {
        {"flasks", "rostki", 1, 0, 0},
        {"tuner", "radio2", 0, 1, 0},
        {"parts", "radio1", 0, 0, 1},
        {"nothing open", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before entering, because the flasks case leaves a completion flag that would
        // stop the skip in the next one.
        HXGameManager::sharedGameManager()->clearProfile();
        enterLaboratory();
        if (c.closeup[0] != '\0') {
            open(c.closeup);
        }
        radio_->completeMinigame();
        // The second skip tells the boards apart. The rack is barred by the completion flag and
        // runs its script once, while tuner and parts set no such flag and run theirs twice, hence
        // the factor of 2 below.
        radio_->completeMinigame();
        advance(0.35f);
        EXPECT_EQ(variable("rostki_runs"), c.rostki);
        EXPECT_EQ(variable("tune_runs"), c.tune * 2);
        EXPECT_EQ(variable("parts_runs"), c.parts * 2);
        EXPECT_EQ(radio_->minigameComplete, c.rostki == 1);
        // Nothing on the flasks or the tuner changes.
        EXPECT_EQ(radio_->flaskPlaces, kStartPlaces);
        EXPECT_EQ(radio_->tunerValue, 250);
        leave();
    }
}

TEST_F(RadioTest, TheSkipShowsEveryPartInPlaceAndStopsThePickedOne) {
    enterLaboratory();
    open("radio1");
    fitPart(1);
    // Leaves part 2 picked, so the skip has to end its blinking as well as hide it.
    tapAndWait("details2_c");
    radio_->completeMinigame();
    advance(0.35f);
    EXPECT_EQ(variable("parts_runs"), 1);
    EXPECT_EQ(radio_->selectedPart, 0);
    for (int part = 1; part <= HXMinigameRadio::kParts; ++part) {
        EXPECT_EQ(opacityOf(numberedName("details", part)), 255) << part;
        EXPECT_EQ(opacityOf(loosePart(part)), 0) << part;
    }
    // Time enough for a blink that was still running to make the loose part visible again.
    advance(0.6f);
    EXPECT_EQ(opacityOf("details2_c"), 0);
    // Only the pictures change.
    EXPECT_TRUE(object(*radio_, "details1").shown);
    // Part 2 is drawn at full opacity yet its flag says it was never fitted; part 1, fitted by
    // hand, keeps its flag.
    EXPECT_FALSE(object(*radio_, "details2").shown);
}

TEST_F(RadioTest, TapsWhileBusyAreLost) {
    enterLaboratory();
    open("radio2");
    tapOn("s1");
    tapOn("s1");
    advance(0.6f);
    // Had the second tap counted, another 300 would have been cut at 600, so 550 proves that one
    // tap was lost.
    EXPECT_EQ(radio_->tunerValue, 550);

    open("rostki");
    tapOn("banca1");
    step(kFrame);
    tapOn("banca2");
    // Comes while flasks 1 and 2 are changing places. If it were taken, flask 3 would end up
    // selected.
    tapOn("banca3");
    advance(0.6f);
    EXPECT_EQ(radio_->selectedFlask, 0);
    EXPECT_EQ(radio_->flaskPlaces.at(3), kStartPlaces.at(3));

    open("radio1");
    tapOn("details1_c");
    // Counted after the first tap, so the picking sound is not mistaken for one from the lost
    // taps.
    const std::size_t sounds = effectsPlayed();
    tapOn("details1");
    tapOn("details1_c");
    advance(0.6f);
    EXPECT_FALSE(object(*radio_, "details1").shown);
    // Both taps had to be lost: the one on the place would have fitted the part, and the one on
    // the loose part would have put it back, and either leaves 0 here.
    EXPECT_EQ(radio_->selectedPart, 1);
    EXPECT_EQ(effectsPlayed(), sounds);
}

}  // namespace
