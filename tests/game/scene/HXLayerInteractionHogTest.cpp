/*
 * Plays hidden-object locations through simulated taps and checks how the HUD, the layer and the
 * scripts respond. A test enters a scene, taps objects or an empty spot, lets virtual time pass
 * with advance(), then reads the HUD's recorded calls, the layer's hog fields or the effect nodes.
 * Two kinds of task are covered: a simple one that counts found objects, and a list whose items
 * share a limited number of label slots. Delays are pinned by probing shortly before and shortly
 * after the expected moment.
 */
#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "game/scene/HXLayerDump.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"

namespace {

class LayerHogTest : public LayerInteractionTest {
protected:
    void SetUp() override {
        LayerInteractionTest::SetUp();
        addAtlas("room", {{"lamp", 60, 60}, {"vase", 60, 60}, {"clock", 60, 60}, {"cup", 60, 60}, {"bell", 60, 60}});
        writeStrings({{"goal_key", "Find them"},
                      {"lamp_1", "Lamp"},
                      {"vase_1", "Vase"},
                      {"clock_1", "Clock"},
                      {"cups_1", "One cup"},
                      {"cups_2", "Two cups"},
                      {"cups_3", "Three cups"}});
    }

    // Misses `count` times at an empty spot, `gap` seconds apart (the first one right away).
    void miss(int count, float gap = 0) {
        // The gap falls between taps, not after the last: six misses 0.5 s apart span 2.5 s. With
        // a gap of 0, advance() returns without running a frame, so the taps share one instant.
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                advance(gap);
            }
            tap(kEmptySpot);
        }
    }

    // Tap smoke is recognised purely by its z-order among the layer's direct children, so a change
    // of that z-order in the layer must be made here too.
    [[nodiscard]] int smokeCount() const { return static_cast<int>(childrenAt(45).size()); }

    static constexpr hx::Vec2 kEmptySpot{1200, 60};
};

// The clock is not listed in the hog element, so two finds complete the task. The end script
// counts completions in a variable, which lets tests tell one run from two.
constexpr const char* kSimpleHog = R"(<scene type="simple_hog"/>
    <batch file="room">
        <sprite frame="lamp" x="100" y="100"/>
        <sprite frame="vase" x="400" y="100"/>
        <sprite frame="clock" x="700" y="100"/>
    </batch>
    <hog goal="goal_key"><sprites>lamp vase</sprites></hog>
    <script name="end">increase_variable(ended)</script>)";

TEST_F(LayerHogTest, EnteringASimpleTaskPutsItOnTheHud) {
    enter(kSimpleHog);
    EXPECT_EQ(hud_->meaningfulCalls(), (std::vector<std::string>{"hideInventory", "addSimpleHOG(Find them,2)",
                                                                 "updateSimpleHOG(0)", "showSimpleHOGTask"}));
}

TEST_F(LayerHogTest, AFoundSimpleObjectFadesOutWithSparksAndAGlow) {
    enter(kSimpleHog);
    // Drops the calls recorded on entry, so the exact comparison below covers the tap alone.
    hud_->calls.clear();
    tapOn("lamp");
    const HXObject& lamp = object(*layer_, "lamp");
    EXPECT_FALSE(lamp.active);
    EXPECT_FALSE(lamp.shown);
    EXPECT_EQ(hud_->meaningfulCalls(), (std::vector<std::string>{"updateSimpleHOG(1)", "deselectItem"}));
    // Order matters: the sparks come first and the glow second. These are raw pointers, so the
    // glow must not be read through them once the layer has removed it, about 1 s after the tap.
    const std::vector<hx::Node*> effects = childrenAt(40);
    ASSERT_EQ(effects.size(), 2u);
    for (hx::Node* effect : effects) {
        EXPECT_FLOAT_EQ(effect->getPosition().x, node(*layer_, "lamp").getPosition().x);
        EXPECT_FLOAT_EQ(effect->getPosition().y, node(*layer_, "lamp").getPosition().y);
    }
    EXPECT_NE(dynamic_cast<hx::ParticleSystem*>(effects[0]), nullptr);
    EXPECT_EQ(effects[1]->getOpacity(), 0);
    EXPECT_EQ(smokeCount(), 0);
    advance(0.5f);
    EXPECT_EQ(node(*layer_, "lamp").getOpacity(), 0);
    EXPECT_GT(effects[1]->getOpacity(), 240);
    advance(0.6f);
    EXPECT_EQ(childrenAt(40).size(), 1u);  // the glow is gone after 1 s
    // 0.5 + 0.6 + 4.0 = 5.1 s since the tap, just past the life of the sparks.
    advance(4.0f);
    EXPECT_TRUE(childrenAt(40).empty());  // the sparks after 5 s
    // A found object cannot be found again.
    tapOn("lamp");
    EXPECT_EQ(hud_->count("updateSimpleHOG(1)"), 1);
}

