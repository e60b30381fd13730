#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/backends/render/Renderer.h"
#include "game/widgets/HXObject.h"
#include "hosts/desktop/InspectorOverlay.h"
#include "hosts/desktop/StageQuery.h"
#include "tests/desktop/GameOnPlayerFixture.h"
#include "tests/support/TestNames.h"

namespace hx::desktop::test {
namespace {

using nlohmann::json;

// The demo's first location, entered with the inspector on: the door, the key and the rose in
// the main view, the lens that opens the potting bench, and the hidden arrow to the courtyard
// (inactive until the door is open).
class InspectorTest : public GameOnPlayerTest {
protected:
    void SetUp() override {
        GameOnPlayerTest::SetUp();
        useDemoData();
        options.startLocation = "greenhouse";
        options.inspect = true;
    }

    Player& enterGreenhouse(bool withRenderer = false) {
        Player& p = withRenderer ? makePlayerWithRenderer() : makePlayer();
        p.runFrames(180);  // the loader, the fade in and the opening text's busy time
        return p;
    }

    // The world point of the object's position (its anchor), where a tap finds it first.
    static Vec2 at(const std::string& name) {
        const Node* node = shownLocation()->nodeByName(name);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    json inspected() { return player->dump()["inspector"]; }
};

struct PointerCase {
    const char* name;
    std::string object;  // the pointer is at its position
    std::string expectedReach;
    std::string expectedObject;
};

class InspectorPointerTest : public InspectorTest, public ::testing::WithParamInterface<PointerCase> {};

const PointerCase kPointerCases[] = {
    {"DoorRunsItsScript", "door", "script", "door"},
    {"LensRunsItsScript", "bench_lens", "script", "bench_lens"},
    {"RoseRunsItsScript", "rose", "script", "rose"},
};

TEST_P(InspectorPointerTest, TheTapAtThePointerIsTheGamesOwn) {
    const PointerCase& c = GetParam();
    enterGreenhouse();
    player->inspector().setPointer(at(c.object));
    const json tap = inspected()["tap"];
    EXPECT_EQ(tap["reaches"], c.expectedReach);
    EXPECT_EQ(tap["object"], c.expectedObject);
    if (c.expectedReach == "script") {
        EXPECT_EQ(tap["script"], shownLocation()->objectByName(c.object)->script);
    }
}

INSTANTIATE_TEST_SUITE_P(Greenhouse, InspectorPointerTest, ::testing::ValuesIn(kPointerCases), hx::test::CaseName());

TEST_F(InspectorTest, TheBottomBandIsTheHuds) {
    enterGreenhouse();
    player->inspector().setPointer({640, 10});
    EXPECT_EQ(inspected()["tap"]["reaches"], "hud");
}

TEST_F(InspectorTest, ItListsTheActiveObjectsAndTheHintTheFlaskWouldGive) {
    enterGreenhouse();
    std::vector<std::string> names;
    const json state = inspected();
    for (const json& object : state["objects"]) {
        names.push_back(object["name"]);
    }
    // The close-up's shears and seeds are not on screen; the arrow is inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"bench_lens", "door", "key", "rose"}));
    EXPECT_EQ(state["hint"]["kind"], "mainTarget");
    EXPECT_EQ(state["hint"]["target"], "key");
    EXPECT_EQ(state["hint"]["spendsCharge"], true);
}

TEST_F(InspectorTest, ATapOnTheHiddenArrowIsMarkedAndLogged) {
    Player& p = enterGreenhouse();
    p.tap(at("to_courtyard"));
    const json marks = inspected()["marks"];
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]["text"], "reached only hidden or inactive objects: to_courtyard (inactive, hidden)");
    EXPECT_TRUE(logHas("inspector: the tap at"));
    p.runFrames(InspectorTapMarks::kMarkFrames);
    EXPECT_TRUE(inspected()["marks"].empty());
}

TEST_F(InspectorTest, ADragIsNoTap) {
    Player& p = enterGreenhouse();
    const Vec2 arrow = at("to_courtyard");
    p.touch({TouchEvent::Phase::down, 0, arrow});
    p.touch({TouchEvent::Phase::move, 0, arrow + Vec2(-200, 0)});
    p.touch({TouchEvent::Phase::up, 0, arrow + Vec2(-200, 0)});
    EXPECT_TRUE(inspected()["marks"].empty());
}

// The same play with the inspector off and on ends in the same game.
TEST_F(InspectorTest, TheInspectorOnlyReads) {
    const auto play = [this](bool inspect) {
        options.inspect = inspect;
        Player& p = enterGreenhouse(true);
        p.inspector().setPointer(at("door"));
        p.tap(at("bench_lens"));
        p.runFrames(60);
        p.tap(at("shears"));
        p.runFrames(60);
        json state = p.dump();
        player.reset();
        game.reset();
        resetAll();
        resetGame();
        SavedFileWriter::shared().flush();
        std::filesystem::remove_all(options.saveDir);
        game = std::make_unique<DesktopGame>();
        return json{{"frame", state["frame"]}, {"objects", state["objects"]}, {"game", state["game"]},
                    {"scene", state["scene"]}, {"hud", state["hud"]},         {"render", state["render"]}};
    };
    const json plain = play(false);
    EXPECT_EQ(play(true), plain);
}

TEST_F(InspectorTest, TheFrameHoldsThePanelBesideTheGame) {
    options.renderer = RendererKind::sdl;
    Player& p = enterGreenhouse(true);
    p.inspector().setPointer(at("door"));
    p.runFrames(1);
    const Image frame = Director::shared().getRenderer()->captureFrame();
    ASSERT_EQ(frame.getWidth(), 1280 + static_cast<int>(InspectorOverlay::kPanelWidth));
    ASSERT_EQ(frame.getHeight(), 800);
    const auto pixel = [&frame](int x, int yUp) {
        const std::size_t at = (static_cast<std::size_t>(800 - 1 - yUp) * frame.getWidth() + x) * 4;
        return std::vector<int>{frame.getData()[at], frame.getData()[at + 1], frame.getData()[at + 2]};
    };
    // The panel's field far below its text, and the door's outline, drawn thick as the object reached.
    EXPECT_EQ(pixel(1280 + 200, 5), (std::vector<int>{24, 24, 30}));
    const json door = inspected()["objects"][1];
    ASSERT_EQ(door["name"], "door");
    const float left = door["box"][0][0];
    const float middle = (static_cast<float>(door["box"][0][1]) + static_cast<float>(door["box"][2][1])) / 2;
    EXPECT_EQ(pixel(static_cast<int>(left), static_cast<int>(middle)), (std::vector<int>{255, 215, 60}));
}

TEST_F(InspectorTest, OffTheDumpSaysNull) {
    options.inspect = false;
    enterGreenhouse();
    EXPECT_TRUE(inspected().is_null());
}

}  // namespace
}  // namespace hx::desktop::test
