/*
 * Simulated taps on a built location are checked here by their effects: script variables, the
 * selected sprite, the recorded HUD calls and the smoke of a miss. A typical test enters a
 * description, taps by sprite name or screen point, then advances time so that fades, presses and
 * busy periods can run out. Busy periods are shared state between taps: a tap during one is
 * dropped, so the waits between taps are part of the scenarios. Later groups open a close-up over
 * the location, send one touch to both location and HUD, and replace the layer with a recording
 * minigame.
 */
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Touch.h"
#include "game/app/HXGlobals.h"
#include "game/widgets/HXButton.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"

namespace {

// lamp and vase overlap (the vase's position lies 20 points right of and 10 below the lamp's);
// ghost is inactive; chair and table are selectable; the close-up "desk" holds a letter.
constexpr const char* kRoom = R"(<scene/>
    <batch file="room">
        <sprite frame="lamp" x="100" y="100" active="true"><script>increase_variable(lamp)</script></sprite>
        <sprite frame="vase" x="120" y="110" active="true"><script>increase_variable(vase)</script></sprite>
        <sprite frame="ghost" x="100" y="100"><script>increase_variable(ghost)</script></sprite>
        <sprite frame="chair" x="600" y="400" selectable="true"/>
        <sprite frame="table" x="900" y="400" selectable="true"/>
        <sprite frame="clock" x="600" y="100" active="true">
            <script>increase_variable(clock); on_click_with(chair){increase_variable(clock_with_chair)}</script>
        </sprite>
    </batch>
    <closeup name="desk" type="2">
        <batch file="desk"/>
        <sprite frame="letter" x="100" y="100" active="true"><script>increase_variable(letter)</script></sprite>
    </closeup>)";

// Registers the pictures that kRoom names. Their sizes matter to the tests, since the boxes of
// lamp and vase must overlap and the clock's must be smaller than the nearby radius.
class LayerTapTest : public LayerInteractionTest {
protected:
    void SetUp() override {
        LayerInteractionTest::SetUp();
        addAtlas("room", {{"lamp", 60, 60},
                          {"vase", 60, 60},
                          {"ghost", 60, 60},
                          {"chair", 80, 80},
                          {"table", 80, 80},
                          {"clock", 40, 40},
                          {"room_background", 200, 200}});
        addAtlas("desk", {{"letter", 60, 40}});
    }

    // Runs the command as a script would, then waits out the fade, so callers start with the
    // close-up's shown nodes at full opacity.
    void openDesk() {
        layer_->runScript(checkScript("show_closeup(desk)"));
        advance(0.3f);
    }

    // Counts the children at order 45, where the smoke of a missed tap is placed, so 0 means the
    // tap was taken or ignored.
    [[nodiscard]] int smokeCount() const { return static_cast<int>(childrenAt(45).size()); }
};

TEST_F(LayerTapTest, ATapRunsTheScriptOfTheNearestActiveSprite) {
    enter(kRoom);
    // Inside both boxes, nearer to the vase's position.
    tapOn("vase", {-2, 0});
    // The tap is 2 points from the vase and about 20 from the lamp. The lamp comes first in the
    // description, so distance decides here and not list order.
    EXPECT_EQ(variable("vase"), 1);
    EXPECT_EQ(variable("lamp"), 0);
    // Inside both boxes, nearer to the lamp's position.
    tapOn("lamp", {2, 0});
    EXPECT_EQ(variable("lamp"), 1);
    EXPECT_EQ(variable("vase"), 1);
    // The ghost has the lamp's exact position, so only its missing active flag keeps it out of the
    // search.
    EXPECT_EQ(variable("ghost"), 0);
}

TEST_F(LayerTapTest, NearbySpritesCountOutsideTheirBoxes) {
    enter(kRoom);
    // The radius is 7% of the screen width, for example 89.6 points on a screen 1280 wide. The two
    // taps below then fall 87.6 and 91.6 points from the clock.
    const float nearby = 0.07f * screenSize.width;
    tapOn("clock", {0, -(nearby - 2)});  // below the 40-point box, still near its position
    EXPECT_EQ(variable("clock"), 1);
    tapOn("clock", {0, -(nearby + 2)});
    // The count stays at 1 because this tap is outside both the box and the radius, which makes it
    // a miss with smoke.
    EXPECT_EQ(variable("clock"), 1);
    EXPECT_EQ(smokeCount(), 1);
}