TEST_F(LayerHogTest, TheLastSimpleObjectCompletesTheTask) {
    enter(kSimpleHog);
    tapOn("lamp");
    advance(0.1f);
    tapOn("vase");
    EXPECT_EQ(hud_->count("updateSimpleHOG(2)"), 1);
    EXPECT_EQ(hud_->count("hideSimpleHOGTask"), 1);
    EXPECT_TRUE(layer_->busy);
    // Completion has two stages: the inventory is back by 0.55 s, while the end script runs and
    // busy clears only between 0.55 s and 1.05 s.
    advance(0.55f);
    EXPECT_EQ(hud_->count("showInventory"), 1);
    EXPECT_EQ(variable("ended"), 0);
    advance(0.5f);
    EXPECT_EQ(variable("ended"), 1);
    EXPECT_FALSE(layer_->busy);
}

TEST_F(LayerHogTest, ASimpleTaskFoundInAnEarlierVisitEndsAgainOnEntry) {
    enter(kSimpleHog);
    tapOn("lamp");
    tapOn("vase");
    advance(1.1f);
    ASSERT_EQ(variable("ended"), 1);
    // Both pointers are cleared before the layer is destroyed, because enter() and TearDown()
    // write through layer_ whenever it is not null.
    layer_->hud = nullptr;
    layer_ = nullptr;
    destroyLayers();
    enter(kSimpleHog);
    // The finds outlive the layer: the new visit starts at two found without a tap, and the end
    // script runs a second time, between 0.9 s and 1.1 s after entry.
    EXPECT_EQ(hud_->count("updateSimpleHOG(2)"), 1);
    advance(0.9f);
    EXPECT_EQ(variable("ended"), 1);
    advance(0.2f);
    EXPECT_EQ(variable("ended"), 2);
}

// --- the random-tapping penalty ---

TEST_F(LayerHogTest, QuietTimeBeforeQuickMissesDelaysThePenaltyToTheSixth) {
    enter(kSimpleHog);
    // The first miss records the 10 s of quiet as its interval, giving 10, 0, 0, 0, 0 after five
    // misses. The sixth pushes the 10 out, leaving five zeros, and the penalty starts.
    advance(10);
    miss(5);
    EXPECT_EQ(hud_->count("showPunishment"), 0);
    EXPECT_EQ(smokeCount(), 5);
    miss(1);
    EXPECT_EQ(hud_->count("showPunishment"), 1);
    EXPECT_EQ(smokeCount(), 5);  // the punished tap has no smoke
    EXPECT_TRUE(layer_->busy);
    advance(4.9f);
    EXPECT_EQ(hud_->count("hidePunishment"), 0);
    advance(0.2f);
    EXPECT_EQ(hud_->count("hidePunishment"), 1);
    // The layer stays busy for a moment after the penalty is hidden: still at 5.1 s, but no longer
    // at 5.6 s.
    EXPECT_TRUE(layer_->busy);
    advance(0.5f);
    EXPECT_FALSE(layer_->busy);
}

