/*
 * Checks the `title.` names and the "title" dump section that TitleDriverSections::add() puts into
 * the fixture's registries. Both are asked before any title runs and again after the Director has
 * been given the start scene. The sections are added in SetUp(), before that scene exists, so the
 * answers must come from the scene running at the time of the question.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "game/app/HXGlobals.h"
#include "game/flow/HXStartScene.h"
#include "game/widgets/HXButton.h"
#include "hosts/desktop/TitleDriverSections.h"
#include "tests/desktop/DriverSectionsFixture.h"

namespace hx::desktop {
namespace {

// The title's `tap-node` names over a running title without data (its sprites are empty).
class TitleDriverSectionsTest : public DriverSectionsTest {
protected:
    void SetUp() override {
        DriverSectionsTest::SetUp();
        TitleDriverSections::add(dumps, resolvers);
    }
};

TEST_F(TitleDriverSectionsTest, NamesFieldsOfTheRunningTitleOnly) {
    EXPECT_EQ(resolvers.find("title.playButton").node, nullptr);
    // The prefix is known even while no title runs, so a caller can tell a missing node from a
    // missing resolver.
    EXPECT_TRUE(resolvers.find("title.playButton").resolverFound);

    Scene* scene = HXStartScene::scene();
    Director::shared().runWithScene(scene);
    // scene() returns a scene that holds the title as a tagged child. A failed lookup or cast
    // gives null, which the assertion stops before the fields are read.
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
    // The window's opacity decides whether it counts as open; no button has to be pressed.
    title->confirmWindow->setOpacity(255);
    EXPECT_EQ(dumps.dump()["title"]["confirmationWindowOpen"], true);
}

}  // namespace
}  // namespace hx::desktop
