/*
 * Drives the lift puzzle through taps on its button panel and a simulated clock, then reads back
 * floor, positions, opacities, sounds and clickable flags. A test builds a synthetic cabin with
 * liftScene, enters it through enterLift, which also opens the panel, and travels with ride or
 * with a bare tap when moments inside the trip matter. The puzzle under test sits in the fixture's
 * layer_, so the helpers need a scene to have been entered first. Expected times come from one
 * schedule: a trip over n floors blocks input for 2n + 2.1 seconds, and the new floor answers 0.3
 * seconds later.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/minigames/HXMinigameLift.h"
#include "tests/game/minigames/MinigameTestFixture.h"

namespace {

// These objects scroll with the shaft at 468 scene units a floor, while the names in kWalls scroll
// at 768, so the two lists are kept apart.
const std::vector<std::string> kShaftObjects = {"hog",           "hog_part",        "niz_rasteniya", "verh_rasteniya",
                                                "ventilyaciya2", "flower",          "lightlamp_1",   "lightlamp_2",
                                                "lightlamp_3",   "lens_hog1",       "lens_hog2",     "lens_plant1",
                                                "lens_plant2",   "lens_ventilation"};
const std::vector<std::string> kWalls = {"wallr1", "walll1", "wallr2", "walll2",
                                         "wallr3", "walll3", "wallr4", "walll4"};
// The part of the shaft whose active flag depends on the floor. A name left out here would go
// unnoticed by clickable(), even if the puzzle switched it on.
const std::vector<std::string> kClickable = {"hog_part",      "niz_rasteniya", "verh_rasteniya",
                                             "ventilyaciya2", "lens_hog1",     "lens_hog2",
                                             "lens_plant1",   "lens_plant2",   "lens_ventilation"};

// The cabin: the shaft's objects and walls in a row, the doors, the pass and the panel of buttons.
// `hiddenLens` starts hidden; the pass starts active when `passActive` is "true".
std::string liftScene(const std::string& passActive = "false", const std::string& hiddenLens = "") {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="lt">
            <sprite frame="wide" name="background" x="0" y="0"/>)";
    // The 14 objects and 8 walls stand 50 apart from x 20 to x 1070. Things are 40 wide, so
    // neighbours do not overlap, and the last one ends at 1110, level with the pass but 200 lower.
    int x = 20;
    for (const std::vector<std::string>* names : {&kShaftObjects, &kWalls}) {
        for (const std::string& name : *names) {
            xml += "<sprite frame=\"thing\" name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"300\"" +
                   (name == hiddenLens ? " shown=\"false\"" : "") + "/>";
            x += 50;
        }
    }
    xml += R"(<sprite frame="door" name="doorl" x="300" y="500"/>
            <sprite frame="door" name="doorr" x="700" y="500"/>
            <sprite frame="thing" name="propusc2" x="1100" y="100" active=")" +
           passActive + R"("/>
        </batch>
        <particle_system file="sparkle" name="hog_highlight" x="600" y="400"/>
        <closeup name="panel" type="3">
            <batch file="lt_panel"/>
            <sprite frame="plate" name="background_buttons" x="0" y="0"/>
            <sprite frame="button" name="stage4" x="175" y="40"/>
            <sprite frame="button" name="stage3" x="175" y="150"/>
            <sprite frame="button" name="stage2" x="175" y="260"/>
            <sprite frame="button" name="stage1" x="175" y="370"/>
        </closeup>)";
    return xml;
}

// Adds the lift's art, its message and its ride helpers to the common fixture. The puzzle is not
// entered in SetUp, because several tests need a scene of their own.
class LiftTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        // The frame sizes matter to taps and layout: the buttons are 100 high and 110 apart on the
        // panel, so a tap on the centre of one cannot reach the next.
        addAtlas("lt", {{"wide", 1280, 800}, {"thing", 40, 40}, {"door", 200, 100}});
        addAtlas("lt_panel", {{"plate", 450, 500}, {"button", 100, 100}});
        writeStrings({{"knopki_false", "No pass, no ride"}});
    }

    HXMinigameLift* enterLift(const std::string& xml = liftScene()) {
        HXMinigameLift* lift = enterMinigame<HXMinigameLift>("lift", xml);
        // A press counts with the panel open, so every test starts from that state.
        openPanel();
        return lift;
    }

    void openPanel() {
        layer_->runScript("show_closeup(panel);");
        // Lets the close-up finish appearing before a button is tapped.
        advance(0.3f);
    }

    // Presses the floor's button and waits until that floor's objects are clickable.
    void ride(int floor) {
        // The distance has to be read before the tap, since currentFloor takes the new value at
        // the press and not on arrival. Read afterwards, it would be 0 and the wait would be too
        // short.
        const int floors = std::abs(floor - lift().currentFloor);
        // A trip closes the panel, so a second ride has to bring it back first.
        openPanel();
        tapOn("stage" + std::to_string(floor));
        // Two seconds for each floor, 2.1 s of doors and pauses and 0.3 s until the objects
        // answer, with 0.2 s to spare. From floor 1 to floor 3 that is 4 + 2.6 = 6.6 s, against
        // the 6.4 s needed.
        advance(2.0f * static_cast<float>(floors) + 2.6f);
    }

    // Valid once enterLift has run; the cast is unchecked and relies on layer_ holding a lift.
    [[nodiscard]] HXMinigameLift& lift() const { return *static_cast<HXMinigameLift*>(layer_); }
    [[nodiscard]] hx::Vec2 positionOf(const std::string& name) const { return node(*layer_, name).getPosition(); }
    [[nodiscard]] hx::ParticleSystem& sparkle() const { return *layer_->particleSystems.at("hog_highlight"); }

    // Reads the active flags themselves instead of tapping, so asking changes nothing in the
    // puzzle. Comparing the whole set also catches an object that another floor left switched on.
    [[nodiscard]] std::set<std::string> clickable() const {
        std::set<std::string> active;
        for (const std::string& name : kClickable) {
            if (object(*layer_, name).active) {
                active.insert(name);
            }
        }
        return active;
    }
    [[nodiscard]] std::set<int> pressableButtons() const {
        std::set<int> pressable;
        for (int floor = 1; floor <= HXMinigameLift::kFloors; ++floor) {
            if (object(*layer_, "stage" + std::to_string(floor)).active) {
                pressable.insert(floor);
            }
        }
        return pressable;
    }
};

TEST_F(LiftTest, StartsOnTheFirstFloorWithItsObjectsClickable) {
    HXMinigameLift& game = *enterLift();
    EXPECT_EQ(game.currentFloor, 1);
    EXPECT_EQ(clickable(), (std::set<std::string>{"hog_part", "lens_hog1", "lens_hog2"}));
    // The button of the floor the cabin stands on is the one that is not active.
    EXPECT_EQ(pressableButtons(), (std::set<int>{2, 3, 4}));
}

TEST_F(LiftTest, UpTwoFloorsTheShaftScrollsInFourSecondsFromOneAndAThirdOn) {
    HXMinigameLift& game = *enterLift();
    // Distances in the scene are in its own units, so each expected shift is multiplied by the
    // screen's scale.
    const float s = scaleFactor;
    const hx::Vec2 objectStart = positionOf("hog");
    const hx::Vec2 wallStart = positionOf("walll4");
    const hx::Vec2 doorStart = positionOf("doorl");
    tapOn("stage3");
    // The floor changes with the press, long before the cabin gets there.
    EXPECT_EQ(game.currentFloor, 3);
    EXPECT_EQ(timesPlayed("theatre_key"), 1);
    // Just short of the 1.33 s at which the scroll begins: the doors have already shut, and the
    // shaft must not have moved yet.
    advance(1.25f);
    EXPECT_EQ(positionOf("hog"), objectStart);
    // The doors are closed while the cabin travels.
    EXPECT_NEAR(positionOf("doorl").x, doorStart.x + 100 * s, 1e-3f);
    EXPECT_EQ(timesPlayed("lift_door"), 1);
    EXPECT_EQ(layer_->currentCloseup, "none");
    // Now 5.35 s after the press, just past the end of the scroll at 1.33 + 4 = 5.33 s. The shaft
    // moves down the screen, so y falls by two floors' worth.
    advance(4.1f);
    EXPECT_NEAR(positionOf("hog").y, objectStart.y - 2 * 468 * s, 1e-2f);
    EXPECT_NEAR(positionOf("walll4").y, wallStart.y - 2 * 768 * s, 1e-2f);
    EXPECT_FLOAT_EQ(positionOf("hog").x, objectStart.x);
    // Blocked for 6.1 s; the new floor is clickable 0.3 s later.
    advance(0.6f);
    EXPECT_TRUE(game.busy);
    EXPECT_TRUE(clickable().empty());
    advance(0.25f);
    EXPECT_FALSE(game.busy);
    EXPECT_NEAR(positionOf("doorl").x, doorStart.x, 1e-3f);
    EXPECT_EQ(timesPlayed("lift_door"), 2);
    advance(0.3f);
    EXPECT_EQ(clickable(), (std::set<std::string>{"verh_rasteniya", "lens_plant1"}));
    EXPECT_EQ(pressableButtons(), (std::set<int>{1, 2, 4}));
}

TEST_F(LiftTest, GoingDownScrollsBackByTheSameAmounts) {
    enterLift();
    const hx::Vec2 objectStart = positionOf("lens_ventilation");
    const hx::Vec2 wallStart = positionOf("wallr2");
    // After 4 and then 2 the cabin is one floor above the start, so exactly one floor's shift must
    // remain. An error in either direction would stay in the sum and show up here or back on floor
    // 1.
    ride(4);
    ride(2);
    EXPECT_NEAR(positionOf("lens_ventilation").y, objectStart.y - 468 * scaleFactor, 1e-2f);
    EXPECT_NEAR(positionOf("wallr2").y, wallStart.y - 768 * scaleFactor, 1e-2f);
    ride(1);
    EXPECT_NEAR(positionOf("lens_ventilation").y, objectStart.y, 1e-2f);
    EXPECT_NEAR(positionOf("wallr2").y, wallStart.y, 1e-2f);
}

// Which objects each floor makes clickable, and which buttons stay pressable there.
struct FloorCase {
    int floor;
    std::set<std::string> clickable;
    std::set<int> buttons;
};

class LiftFloorTest : public LiftTest, public ::testing::WithParamInterface<FloorCase> {};

// Each case arrives by a real trip, so the flags come from the arrival code and not from the setup
// on entry.
TEST_P(LiftFloorTest, ArrivingMakesOnlyThatFloorsObjectsClickable) {
    enterLift();
    // Floor 1 is where the cabin starts, so that case first goes up to 2 and comes back. For the
    // other floors this presses the current floor's button, which just blinks, and the next ride
    // leaves from 1.
    ride(GetParam().floor == 1 ? 2 : 1);
    ride(GetParam().floor);
    EXPECT_EQ(lift().currentFloor, GetParam().floor);
    EXPECT_EQ(clickable(), GetParam().clickable);
    EXPECT_EQ(pressableButtons(), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(Floors, LiftFloorTest,
                         ::testing::Values(FloorCase{1, {"hog_part", "lens_hog1", "lens_hog2"}, {2, 3, 4}},
                                           FloorCase{2, {"niz_rasteniya", "lens_plant2"}, {1, 3, 4}},
                                           FloorCase{3, {"verh_rasteniya", "lens_plant1"}, {1, 2, 4}},
                                           FloorCase{4, {"ventilyaciya2", "lens_ventilation"}, {1, 2, 3}}));

TEST_F(LiftTest, AnObjectWhoseLensIsHiddenStaysUnclickableAndTheLensStaysHidden) {
    enterLift(liftScene("false", "lens_plant1"));
    // Floor 3 has one object and one lens. With the lens hidden from the start both stay inactive,
    // and the arrival's fade must not bring the lens into view.
    ride(3);
    EXPECT_TRUE(clickable().empty());
    EXPECT_EQ(node(*layer_, "lens_plant1").getOpacity(), 0);
    // Floor 1 keeps one of its two lenses: the object stays clickable through it.
    leave();
    enterLift(liftScene("false", "lens_hog2"));
    EXPECT_EQ(clickable(), (std::set<std::string>{"hog_part", "lens_hog1"}));
}

TEST_F(LiftTest, ShownLensesFadeOutForTheTripAndBackOnArrival) {
    enterLift();
    // A trip of one floor, so t is 2 seconds in the times below.
    tapOn("stage2");
    advance(0.4f);
    EXPECT_EQ(node(*layer_, "lens_hog1").getOpacity(), 0);
    // Hidden for t + 2 s after its 0.3 s fade: back from 4.3 s to 4.6 s.
    advance(3.8f);
    // At 4.2 s the lens is still hidden; the next half second carries the clock to 4.7 s, past the
    // end of its fade.
    EXPECT_EQ(node(*layer_, "lens_hog1").getOpacity(), 0);
    advance(0.5f);
    EXPECT_EQ(node(*layer_, "lens_hog1").getOpacity(), 255);
}

TEST_F(LiftTest, WithThePassActiveEveryButtonOnlySaysSo) {
    HXMinigameLift& game = *enterLift(liftScene("true"));
    const hx::Vec2 objectStart = positionOf("hog");
    for (int floor = 1; floor <= HXMinigameLift::kFloors; ++floor) {
        // Cleared before each press, otherwise the message of the previous button would satisfy
        // the check for this one.
        hud_->screenText->setString("");
        tapOn("stage" + std::to_string(floor));
        EXPECT_TRUE(game.busy) << floor;
        EXPECT_EQ(hud_->screenText->getString(), "No pass, no ride") << floor;
        // Outlasts the busy time of the refused press, so the next tap is not swallowed.
        advance(0.7f);
    }
    // A trip started by mistake would begin to scroll 1.33 s after its press, so six more seconds
    // would expose it.
    advance(6);
    EXPECT_EQ(game.currentFloor, 1);
    EXPECT_EQ(positionOf("hog"), objectStart);
    EXPECT_EQ(layer_->currentCloseup, "panel");
    // The key clicks once for each of the four presses, although the ride is refused.
    EXPECT_EQ(timesPlayed("theatre_key"), HXMinigameLift::kFloors);
    EXPECT_EQ(timesPlayed("lift_door"), 0);
}

TEST_F(LiftTest, TheCurrentFloorsButtonBlinksAndNothingElse) {
    HXMinigameLift& game = *enterLift();
    tapOn("stage1");
    EXPECT_TRUE(game.busy);
    EXPECT_EQ(timesPlayed("theatre_key"), 1);
    // Near the low point of the blink; 0.35 s later the button is fully opaque again and the
    // puzzle accepts input.
    advance(0.3f);
    EXPECT_LT(node(*layer_, "stage1").getOpacity(), 30);
    advance(0.35f);
    EXPECT_EQ(node(*layer_, "stage1").getOpacity(), 255);
    EXPECT_FALSE(game.busy);
    EXPECT_EQ(layer_->currentCloseup, "panel");
    EXPECT_EQ(timesPlayed("lift_door"), 0);
}

TEST_F(LiftTest, ButtonsDoNothingWhileBusyOrWithThePanelClosed) {
    HXMinigameLift& game = *enterLift();
    // The current floor's button makes the puzzle busy without moving the cabin, so any change of
    // floor afterwards could come from the second press alone.
    tapOn("stage1");
    // The class's own guard, not only the layer's routing, drops the press.
    game.processMinigameWithTouch(screenPointOf("stage2"));
    EXPECT_EQ(timesPlayed("theatre_key"), 1);
    EXPECT_EQ(game.currentFloor, 1);
    advance(0.7f);
    layer_->hideCloseUp();
    advance(0.5f);
    // The process hook itself ignores the closed panel (the tap routing would also go elsewhere).
    game.processMinigameWithTouch(screenPointOf("stage2"));
    EXPECT_EQ(timesPlayed("theatre_key"), 1);
    EXPECT_EQ(game.currentFloor, 1);
}

TEST_F(LiftTest, TheSparkleOfTheFirstFloorStopsForTripsAndStartsAgainThere) {
    enterLift();
    // Started by hand, so that finding it stopped after the ride proves the trip stopped it.
    sparkle().resetSystem();
    ride(3);
    EXPECT_FALSE(sparkle().isActive());
    openPanel();
    tapOn("stage1");
    // Back down from 3 to 1 takes 6.1 s, so 6.0 s falls just before the arrival and 6.2 s just
    // after it.
    advance(6.0f);
    EXPECT_FALSE(sparkle().isActive());
    advance(0.2f);
    EXPECT_TRUE(sparkle().isActive());
}

TEST_F(LiftTest, ComingBackStartsOnTheFirstFloorWhereTheSceneDrawsIt) {
    enterLift();
    const hx::Vec2 objectStart = positionOf("flower");
    ride(4);
    HXMinigameLift* game = reenter<HXMinigameLift>("lift");
    EXPECT_EQ(game->currentFloor, 1);
    // Compared exactly, without a tolerance: the position must come from the scene and not from
    // scrolling back.
    EXPECT_EQ(positionOf("flower"), objectStart);
    EXPECT_EQ(clickable(), (std::set<std::string>{"hog_part", "lens_hog1", "lens_hog2"}));
}

}  // namespace
