/*
 * Checks that the HUD's dump section and node names follow whatever HUD is on the running scene.
 * The sections are registered before any HUD exists, so each dump or lookup has to find the
 * current one when it is called.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/widgets/HXButton.h"
#include "hosts/desktop/HudDriverSections.h"
#include "tests/desktop/DriverSectionsFixture.h"

namespace hx::desktop {
namespace {

// The HUD's driver sections over a running scene with a HUD (no atlases: its sprites are empty).
class HudDriverSectionsTest : public DriverSectionsTest {
protected:
    void SetUp() override {
        // The base gives fresh singletons and the screen size, so no HUD of an earlier test is
        // left to be found.
        DriverSectionsTest::SetUp();
        HudDriverSections::add(dumps, resolvers);
    }

    static HXHUDLayer* runHud() {
        Scene* scene = Scene::create();
        HXHUDLayer* hud = HXHUDLayer::create();
        scene->addChild(hud, 20);
        Director::shared().runWithScene(scene);
        return hud;
    }
};

TEST_F(HudDriverSectionsTest, NullWithoutAHud) {
    EXPECT_TRUE(dumps.dump().at("hud").is_null());
    EXPECT_EQ(resolvers.find("hud.hintButton").node, nullptr);
    // The name is still claimed by the HUD's resolver without a HUD, which sets a missing node
    // apart from an unknown prefix.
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
    // An item that is not in the inventory gives null, even with a HUD running.
    EXPECT_EQ(resolvers.find("hud.item.coin").node, nullptr);
}

}  // namespace
}  // namespace hx::desktop