TEST_F(LayerHogTest, PenaltyTiming) {
    struct Case {
        const char* name;
        float quietSeconds;
        int misses;
        float gap;
        int penalties;
    };
    // Five intervals are kept, and they start at 100. Four instant misses after entry leave 100,
    // 0, 0, 0, 0 and no penalty; the fifth removes the last 100. Misses a second apart keep
    // intervals of about 1 and never trigger it, however many follow in the ten-miss case.
    const Case cases[] = {
        {"four quick misses right after entry", 0, 4, 0, 0}, {"five quick misses right after entry", 0, 5, 0, 1},
        {"six misses half a second apart", 0, 6, 0.5f, 1},   {"six misses a second apart", 0, 6, 1.0f, 0},
        {"ten misses a second apart", 0, 10, 1.0f, 0},       {"five quick misses after quiet time", 10, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new HUD is created for each case, so the count starts from zero.
        enter(kSimpleHog);
        advance(c.quietSeconds);
        miss(c.misses, c.gap);
        EXPECT_EQ(hud_->count("showPunishment"), c.penalties);
    }
}

TEST_F(LayerHogTest, AfterAPenaltyFourMoreMissesCannotTriggerIt) {
    enter(kSimpleHog);
    miss(5);
    ASSERT_EQ(hud_->count("showPunishment"), 1);
    // Outlasts the penalty and the busy time after it, so the next misses are registered as taps.
    advance(5.6f);
    miss(4);
    EXPECT_EQ(hud_->count("showPunishment"), 1);
    // The first of them still holds the time since the penalty.
    miss(1);
    EXPECT_EQ(hud_->count("showPunishment"), 1);
    miss(1);
    EXPECT_EQ(hud_->count("showPunishment"), 2);
}

TEST_F(LayerHogTest, MissesInAnOpenCloseUpAreNeitherPunishedNorFound) {
    addAtlas("desk", {{"letter", 60, 40}});
    enter(std::string(kSimpleHog) + R"(<closeup name="desk" type="2"><batch file="desk"/></closeup>)");
    // With the close-up open, eight quick misses would be more than enough for a penalty in the
    // location itself. The lamp behind it must stay unfound as well.
    layer_->runScript(checkScript("show_closeup(desk)"));
    advance(0.3f);
    miss(8);
    tapOn("lamp");
    EXPECT_EQ(hud_->count("showPunishment"), 0);
    EXPECT_TRUE(object(*layer_, "lamp").active);
    EXPECT_EQ(smokeCount(), 0);
}

TEST_F(LayerHogTest, PlainLocationsNeverPunish) {
    enter(R"(<batch file="room"><sprite frame="lamp" x="100" y="100"/></batch>)");
    miss(12);
    EXPECT_EQ(hud_->count("showPunishment"), 0);
    EXPECT_EQ(smokeCount(), 12);
}

// --- task lists ---

constexpr const char* kThreeItemsTwoSlots = R"(<scene type="hog"/>
    <batch file="room">
        <sprite frame="lamp" x="100" y="100"/>
        <sprite frame="vase" x="400" y="100"/>
        <sprite frame="clock" x="700" y="100"/>
    </batch>
    <hog>
        <item strings="lamp_1" targets="lamp"/>
        <item strings="vase_1" targets="vase"/>
        <item strings="clock_1" targets="clock"/>
    </hog>
    <script name="end">increase_variable(ended)</script>)";

TEST_F(LayerHogTest, EnteringATaskListFillsTheSlots) {
    // Must be set before enter(), which is when the slots are filled.
    maxHogItems = 2;
    enter(kThreeItemsTwoSlots);
    EXPECT_EQ(hud_->meaningfulCalls(),
              (std::vector<std::string>{"hideInventory", "initHogLabels", "setLabel(0,Lamp,0)", "setLabel(1,Vase,0)"}));
    // The value is the number of targets left for an item; -1 marks one still waiting for a slot,
    // here the clock.
    EXPECT_EQ(layer_->hogRemaining, (std::vector<int32_t>{1, 1, -1}));
}

