#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/runtime/TransitionFade.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/flow/HXLoader.h"
#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "hosts/desktop/DesktopGame.h"
#include "tests/desktop/PlayerTestFixture.h"

namespace hx::desktop::test {
namespace {

// hxplay's game on a data folder that holds nothing but the descriptions a test writes: the launch
// still reaches a location.
class DesktopGameTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        resetGame();
        // Its own save folder: other player tests run in parallel processes.
        options.saveDir = ::testing::TempDir() + "hxplay-desktop-game-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(options.saveDir);
        options.dataDir = options.saveDir + "-data";
        std::filesystem::remove_all(options.dataDir);
        game = std::make_unique<DesktopGame>();
    }

    // A description with nothing in it but its scene type.
    void writeDescription(const std::string& location, const std::string& type) const {
        const std::filesystem::path scenes = std::filesystem::path(options.dataDir) / "Scenes";
        std::filesystem::create_directories(scenes);
        std::ofstream(scenes / (location + ".xml")) << "<scene type=\"" << type << "\"/>\n";
    }
    void TearDown() override {
        player.reset();
        game.reset();
        PlayerTest::TearDown();
        resetGame();
        std::filesystem::remove_all(options.saveDir);
        std::filesystem::remove_all(options.dataDir);
    }
    static void resetGame() {
        TextureCache::resetShared();
        SpriteFrameCache::resetShared();
        HXGameManager::resetShared();
        HXActionManager::resetShared();
        resetDisplayGlobals();
    }

    static const HXLayer* shownLocation() {
        Scene* running = Director::shared().getRunningScene();
        if (auto* fade = dynamic_cast<TransitionFade*>(running)) {
            running = fade->getInScene();
        }
        return running != nullptr ? dynamic_cast<const HXLayer*>(running->getChildByTag(HXLayer::kTag)) : nullptr;
    }

    std::unique_ptr<DesktopGame> game;
};

TEST_F(DesktopGameTest, InstallsTheGameWhileItExists) {
    EXPECT_TRUE(GameStartup::hasLaunch());
    game.reset();
    EXPECT_FALSE(GameStartup::hasLaunch());
}

TEST_F(DesktopGameTest, HeadlessLaunchReachesTheStartLocationOnTheFirstFrame) {
    writeDescription("cellar", "plain");
    options.startLocation = "cellar";
    Player& hxplay = makePlayer();
    EXPECT_EQ(nextScene, "cellar");
    ASSERT_NE(Director::shared().getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<const HXLoader*>(Director::shared().getRunningScene()->getChildren().at(0)), nullptr);
    hxplay.runFrames(1);  // the failed loads of the shared atlases and the font are all delivered
    const HXLayer* location = shownLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->locationName, "cellar");
}

TEST_F(DesktopGameTest, WithoutStartTheTitleSceneIsLoaded) {
    writeDescription("start_scene", "start_scene");
    makePlayer().runFrames(1);
    const HXLayer* location = shownLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->locationName, "start_scene");
}

// No data at all: neither the title nor the location asked for exists, and the first location
// (empty as well) is what the launch reaches, so the window is no dead end.
TEST_F(DesktopGameTest, WithoutDataTheLaunchReachesTheFirstLocation) {
    options.startLocation = "cellar";
    makePlayer().runFrames(1);
    const HXLayer* location = shownLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->locationName, "greenhouse");
}

TEST_F(DesktopGameTest, BackgroundGoesToTheApplicationObject) {
    Player& hxplay = makePlayer();
    hxplay.runFrames(2);
    hxplay.enterBackground();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.saveDir) / "common_state.xml"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.saveDir) / "current_profile.xml"));
    hxplay.enterForeground();
    EXPECT_TRUE(Director::shared().isAnimating());
}

}  // namespace
}  // namespace hx::desktop::test
