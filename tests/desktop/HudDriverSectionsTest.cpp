#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/HudDriverSections.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "tests/support/GameTestWorld.h"

namespace hx::desktop {
namespace {

// The HUD's driver sections over a running scene with a HUD (no atlases: its sprites are empty).
class HudDriverSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        reset();
        Director::shared().setWinSize({1280, 800});
        computeDisplayGlobals({1280, 800}, "En");
        HudDriverSections::add(dumps, resolvers);
    }

    void TearDown() override {
        reset();
        resetDisplayGlobals();
    }

    static void reset() { testsupport::resetGameSingletons(); }

    static HXHUDLayer* runHud() {
        Scene* scene = Scene::create();
        HXHUDLayer* hud = HXHUDLayer::create();
        scene->addChild(hud, 20);
        Director::shared().runWithScene(scene);
        return hud;
    }

    DumpRegistry dumps;
    NodeResolverRegistry resolvers;
};

TEST_F(HudDriverSectionsTest, NullWithoutAHud) {
    EXPECT_TRUE(dumps.dump().at("hud").is_null());
    EXPECT_EQ(resolvers.find("hud.hintButton").node, nullptr);
    EXPECT_TRUE(resolvers.find("hud.item.key").resolverFound);
}

TEST_F(HudDriverSectionsTest, DumpAndNodesComeFromTheCurrentHud) {
    HXHUDLayer* hud = runHud();
    hud->addItem("key");
    const nlohmann::json dump = dumps.dump().at("hud");
    EXPECT_EQ(dump.at("items"), nlohmann::json({"key"}));
    EXPECT_EQ(dump.at("selectedItemName"), "none");
    EXPECT_EQ(resolvers.find("hud.hintButton").node, hud->hintButton);
    EXPECT_EQ(resolvers.find("hud.item.key").node, hud->inventory.items[0]);
    EXPECT_EQ(resolvers.find("hud.item.coin").node, nullptr);
}

}  // namespace
}  // namespace hx::desktop