TEST_F(LayerTapTest, InactiveAndBusySpritesAreSkipped) {
    enter(kRoom);
    // The flags are changed after the build, so the search has to read them at the time of the tap
    // and not rely on how its list was filled.
    object(*layer_, "lamp").busy = true;
    object(*layer_, "vase").active = false;
    tapOn("lamp");
    EXPECT_EQ(variable("lamp"), 0);
    EXPECT_EQ(variable("vase"), 0);
    EXPECT_EQ(variable("ghost"), 0);
    // With the lamp busy and the vase and ghost inactive, nothing can take the tap, and it counts
    // as a miss even though it lands on pictures.
    EXPECT_EQ(smokeCount(), 1);
}

TEST_F(LayerTapTest, ABackgroundSpriteIsTakenAsSoonAsTheSearchReachesIt) {
    struct Case {
        const char* name;
        bool backgroundFirst;
        const char* expectedWinner;
    };
    const Case cases[] = {
        {"background listed after the lamp", false, "room_background"},
        {"background listed before the lamp", true, "room_background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lamp =
            R"(<sprite frame="lamp" x="150" y="150" active="true"><script>echo(lamp)</script></sprite>)";
        const std::string background =
            R"(<sprite frame="room_background" x="100" y="100" active="true"><script>echo(bg)</script></sprite>)";
        // The order of the two strings sets the order of the search list. Listed first, the
        // background must end the search; listed second, it must displace a lamp already found.
        enter("<batch file=\"room\">" + (c.backgroundFirst ? background + lamp : lamp + background) + "</batch>");
        // On the lamp's own position: the lamp is nearest, the background still wins.
        const hx::Node* winner = layer_->getTouchedSprite(layer_->touchableSprites, screenPointOf("lamp"));
        ASSERT_NE(winner, nullptr);
        // Pictures hang from their top left corner, so in design units the lamp's centre is (180,
        // 180) and the background's (200, 200). The lamp is at distance 0 and the background at
        // about 28, yet the background is expected.
        EXPECT_EQ(HXLayer::objectOf(winner)->objectName, c.expectedWinner);
    }
}

TEST_F(LayerTapTest, EqualDistancesGoToTheFirstSprite) {
    enter(R"(<batch file="room">
        <sprite frame="lamp" name="first" x="100" y="100" active="true"><script>echo(a)</script></sprite>
        <sprite frame="lamp" name="second" x="100" y="100" active="true"><script>echo(b)</script></sprite>
    </batch>)");
    // Both sprites are at distance 0, so a later one has to be strictly nearer to replace the one
    // already found.
    const hx::Node* winner = layer_->getTouchedSprite(layer_->touchableSprites, screenPointOf("first"));
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(HXLayer::objectOf(winner)->objectName, "first");
}

TEST_F(LayerTapTest, SelectableSpritesPulseUntilTheNextSelectableTap) {
    enter(kRoom);
    tapOn("chair");
    EXPECT_EQ(layer_->selectedSprite, "chair");
    EXPECT_TRUE(layer_->checkSelectedItem("chair"));
    // The pulse is a single action, so this count tells whether a sprite is pulsing.
    EXPECT_EQ(node(*layer_, "chair").getNumberOfRunningActions(), 1u);
    advance(0.5f);
    EXPECT_NEAR(node(*layer_, "chair").getOpacity(), 150, 6);
    // Another selectable sprite deselects rather than selecting it.
    tapOn("table");
    EXPECT_EQ(layer_->selectedSprite, "none");
    // Deselecting makes the layer busy while the chair fades back to full opacity. Without the
    // wait that follows, the next tap on the chair would be ignored.
    EXPECT_TRUE(layer_->busy);
    advance(0.35f);
    EXPECT_FALSE(layer_->busy);
    EXPECT_EQ(node(*layer_, "chair").getOpacity(), 255);
    EXPECT_EQ(node(*layer_, "chair").getNumberOfRunningActions(), 0u);
    // The same one again: selected, and a second tap on it deselects.
    tapOn("chair");
    EXPECT_EQ(layer_->selectedSprite, "chair");
    // No wait is needed before this tap, because selecting, unlike deselecting, does not make the
    // layer busy.
    tapOn("chair");
    EXPECT_EQ(layer_->selectedSprite, "none");
    // Four taps were made, and each one asks the HUD to drop its inventory item, whether it
    // selects or deselects a sprite.
    EXPECT_EQ(hud_->count("deselectItem"), 4);
}

TEST_F(LayerTapTest, AScriptTapSeesTheSelectionThenClearsIt) {
    enter(kRoom);
    tapOn("chair");
    tapOn("clock");
    // The on_click_with(chair) block can only run if the chair is still selected when the script
    // is evaluated, so the selection must be cleared after the script and not before.
    EXPECT_EQ(variable("clock_with_chair"), 1);
    EXPECT_EQ(layer_->selectedSprite, "none");
    advance(0.4f);
    tapOn("clock");
    EXPECT_EQ(variable("clock"), 2);
    // The second tap on the clock runs its script again, but with nothing selected the conditional
    // block is skipped.
    EXPECT_EQ(variable("clock_with_chair"), 1);
    EXPECT_EQ(hud_->count("deselectItem"), 3);
}

TEST_F(LayerTapTest, DeselectingAnInactiveSpriteOnlyForgetsIt) {
    enter(kRoom);
    tapOn("chair");
    object(*layer_, "chair").active = false;
    layer_->deselectSprite();
    EXPECT_EQ(layer_->selectedSprite, "none");
    EXPECT_FALSE(layer_->busy);
    // An inactive sprite gets no fade back: its name is dropped, the layer stays free, and the
    // pulse that was running is left alone.
    EXPECT_EQ(node(*layer_, "chair").getNumberOfRunningActions(), 1u);
}

TEST_F(LayerTapTest, TapsWhileBusyAreIgnored) {
    enter(kRoom);
    layer_->setBusy(0.5f);
    tapOn("lamp");
    hud_->busy = false;
    EXPECT_EQ(variable("lamp"), 0);
    // Waiting 0.6 seconds outlasts the layer's busy period of 0.5, so the next tap can be stopped
    // only by the HUD's own busy state.
    advance(0.6f);
    hud_->setBusy(0.5f);
    tapOn("lamp");
    EXPECT_EQ(variable("lamp"), 0);
    // Not even hideScreenText was called, so the busy check comes before the clearing that an
    // accepted tap begins with.
    EXPECT_TRUE(hud_->calls.empty());
    EXPECT_EQ(smokeCount(), 0);
}

TEST_F(LayerTapTest, EveryTapFirstClearsTheScreenTextAndTheHint) {
    enter(kRoom);
    // This corner is far from the room's sprites, which shows that the clearing does not depend on
    // hitting something.
    tap({5, 795});
    ASSERT_GE(hud_->calls.size(), 2u);
    EXPECT_EQ(hud_->calls[0], "hideScreenText");
    EXPECT_EQ(hud_->calls[1], "hideHint");
}

TEST_F(LayerTapTest, AMissShowsSmokeThatGrowsFadesAndGoes) {
    enter(kRoom);
    // A scale other than 1 makes the test sensitive to the conversion of the touch point and to
    // the smoke's correction for zoom.
    layer_->setScale(1.5f);
    const hx::Vec2 miss(1200, 50);
    tap(miss);
    ASSERT_EQ(smokeCount(), 1);
    hx::Node* smoke = childrenAt(45).front();
    EXPECT_EQ(smoke, layer_->touchSmoke);
    // Taps arrive in screen coordinates, but the smoke is a child of the scaled layer, so its
    // position must be in the layer's space.
    const hx::Vec2 expected = layer_->convertToNodeSpace(miss);
    EXPECT_FLOAT_EQ(smoke->getPosition().x, expected.x);
    EXPECT_FLOAT_EQ(smoke->getPosition().y, expected.y);
    EXPECT_EQ(smoke->getScale(), 0);
    EXPECT_EQ(smoke->getOpacity(), 0);
    // This reference keeps the smoke alive after the layer removes it, so that its final scale and
    // opacity can still be read below.
    const hx::RefPtr<hx::Node> keptSmoke(smoke);
    advance(0.25f);
    EXPECT_GT(smoke->getOpacity(), 240);
    advance(0.35f);
    EXPECT_EQ(smokeCount(), 0);
    EXPECT_EQ(smoke->getParent(), nullptr);
    EXPECT_EQ(layer_->touchSmoke, nullptr);
    // The first 1.5 is the smoke's own growth and the divisor is the layer's scale. Dividing by
    // the latter keeps the smoke the same size on the screen at any zoom.
    EXPECT_FLOAT_EQ(smoke->getScale(), scaleFactor * 1.5f * spriteScale / 1.5f);
    EXPECT_EQ(smoke->getOpacity(), 0);
    // The selected inventory item stays selected after a miss.
    EXPECT_EQ(hud_->count("deselectItem"), 0);
}

// --- close-ups ---

TEST_F(LayerTapTest, OpeningACloseUpShowsItsShownNodesOnly) {
    enter(kRoom);
    object(*layer_, "letter").shown = false;
    openDesk();
    EXPECT_TRUE(layer_->closeupOpen);
    EXPECT_EQ(layer_->currentCloseup, "desk");
    for (const hx::RefPtr<hx::Node>& entry : layer_->closeupNodes["desk"]) {
        // Opening makes hidden members visible too. Only opacity tells them apart, so the letter
        // stays at 0 while the rest reach 255.
        EXPECT_TRUE(entry->isVisible());
        const bool isLetter = HXLayer::objectOf(entry.get())->objectName == "letter";
        EXPECT_EQ(entry->getOpacity(), isLetter ? 0 : 255);
    }
    EXPECT_EQ(layer_->closeupButtons["desk"]->getOpacity(), 255);
}

TEST_F(LayerTapTest, ACloseUpSwallowsEveryTap) {
    enter(kRoom);
    openDesk();
    // Drops whatever the opening recorded, so the count below covers just the three taps.
    hud_->calls.clear();
    tapOn("lamp");  // a location sprite, outside the close-up's sprites
    tapOn("chair");
    tap({1200, 50});
    EXPECT_EQ(variable("lamp"), 0);
    EXPECT_EQ(layer_->selectedSprite, "none");
    EXPECT_EQ(smokeCount(), 0);
    // Swallowed taps still deselect the inventory item; what they lose is the script, the
    // selection and the smoke.
    EXPECT_EQ(hud_->count("deselectItem"), 3);
    tapOn("letter");
    EXPECT_EQ(variable("letter"), 1);
    EXPECT_TRUE(layer_->closeupOpen);
}

TEST_F(LayerTapTest, TheCloseButtonClosesTheCloseUpAfterThePress) {
    enter(kRoom);
    openDesk();
    HXButton* button = layer_->closeupButtons["desk"];
    const hx::Rect box = button->getBoundingBox();
    // The button's box is taken in the layer's space, while tap expects a screen point.
    tap(layer_->convertToWorldSpace({box.getMidX(), box.getMidY()}));
    EXPECT_TRUE(layer_->busy);
    // The press plays first and the layer is busy meanwhile. The close-up's state changes only
    // when the press ends, within the next quarter second, and the fade of its nodes follows.
    EXPECT_TRUE(layer_->closeupOpen);
    advance(0.25f);
    EXPECT_FALSE(layer_->closeupOpen);
    EXPECT_EQ(layer_->currentCloseup, "none");
    advance(0.15f);
    // The nodes stay in the table after closing, hidden and transparent, so the same close-up can
    // be shown again.
    for (const hx::RefPtr<hx::Node>& entry : layer_->closeupNodes["desk"]) {
        EXPECT_EQ(entry->getOpacity(), 0);
        EXPECT_FALSE(entry->isVisible());
    }
    tapOn("lamp");
    EXPECT_EQ(variable("lamp"), 1);
}

TEST_F(LayerTapTest, TheBackKeyClosesOnlyAnOpenCloseUpOfAnIdleLocation) {
    enter(kRoom);
    EXPECT_FALSE(layer_->onBackClicked());
    openDesk();
    layer_->setBusy(1);
    // False means the key was not used, which covers both having no close-up and being busy.
    EXPECT_FALSE(layer_->onBackClicked());
    EXPECT_TRUE(layer_->closeupOpen);
    advance(1.1f);
    EXPECT_TRUE(layer_->onBackClicked());
    // No time is advanced here: the back key changes the state at once, where the button waits for
    // its press.
    EXPECT_FALSE(layer_->closeupOpen);
    EXPECT_EQ(layer_->currentCloseup, "none");
}

TEST_F(LayerTapTest, HidingWithNoCloseUpDoesNothing) {
    enter(kRoom);
    hud_->calls.clear();
    layer_->hideCloseUp();
    EXPECT_TRUE(hud_->calls.empty());
}

// --- taps the HUD owns ---

// Both layers hear the touch, the location first, as the engine's dispatch delivers it.
class LayerUnderHudTest : public LayerTapTest {
protected:
    void SetUp() override {
        LayerTapTest::SetUp();
        addAtlas("interface", {{"flask-1", 110, 170}, {"imp-right", 260, 200}});
        addAtlas("shelf", {{"key", 300, 400}});
    }

    // Sends one touch through both layers. Its end reaches the location before the HUD, so the
    // location cannot wait for the HUD to claim the tap and has to find out for itself.
    void tapBothLayers(hx::Vec2 point) const {
        hx::Touch* touch = hx::makeAutoreleased<hx::Touch>(1, point);
        layer_->onTouchesBegan({touch});
        hud_->onTouchesBegan({touch});
        layer_->onTouchesEnded({touch});
        hud_->onTouchesEnded({touch});
    }
};

// The flask's art reaches above the HUD's bottom band; a tap there asks for a hint and must not
// also take the key lying behind the flask.
TEST_F(LayerUnderHudTest, ATapOnTheFlaskAboveTheBandIsNotATapOnTheSceneBehindIt) {
    enter(R"(<scene/><batch file="shelf">
        <sprite frame="key" x="900" y="400" active="true"><script>increase_variable(key)</script></sprite>
    </batch>)");
    int hints = 0;
    // The counter's address serves as the observer's key. The same key removes the observer at the
    // end, before the counter it captured goes out of scope.
    hx::NotificationCenter::shared().addObserver(&hints, "ShowHint", [&hints](hx::Ref*) { ++hints; });
    // A running action could change the percentage again, so it is stopped before the flask is set
    // to full.
    hud_->flaskLevel->stopAllActions();
    hud_->flaskLevel->setPercentage(100);
    const hx::Rect flask = hud_->flaskLevel->getBoundingBox();
    const hx::Vec2 flaskTop(flask.getMidX(), flask.getMinY() + 0.9f * flask.size.height);
    // These two conditions give the test its meaning: the point must be above the bottom band, 96
    // points on a screen 800 high, and must really lie on the key.
    ASSERT_GT(flaskTop.y, 0.12f * screenSize.height);
    ASSERT_TRUE(node(*layer_, "key").getBoundingBox().containsPoint(flaskTop));

    tapBothLayers(flaskTop);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(variable("key"), 0);
    hx::NotificationCenter::shared().removeObserver(&hints, "ShowHint");

    // Beside the flask the same sprite takes the tap.
    advance(0.5f);
    // At the same height but 40 points left of the flask, the key takes the tap, so the earlier 0
    // was due to the flask and not to the key.
    tapBothLayers({flask.getMinX() - 40, flaskTop.y});
    EXPECT_EQ(variable("key"), 1);
}

// --- minigames ---

class RecordingMinigame : public HXLayer {
public:
    // Writes a fixed word in place of the point, so both hooks share one list and their order can
    // be compared.
    void processMinigameWithTouch(const hx::Vec2& /*point*/) override { calls.emplace_back("touch"); }
    void processMinigame(const std::string& name) override { calls.push_back(name); }
    std::vector<std::string> calls;
};

TEST_F(LayerTapTest, MinigamesHearTapsUntilComplete) {
    writeScene("puzzle", R"(<scene type="minigame"/>
        <batch file="room">
            <sprite frame="lamp" x="100" y="100"/>
            <sprite frame="vase" x="120" y="110"/>
            <sprite frame="clock" x="600" y="100"/>
        </batch>)");
    nextScene = "puzzle";
    hx::RefPtr<RecordingMinigame> game(hx::makeAutoreleased<RecordingMinigame>());
    game->initWithName("puzzle");
    // The fixture's helpers work on layer_, so it is pointed at the game here and cleared again at
    // the end of the test.
    layer_ = game.get();
    game->processTouch(screenPointOf("vase", {-2, 0}));
    // The general hook comes first, then one call for each sprite at the point in list order. The
    // lamp precedes the nearer vase, and neither needs to be active.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"touch", "lamp", "vase"}));
    // Processing goes on: a miss still smokes.
    EXPECT_EQ(smokeCount(), 1);
    game->minigameComplete = true;
    game->calls.clear();
    game->processTouch(screenPointOf("vase"));
    EXPECT_TRUE(game->calls.empty());
    layer_ = nullptr;
}

}  // namespace
