/*
 * Tests the application object through launch, loading, going to background, returning and
 * destruction. Each test drives the object directly, advances frames by hand, then reads the
 * results from shared singletons, globals such as nextScene and texturesLoaded, the recorded host
 * calls and the save folder. Texture loads stay pending until a test completes them, which lets a
 * test stop on the loading screen or go on to a location. Anything that steers a launch, such as
 * the first location, has to be set before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/nodes/Scene.h"
#include "game/app/HXAppDelegate.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/flow/HXLoader.h"
#include "game/scene/HXLayer.h"
#include "tests/game/flow/LoaderTestFixture.h"
#include "tests/support/SavedFiles.h"

namespace {

using Call = HXRecordingPlatformHost::Call;

// The application object on a host that records its calls, with a title scene and one location.
class HXAppDelegateTest : public LoaderTest {
protected:
    void SetUp() override {
        // The base fixture comes first, then the host, and the application object last, so that a
        // launch finds the scene files, the atlases and the host in place.
        LoaderTest::SetUp();
        HXPlatformHelper::setHost(&host_);
        // The batch entry names the atlas a scene needs: "title" here ends up in texturesLoaded as
        // Textures/hd/title-hd.
        writeScene("start_scene", "<scene type=\"start_scene\"/><track name=\"title_theme\"/><batch file=\"title\"/>");
        writeAtlas("title", {{"title_frame.png", 8, 8}});
        writeScene("hall", "<scene type=\"plain\"/><track name=\"hall_theme\"/><batch file=\"hall\"/>");
        writeAtlas("hall", {{"hall_frame.png", 8, 8}});
        app_ = std::make_unique<HXAppDelegate>();
    }

    void TearDown() override {
        // The application goes while the host and the base fixture still stand. Then the helper
        // drops its pointer, because host_ is a member of this fixture and dies with it.
        app_.reset();
        HXPlatformHelper::setHost(nullptr);
        LoaderTest::TearDown();
    }

    // Launches and runs until the first location is on screen.
    void launchAndLoad() {
        // The launch only queues the texture loads. They must be completed before time runs, or
        // the loader would have nothing to move on with.
        app_->applicationDidFinishLaunching();
        completeTextureLoads();
        runSeconds(1.2f);
    }

    // Gives null both when no scene is running and when the running scene has no child with that
    // tag. The loading screen has no child tagged HXLayer::kTag, so null for that tag also means
    // no location is shown yet.
    static hx::Node* runningChild(int tag) {
        hx::Scene* running = hx::Director::shared().getRunningScene();
        return running != nullptr ? running->getChildByTag(tag) : nullptr;
    }

    [[nodiscard]] std::string savedFile(const std::string& name) const {
        return hx::testsupport::readSavedFile(root() / "save" / name);
    }

    void writeSaved(const std::string& name, const std::string& contents) const {
        hx::testsupport::writeSavedFile(root() / "save" / name, contents);
    }

    // Declared before app_, so it would outlive app_ even without the explicit reset. Its answer
    // "ru" becomes the language suffix "Ru".
    HXRecordingPlatformHost host_{"ru"};
    std::unique_ptr<HXAppDelegate> app_;
};

TEST_F(HXAppDelegateTest, LaunchAsksTheHostForMarketingLanguageAndTheStartAdvert) {
    EXPECT_TRUE(app_->applicationDidFinishLaunching());
    const std::vector<Call> expected = {
        {"initMarketingModules", {}}, {"getPreferredLanguage", {}}, {"showInterstitial", {"Game Start"}}};
    // The recorder keeps a deque, copied here to compare with the vector. The whole sequence must
    // match, so an additional call or a changed order fails too.
    EXPECT_EQ(std::vector<Call>(host_.calls().begin(), host_.calls().end()), expected);
}

TEST_F(HXAppDelegateTest, LaunchRunsTheLoaderForTheTitleSceneAndStartsItAtOnce) {
    app_->applicationDidFinishLaunching();
    hx::Director& director = hx::Director::shared();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(director.getProjection(), hx::Director::Projection::TwoD);
    // The launch itself put the name here; the test has not touched nextScene.
    EXPECT_EQ(nextScene, "start_scene");
    ASSERT_NE(director.getRunningScene(), nullptr);
    ASSERT_EQ(director.getRunningScene()->getChildrenCount(), 1u);
    const auto* loader = dynamic_cast<const HXLoader*>(director.getRunningScene()->getChildren()[0]);
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->layerDestroyedSeen);                           // the launch's own "LayerDestroyed"
    // No load has been completed at this point, so the count is everything the launch queued: 1 +
    // 2 + 1 + 1 = 5.
    EXPECT_EQ(hx::TextureCache::shared().pendingAsyncRequests(), 5u);  // the splash, two atlases, the font, the title's
}

TEST_F(HXAppDelegateTest, TheTitleSceneFollowsWithItsAtlasLoaded) {
    launchAndLoad();
    const auto* layer = dynamic_cast<const HXLayer*>(runningChild(HXLayer::kTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->locationName, "start_scene");
    EXPECT_EQ(texturesLoaded, std::vector<std::string>{"Textures/hd/title-hd"});
}

TEST_F(HXAppDelegateTest, FirstLocationCanBeAnotherThanTheTitle) {
    // Must precede the launch, which starts the loader for the first location at once.
    app_->setFirstLocation("hall");
    launchAndLoad();
    const auto* layer = dynamic_cast<const HXLayer*>(runningChild(HXLayer::kTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->locationName, "hall");
    EXPECT_EQ(texturesLoaded, std::vector<std::string>{"Textures/hd/hall-hd"});
}

TEST_F(HXAppDelegateTest, LeavingTheTitleSwapsItsAtlasForTheNextLocationsOnceItIsDestroyed) {
    launchAndLoad();
    // HXLoader::scene() takes no argument; the global tells the loader where to go, so it is set
    // before the loader scene is made.
    nextScene = "hall";
    hx::Director::shared().replaceSceneWithFade(1, HXLoader::scene());
    runSeconds(0.5f);  // the title is still on stage, its atlas in memory
    EXPECT_EQ(texturesLoaded, std::vector<std::string>{"Textures/hd/title-hd"});
    EXPECT_TRUE(isCached("Textures/hd/title-hd.png"));
    // 0.5 + 0.6 = 1.1 seconds, just past the 1 second fade. Completing the loads before this point
    // would not bring in the hall atlas, since the swap waits for the title layer to go.
    runSeconds(0.6f);  // the fade ends, the title layer is destroyed and posts "LayerDestroyed"
    completeTextureLoads();
    EXPECT_FALSE(isCached("Textures/hd/title-hd.png"));
    // The list holds what is loaded now, not a history: the title's entry is gone, not followed by
    // the hall's.
    EXPECT_EQ(texturesLoaded, std::vector<std::string>{"Textures/hd/hall-hd"});
    runSeconds(1.2f);
    const auto* layer = dynamic_cast<const HXLayer*>(runningChild(HXLayer::kTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->locationName, "hall");
    EXPECT_EQ(HXGameManager::sharedGameManager()->getCurrentTrack(), "hall_theme");
}

TEST_F(HXAppDelegateTest, LaunchGlobalsFollowTheWindowAndTheHostLanguage) {
    const struct {
        hx::Size window;
        const char* suffix;
        float spriteScale;
        int slots;
    } cases[] = {{{480, 320}, "sd", 2, 3}, {{1136, 640}, "hd", 1, 6}, {{1280, 800}, "hd", 1, 12}};
    for (const auto& c : cases) {
        // initCommonVariables takes no size, so each case reaches it through the director's window
        // size.
        hx::Director::shared().setWinSize(c.window);
        initCommonVariables();
        EXPECT_EQ(screenSize, c.window);
        EXPECT_EQ(textureSuffix, c.suffix);
        EXPECT_EQ(spriteScale, c.spriteScale);
        EXPECT_EQ(maxHogItems, c.slots);
    }
    // The host gives the same language for each window, so one check after the loop is enough.
    EXPECT_EQ(languageSuffix, "Ru");
    EXPECT_EQ(interfaceFontName, "Fonts/europe.fnt");
    EXPECT_EQ(interfaceFontPngName, "Fonts/europe.png");
}

TEST_F(HXAppDelegateTest, InitSeedsTheRandomGeneratorWithTheClockSeconds) {
    // A virtual clock fixes the seed at a known value. The first number drawn after the init must
    // equal the first after seeding with 1234567 by hand, so the init may not draw a number of its
    // own after seeding.
    hx::Clock::shared().makeVirtual(1234567);
    initCommonVariables();
    const int64_t first = hx::Random::shared().lrand48();
    hx::Random::shared().seed(1234567);
    EXPECT_EQ(first, hx::Random::shared().lrand48());
}

TEST_F(HXAppDelegateTest, InitLoadsTheCommonStateAndClearsMusicChanged) {
    writeSaved("common_state.xml", "<music_volume value=\"0.25\"/>\n<current_profile_name value=\"anna\"/>\n");
    // Raised beforehand, so that the false below proves the init cleared it.
    HXGameManager::sharedGameManager()->musicChanged = true;
    initCommonVariables();
    EXPECT_FLOAT_EQ(HXGameManager::sharedGameManager()->getMusicVolume(), 0.25f);
    EXPECT_EQ(HXGameManager::sharedGameManager()->currentProfileName, "anna");
    EXPECT_FALSE(HXGameManager::sharedGameManager()->musicChanged);
}

// --- background and foreground ---

TEST_F(HXAppDelegateTest, BackgroundOnTheLoadingScreenStillWritesTheCommonStateAndProfile) {
    app_->applicationDidFinishLaunching();
    // With the texture loads left pending, the loader is still on screen and there is no location
    // to save.
    ASSERT_EQ(runningChild(HXLayer::kTag), nullptr);
    int menus = 0;
    hx::NotificationCenter::shared().addObserver(this, "ShowMenu", [&menus](hx::Ref*) { ++menus; });
    // Gives the audio engine music to pause.
    HXGameManager::sharedGameManager()->playTrack("title_theme");

    app_->applicationDidEnterBackground();
    EXPECT_FALSE(hx::Director::shared().isAnimating());
    EXPECT_TRUE(hx::AudioEngine::shared().snapshot().music.paused);
    EXPECT_EQ(menus, 1);
    EXPECT_NE(savedFile("common_state.xml").find("music_volume"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(root() / "save" / "current_profile.xml"));
    // The profile is written all the same, only without a scene element.
    EXPECT_EQ(savedFile("current_profile.xml").find("<scene"), std::string::npos);
    // The observer holds a reference to the local counter, so it has to be removed before the test
    // returns. The checks after its registration are EXPECTs, which do not return early.
    hx::NotificationCenter::shared().removeAllObservers(this);
}

TEST_F(HXAppDelegateTest, BackgroundOnALocationSavesItAndTheInventory) {
    app_->setFirstLocation("hall");
    launchAndLoad();
    ASSERT_NE(runningChild(HXLayer::kTag), nullptr);
    app_->applicationDidEnterBackground();
    const std::string profile = savedFile("current_profile.xml");
    EXPECT_NE(profile.find("name=\"hall\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("<inventory"), std::string::npos) << profile;
}

// The system may end the process any time after the pause call returns: by then both files are on
// the disk, read here with no wait for the writer, as a process killed at this moment leaves them.
TEST_F(HXAppDelegateTest, BackgroundReturnsWithBothSavesOnTheDisk) {
    app_->setFirstLocation("hall");
    launchAndLoad();
    HXGameManager* manager = HXGameManager::sharedGameManager();
    // Both values are set just before the pause call, so finding them on disk shows that this call
    // wrote them.
    manager->setVariable("door", "open");
    manager->timesStartSceneVisited = 42;
    app_->applicationDidEnterBackground();
    const auto onDisk = [this](const std::string& name) {
        // A missing file becomes an empty string, in which find gives npos, so the checks below
        // fail instead of reading an empty optional.
        const std::optional<std::vector<uint8_t>> bytes =
            hx::FileUtils::shared().readFile((root() / "save" / name).string());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };
    EXPECT_NE(onDisk("current_profile.xml").find("<variable name=\"door\" value=\"open\""), std::string::npos);
    EXPECT_NE(onDisk("common_state.xml").find("<times_start_scene_visited value=\"42\""), std::string::npos);
}

TEST_F(HXAppDelegateTest, BackgroundDuringTheFadeFromALocationToTheLoaderSavesTheLocation) {
    app_->setFirstLocation("hall");
    launchAndLoad();
    nextScene = "start_scene";
    hx::Director::shared().replaceSceneWithFade(1, HXLoader::scene());
    // 0.2 seconds into a 1 second fade both scenes are on stage. The saved name must be that of
    // the hall being left, not of nextScene.
    runSeconds(0.2f);
    ASSERT_TRUE(hx::Director::shared().isTransitioning());
    app_->applicationDidEnterBackground();
    EXPECT_NE(savedFile("current_profile.xml").find("name=\"hall\""), std::string::npos);
}

TEST_F(HXAppDelegateTest, BackgroundOnTheTitleSavesNoLocationButTheInventory) {
    launchAndLoad();
    // The title does have a layer here, unlike the loading screen, so the missing name below comes
    // from the title not being saved as a location.
    ASSERT_NE(runningChild(HXLayer::kTag), nullptr);
    app_->applicationDidEnterBackground();
    const std::string profile = savedFile("current_profile.xml");
    EXPECT_EQ(profile.find("name=\"start_scene\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("<inventory"), std::string::npos) << profile;
}

TEST_F(HXAppDelegateTest, ForegroundResumesTheFrameLoopAndTheAudio) {
    app_->applicationDidFinishLaunching();
    HXGameManager::sharedGameManager()->playTrack("title_theme");
    app_->applicationDidEnterBackground();
    // Foreground undoes the two things background did: the stopped frame loop and the paused
    // music.
    app_->applicationWillEnterForeground();
    EXPECT_TRUE(hx::Director::shared().isAnimating());
    EXPECT_FALSE(hx::AudioEngine::shared().snapshot().music.paused);
}

TEST_F(HXAppDelegateTest, DestroyingTheApplicationShutsTheAudioDown) {
    HXGameManager::sharedGameManager()->playTrack("title_theme");
    // Runs the destructor early. The reset in TearDown then finds an empty pointer and does
    // nothing.
    app_.reset();
    EXPECT_FALSE(hx::AudioEngine::shared().snapshot().music.playing);
    EXPECT_TRUE(hx::AudioEngine::shared().snapshot().music.file.empty());
}

}  // namespace
