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
#include "game/flow/HXStartScene.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/TitleDriverSections.h"
#include "tests/support/GameTestWorld.h"

namespace hx::desktop {
namespace {

// The title's `tap-node` names over a running title without data (its sprites are empty).
class TitleDriverSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        reset();
        Director::shared().setWinSize({1280, 800});
        computeDisplayGlobals({1280, 800}, "En");
        TitleDriverSections::add(dumps, resolvers);
    }

    void TearDown() override {
        reset();
        resetDisplayGlobals();
    }

    static void reset() { testsupport::resetGameSingletons(); }

    DumpRegistry dumps;
    NodeResolverRegistry resolvers;
};

TEST_F(TitleDriverSectionsTest, NamesFieldsOfTheRunningTitleOnly) {
    EXPECT_EQ(resolvers.find("title.playButton").node, nullptr);
    EXPECT_TRUE(resolvers.find("title.playButton").resolverFound);

    Scene* scene = HXStartScene::scene();
    Director::shared().runWithScene(scene);
    auto* title = dynamic_cast<HXStartScene*>(scene->getChildByTag(HXLayer::kTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(resolvers.find("title.playButton").node, title->playButton);
    EXPECT_EQ(resolvers.find("title.newGameButton").node, title->newGameButton);
    EXPECT_EQ(resolvers.find("title.yesButton").node, title->yesButton);
    EXPECT_EQ(resolvers.find("title.noButton").node, title->noButton);
    EXPECT_EQ(resolvers.find("title.nothing").node, nullptr);
}

TEST_F(TitleDriverSectionsTest, DumpShowsTheConfirmationWindowOfTheRunningTitle) {
    EXPECT_TRUE(dumps.dump()["title"].is_null());
    Scene* scene = HXStartScene::scene();
    Director::shared().runWithScene(scene);
    auto* title = dynamic_cast<HXStartScene*>(scene->getChildByTag(HXLayer::kTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dumps.dump()["title"], (nlohmann::json{{"confirmationWindowOpen", false}, {"blackScreenOpacity", 0}}));
    title->confirmWindow->setOpacity(255);
    EXPECT_EQ(dumps.dump()["title"]["confirmationWindowOpen"], true);
}

}  // namespace
}  // namespace hx::desktop