TEST_F(LayerHogTest, AFreedSlotGoesToTheFirstWaitingItem) {
    maxHogItems = 2;
    enter(kThreeItemsTwoSlots);
    hud_->calls.clear();
    tapOn("lamp");
    EXPECT_EQ(hud_->meaningfulCalls(), (std::vector<std::string>{"removeLabel(0)"}));
    EXPECT_EQ(layer_->hogFreedPosition, 0);
    EXPECT_TRUE(layer_->busy);
    EXPECT_EQ(smokeCount(), 0);
    advance(0.7f);
    EXPECT_EQ(hud_->count("changeLabel(0,Clock,0)"), 0);
    advance(0.1f);
    EXPECT_EQ(hud_->count("changeLabel(0,Clock,0)"), 1);
    EXPECT_EQ(layer_->hogRemaining, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(layer_->hogPositions[2], 0);
    // Taps are ignored for 1.5 s after a find.
    advance(0.6f);
    // 0.7 + 0.1 + 0.6 = 1.4 s after the find, so this tap is dropped; the next one, at 1.6 s,
    // counts.
    tapOn("clock");
    EXPECT_TRUE(object(*layer_, "clock").active);
    advance(0.2f);
    tapOn("clock");
    EXPECT_FALSE(object(*layer_, "clock").active);
    // The second removal is the clock's, which had taken over slot 0 from the lamp.
    EXPECT_EQ(hud_->count("removeLabel(0)"), 2);
}

TEST_F(LayerHogTest, TheSceneDumpShowsTheSlotsAndTheTapIntervals) {
    maxHogItems = 2;
    enter(kThreeItemsTwoSlots);
    advance(3);
    miss(1);
    tapOn("lamp");
    advance(0.8f);
    const nlohmann::json scene = HXLayerDump::scene(*layer_);
    EXPECT_EQ(scene.at("hogRemaining"), (nlohmann::json{0, 1, 1}));
    // The finished lamp keeps its old position 0, so it shares that number with the clock. Check
    // hogRemaining to see which item really holds a slot.
    EXPECT_EQ(scene.at("hogPositions"), (nlohmann::json{0, 1, 0}));
    // The miss shifted in the 3 s since entry. Finding the lamp adds no interval and leaves
    // lastTapTime alone.
    EXPECT_EQ(scene.at("tapIntervals"), (nlohmann::json{100, 100, 100, 100, 3}));
    EXPECT_EQ(scene.at("lastTapTime"), kEpoch + 3);
}

TEST_F(LayerHogTest, FindingEveryTargetEndsTheTaskList) {
    maxHogItems = 2;
    enter(kThreeItemsTwoSlots);
    for (const char* name : {"lamp", "vase", "clock"}) {
        tapOn(name);
        // Longer than the 1.5 s during which taps are ignored after a find; a shorter wait would
        // lose the next tap.
        advance(1.6f);
    }
    EXPECT_EQ(layer_->hogRemaining, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(hud_->count("showInventory"), 1);
    EXPECT_EQ(variable("ended"), 1);
    // A freed slot with nothing waiting stays empty.
    EXPECT_EQ(hud_->count("changeLabel(1,Clock,0)"), 0);
}

TEST_F(LayerHogTest, AnItemCountsDownThroughItsStringKeys) {
    enter(R"(<scene type="hog"/>
        <batch file="room">
            <sprite frame="cup" name="cup_a" x="100" y="100"/>
            <sprite frame="cup" name="cup_b" x="400" y="100"/>
            <sprite frame="cup" name="cup_c" x="700" y="100"/>
            <sprite frame="bell" x="700" y="500"/>
        </batch>
        <hog>
            <item strings="cups_1 cups_2 cups_3" targets="cup_a cup_b cup_c"/>
            <item strings="lamp_1" targets="bell" special="true"/>
        </hog>)");
    // The label text is picked by how many targets remain: three left uses the third key, two left
    // the second, one left the first.
    EXPECT_EQ(hud_->count("setLabel(0,Three cups,0)"), 1);
    EXPECT_EQ(hud_->count("setLabel(1,Lamp,1)"), 1);
    tapOn("cup_b");
    advance(0.8f);
    EXPECT_EQ(hud_->count("changeLabel(0,Two cups,0)"), 1);
    EXPECT_EQ(layer_->hogChangedItem, 0);
    advance(0.8f);
    tapOn("cup_a");
    advance(0.8f);
    EXPECT_EQ(hud_->count("changeLabel(0,One cup,0)"), 1);
    // A special item's target is found only once a script makes it active.
    advance(0.8f);
    tapOn("bell");
    EXPECT_TRUE(object(*layer_, "bell").shown);
    object(*layer_, "bell").active = true;
    // A short wait is enough here, since the failed tap on the inactive bell did not start the 1.5
    // s block that a find does.
    advance(0.1f);
    tapOn("bell");
    EXPECT_FALSE(object(*layer_, "bell").shown);
    EXPECT_EQ(hud_->count("removeLabel(1)"), 1);
}

TEST_F(LayerHogTest, TaskListMissesCountTowardsThePenaltyButStillSmoke) {
    enter(kThreeItemsTwoSlots);
    miss(5);
    EXPECT_EQ(hud_->count("showPunishment"), 1);
    // In a simple task the punished tap leaves no smoke; here the fifth miss both triggers the
    // penalty and smokes.
    EXPECT_EQ(smokeCount(), 5);
}

}  // namespace
