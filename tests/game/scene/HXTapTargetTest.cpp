/*
 * Checks that `HXTapResolver` predicts what a tap will do. A table-driven test enters a small
 * room, asks the resolver for the target at a point and for the nodes passed over there, then
 * makes the real tap and looks for the effect that belongs to the target's kind. The question has
 * to come before the tap, because the tap changes the state the resolver reads. Two further tests
 * follow one resolver while the scene changes: a task object that waits for a slot, and a busy
 * layer or HUD.
 */
#include <string>
#include <vector>

#include "game/scene/HXTapResolver.h"
#include "game/widgets/HXButton.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Kind = HXTapTarget::Kind;

// lamp has a script and ghost, inactive, lies on it; chair is selectable; the close-up "desk"
// holds a letter. In the task variants, cup and bell are objects to find and rug is not.
std::string room(const std::string& type, const std::string& hog = "") {
    // `ghost` shares the position of `lamp` and comes later in the batch, so a tap there meets it
    // first and must fall through to `lamp`. Each script counts in a variable named after its
    // sprite, which lets a test look up the effect by the target's name.
    return R"(<scene type=")" + type + R"("/>
    <batch file="room">
        <sprite frame="lamp" x="100" y="100" active="true"><script>increase_variable(lamp)</script></sprite>
        <sprite frame="ghost" x="100" y="100"><script>increase_variable(ghost)</script></sprite>
        <sprite frame="chair" x="600" y="400" selectable="true"/>
        <sprite frame="cup" x="900" y="500"/>
        <sprite frame="bell" x="1100" y="500"/>
    </batch>
    <closeup name="desk" type="2">
        <batch file="desk"/>
        <sprite frame="letter" x="100" y="100" active="true"><script>increase_variable(letter)</script></sprite>
    </closeup>)" +
           hog;
}

const std::string kPlain = room("plain");
const std::string kSimpleHog = room("simple_hog", R"(<hog goal="goal"><sprites>cup bell</sprites></hog>)");
// `cup` is listed before `bell`; the slot test depends on this order, since with one slot it is
// `bell` that has to wait.
const std::string kTaskList =
    room("hog", R"(<hog><item strings="cup_1" targets="cup"/><item strings="bell_1" targets="bell"/></hog>)");

// One tap and its expected answer. `scene` points at one of the constants above, which outlive the
// tests.
struct TargetCase {
    const char* name;
    const std::string* scene;
    bool openDesk;
    std::string on;  // the object tapped at its position ("close" for the desk's close button, "" for an empty spot)
    Kind expectedKind;
    std::string expectedNode;  // "" for none
    std::vector<std::string> expectedPassedOver;
};

// `cup` appears in a plain room and in a task room at the same position, so only the scene's task
// can make it a target. `chair` under the open close-up gives `closeup` instead of `selectable`.
const TargetCase kCases[] = {
    {"ScriptOfTheSpriteAboveAnInactiveOne", &kPlain, false, "lamp", Kind::script, "lamp", {"ghost"}},
    {"SelectableSprite", &kPlain, false, "chair", Kind::selectable, "chair", {}},
    {"EmptySpot", &kPlain, false, "", Kind::nothing, "", {}},
    {"ObjectToFindIsNoTargetInAPlainLocation", &kPlain, false, "cup", Kind::nothing, "", {}},
    {"CloseButton", &kPlain, true, "close", Kind::closeButton, "", {}},
    {"SpriteOfTheOpenCloseup", &kPlain, true, "letter", Kind::closeupSprite, "letter", {}},
    {"OpenCloseupSwallowsATapOnTheScene", &kPlain, true, "chair", Kind::closeup, "", {}},
    {"SimpleTaskObject", &kSimpleHog, false, "cup", Kind::hiddenObject, "cup", {}},
    {"ListedTaskTarget", &kTaskList, false, "bell", Kind::listedObject, "bell", {}},
};

class TapTargetTest : public LayerInteractionTest, public ::testing::WithParamInterface<TargetCase> {
protected:
    void SetUp() override {
        LayerInteractionTest::SetUp();
        addAtlas("room", {{"lamp", 60, 60}, {"ghost", 60, 60}, {"chair", 80, 80}, {"cup", 40, 40}, {"bell", 40, 40}});
        addAtlas("desk", {{"letter", 60, 40}});
        writeStrings({{"goal", "Find"}, {"cup_1", "Cup"}, {"bell_1", "Bell"}});
    }

    [[nodiscard]] hx::Vec2 pointOn(const std::string& on) const {
        if (on.empty()) {
            // Clear of the objects in `room`: the nearest, `bell`, is 40 units wide and placed at
            // 1100, 500.
            return {1250, 780};
        }
        if (on == "close") {
            const HXButton* button = layer_->closeupButtons.at("desk");
            // A node's position is relative to its parent, so it is converted before it can serve
            // as a tap point.
            return button->getParent()->convertToWorldSpace(button->getPosition());
        }
        return screenPointOf(on);
    }

