#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/HXLoader.h"
#include "tests/desktop/GameOnPlayerFixture.h"

namespace hx::desktop::test {
namespace {

// hxplay's game on a data folder that holds nothing but the descriptions a test writes: the launch
// still reaches a location.
class DesktopGameTest : public GameOnPlayerTest {
protected:
    void SetUp() override {
        GameOnPlayerTest::SetUp();
        options.dataDir = options.saveDir + "-data";
        std::filesystem::remove_all(options.dataDir);
    }
    void TearDown() override {
        GameOnPlayerTest::TearDown();
        std::filesystem::remove_all(options.dataDir);
    }

    // A description with nothing in it but its scene type.
    void writeDescription(const std::string& location, const std::string& type) const {
        const std::filesystem::path scenes = std::filesystem::path(options.dataDir) / "Scenes";
        std::filesystem::create_directories(scenes);
        std::ofstream(scenes / (location + ".xml")) << "<scene type=\"" << type << "\"/>\n";
    }
};

TEST_F(DesktopGameTest, InstallsTheGameWhileItExists) {
    EXPECT_TRUE(GameStartup::hasLaunch());
    game.reset();
    EXPECT_FALSE(GameStartup::hasLaunch());
}

TEST_F(DesktopGameTest, HeadlessLaunchReachesTheStartLocationOnTheThirdFrame) {
    writeDescription("cellar", "plain");
    options.startLocation = "cellar";
    Player& hxplay = makePlayer();
    EXPECT_EQ(nextScene, "cellar");
    ASSERT_NE(Director::shared().getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<const HXLoader*>(Director::shared().getRunningScene()->getChildren().at(0)), nullptr);
    // The failed loads of the shared atlases and the font are all delivered on the first frame;
    // the location is built on the second and faded to on the third.
    hxplay.runFrames(3);
    const HXLayer* location = shownLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->locationName, "cellar");
}

TEST_F(DesktopGameTest, WithoutStartTheTitleSceneIsLoaded) {
    writeDescription("start_scene", "start_scene");
    makePlayer().runFrames(3);
    const HXLayer* location = shownLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->locationName, "start_scene");
}

// No data at all: neither the title nor the location asked for exists, and the first location
// (empty as well) is what the launch reaches, so the window is no dead end.
TEST_F(DesktopGameTest, WithoutDataTheLaunchReachesTheFirstLocation) {
    options.startLocation = "cellar";
    makePlayer().runFrames(3);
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
