/*
 * Exercises the static hooks that look into a live HUD from outside: finding it in a scene,
 * summarising it as JSON, and looking up its nodes by field or item name. Each test starts from a
 * HUD with two inventory items and a full flask, built by the fixture. Lookups that find nothing
 * yield a null pointer, and the tests rely on that for null scenes, empty nodes and unknown names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nodes/ProgressBar.h"
#include "game/hud/HXHUDDriverHooks.h"
#include "game/widgets/HXButton.h"
#include "tests/game/hud/HUDTestFixture.h"

namespace {

class HUDDriverHooksTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        // Set before the HUD is built, because the flask takes its starting charge from here; the
        // dump test expects 100.
        HXGameManager::sharedGameManager()->hintStatus = 100;
        // The list is split at spaces and the trailing one adds no empty item, so this gives "a"
        // at index 0 and "key" at index 1.
        hud = makeHUD("a key ");
    }

    HXHUDLayer* hud = nullptr;
};

TEST_F(HUDDriverHooksTest, FindsTheHudOfAScene) {
    EXPECT_EQ(HXHUDDriverHooks::findHUD(hx::Director::shared().getRunningScene()), hud);
    EXPECT_EQ(HXHUDDriverHooks::findHUD(nullptr), nullptr);
    const hx::RefPtr<hx::Node> empty(hx::Node::create());
    EXPECT_EQ(HXHUDDriverHooks::findHUD(empty.get()), nullptr);
}

TEST_F(HUDDriverHooksTest, DumpShowsStateSelectionAndWindows) {
    hud->selectItemAtPosition(1);
    hud->showScreenText("Look up");
    // Long enough for the screen text to reach full opacity, yet short enough that the busy period
    // of the selection is still running.
    run(0.15f);
    const nlohmann::json dump = HXHUDDriverHooks::dump(*hud);
    EXPECT_EQ(dump.at("busy"), true);  // the selection's busy period
    EXPECT_EQ(dump.at("hudHidden"), false);
    EXPECT_EQ(dump.at("items"), nlohmann::json({"a", "key"}));
    EXPECT_EQ(dump.at("selectedItemName"), "key");
    EXPECT_EQ(dump.at("selectedItemIndex"), 1);
    EXPECT_FLOAT_EQ(dump.at("flask").get<float>(), 100);
    EXPECT_EQ(dump.at("screenText").at("text"), "Look up");
    EXPECT_EQ(dump.at("screenText").at("opacity"), 255);
    EXPECT_EQ(dump.at("profText").at("opacity"), 0);
    EXPECT_EQ(dump.at("sceneHintGlow").at("opacity"), 0);
    EXPECT_EQ(dump.at("punishment"), false);
    for (const char* window : {"menu", "options", "exit", "journal", "rate"}) {
        EXPECT_EQ(dump.at("windows").at(window), false) << window;
    }
    EXPECT_TRUE(dump.at("hogLabels").is_array());
}

TEST_F(HUDDriverHooksTest, NodesByFieldAndItemName) {
    EXPECT_EQ(HXHUDDriverHooks::fieldNode(*hud, "hintButton"), hud->hintButton);
    EXPECT_EQ(HXHUDDriverHooks::fieldNode(*hud, "flaskLevel"), hud->flaskLevel);
    EXPECT_EQ(HXHUDDriverHooks::fieldNode(*hud, "diaryClosed"), hud->diaryClosed);
    EXPECT_EQ(HXHUDDriverHooks::fieldNode(*hud, "resumeButton"), hud->resumeButton);
    EXPECT_EQ(HXHUDDriverHooks::fieldNode(*hud, "noSuchField"), nullptr);
    EXPECT_EQ(HXHUDDriverHooks::itemNode(*hud, "key"), hud->inventory.items[1]);
    EXPECT_EQ(HXHUDDriverHooks::itemNode(*hud, "coin"), nullptr);
}

}  // namespace