    // Gives an empty string for a node that has no `HXObject`. The close button and an empty spot
    // therefore look alike by name, and `kind` tells them apart.
    [[nodiscard]] static std::string nameOf(const hx::Node* node) {
        const HXObject* object = HXLayer::objectOf(node);
        return object != nullptr ? object->objectName : std::string();
    }

    // Smoke is the sign of a tap that reached nothing: one puff after an empty spot, none when the
    // open close-up swallows the tap.
    [[nodiscard]] int smokeCount() const { return static_cast<int>(childrenAt(45).size()); }

    // What the tap did, in the terms of the kind of target it reached.
    void expectTheTapDid(const TargetCase& c) {
        switch (c.expectedKind) {
            case Kind::script:
            case Kind::closeupSprite:
                EXPECT_EQ(variable(c.expectedNode), 1);
                break;
            case Kind::selectable:
                EXPECT_EQ(layer_->selectedSprite, c.expectedNode);
                break;
            case Kind::closeButton:
                // Closing takes some time, so the flag is read after half a second of frames.
                advance(0.5f);
                EXPECT_FALSE(layer_->closeupOpen);
                break;
            case Kind::closeup:
                EXPECT_TRUE(layer_->closeupOpen);
                EXPECT_EQ(layer_->selectedSprite, "none");
                EXPECT_EQ(smokeCount(), 0);
                break;
            case Kind::hiddenObject:
            case Kind::listedObject:
                // Finding an object makes it inactive, for both kinds of task.
                EXPECT_FALSE(object(*layer_, c.expectedNode).active);
                break;
            case Kind::nothing:
                EXPECT_EQ(smokeCount(), 1);
                break;
        }
    }
};

TEST_P(TapTargetTest, TheTargetNamedIsTheOneTheTapReaches) {
    const TargetCase& c = GetParam();
    enter(*c.scene);
    if (c.openDesk) {
        layer_->runScript("show_closeup(desk)");
        // The close-up gets 0.3 s of frames before the tap point is worked out from the positions
        // of its nodes.
        advance(0.3f);
    }
    const hx::Vec2 point = pointOn(c.on);
    const HXTapResolver resolver(*layer_);

    const HXTapTarget target = resolver.targetAt(point);
    std::vector<std::string> passedOver;
    for (const hx::Node* node : resolver.passedOverAt(point)) {
        passedOver.push_back(nameOf(node));
    }

    EXPECT_EQ(target.kind, c.expectedKind);
    EXPECT_EQ(nameOf(target.node), c.expectedNode);
    EXPECT_EQ(passedOver, c.expectedPassedOver);
    // Asking changed nothing; the tap itself then does what the answer says.
    EXPECT_EQ(smokeCount(), 0);
    EXPECT_EQ(variable("lamp") + variable("letter"), 0);
    tap(point);
    expectTheTapDid(c);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTargetTest, ::testing::ValuesIn(kCases), hx::test::CaseName());

TEST_F(TapTargetTest, AWaitingTaskObjectCountsOnceItHasASlot) {
    // Set before `enter`, so that the limit already holds when the task list is built.
    maxHogItems = 1;  // bell waits for cup's slot
    enter(kTaskList);
    const HXTapResolver resolver(*layer_);
    const hx::Vec2 bell = screenPointOf("bell");
    // While it waits, `bell` is neither a target nor passed over. Once it has a slot but is busy,
    // it is reported as passed over, so the two states can be told apart.
    EXPECT_EQ(resolver.targetAt(bell).kind, Kind::nothing);
    EXPECT_TRUE(resolver.passedOverAt(bell).empty());

    tapOn("cup");
    advance(1.6f);  // the label changes, the busy time ends
    EXPECT_EQ(resolver.targetAt(bell).kind, Kind::listedObject);
    object(*layer_, "bell").busy = true;
    EXPECT_EQ(resolver.targetAt(bell).kind, Kind::nothing);
    const std::vector<hx::Node*> passed = resolver.passedOverAt(bell);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(nameOf(passed[0]), "bell");
}

// Either the layer or the HUD can make the location busy. The layer's second runs out before the
// HUD is set, so that the last answer comes from the HUD.
TEST_F(TapTargetTest, BusyLocationsIgnoreTaps) {
    enter(kPlain);
    const HXTapResolver resolver(*layer_);
    EXPECT_FALSE(resolver.isBusy());
    layer_->setBusy(1);
    EXPECT_TRUE(resolver.isBusy());
    advance(1.1f);
    hud_->setBusy(1);
    EXPECT_TRUE(resolver.isBusy());
}

}  // namespace
