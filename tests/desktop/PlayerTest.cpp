/*
 * Drives a Player directly and checks how launching, frames, input, background changes and state
 * dumps act on the shared engine objects. A test sets the options and installs a game first,
 * because launch() is where the game's hook is called, then makes the player and calls it. Frames
 * advance a virtual clock at 60 a second from epoch 5000, so frame counts and times can be
 * compared exactly or nearly so. The recording game writes the input it receives to `events`,
 * stamped with the frame count on delivery.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/backends/audio/RecordingAudioEngine.h"
#include "engine/backends/render/NullRenderer.h"
#include "engine/base/Random.h"
#include "hosts/desktop/Player.h"
#include "tests/desktop/PlayerTestFixture.h"

namespace hx::desktop::test {
namespace {

using nlohmann::json;

TEST_F(PlayerTest, HeadlessFramesFollowTheVirtualClock) {
    installRecordingGame();
    Player& p = makePlayer();
    EXPECT_EQ(Clock::shared().wallSeconds(), 5000);
    p.runFrames(150);
    EXPECT_EQ(Director::shared().getTotalFrames(), 150u);
    // 150 frames are 2.5 seconds; the wall clock gives whole seconds, so 5002.5 reads as 5002,
    // while the monotonic clock below keeps the fraction.
    EXPECT_EQ(Clock::shared().wallSeconds(), 5002);
    EXPECT_NEAR(Clock::shared().monotonicSeconds(), 2.5, 1e-9);
}

// With no launch hook installed the player supplies a plain Scene itself, so the director has
// something to run and frames are counted.
TEST_F(PlayerTest, WithoutAGameAnEmptySceneRuns) {
    Player& p = makePlayer();
    ASSERT_NE(Director::shared().getRunningScene(), nullptr);
    p.runFrames(2);
    EXPECT_EQ(p.dump()["scene"], (json{{"class", "hx::Scene"}, {"transitioning", false}}));
    EXPECT_EQ(Director::shared().getTotalFrames(), 2u);
}

TEST_F(PlayerTest, TheGameLaunchesWithTheOptions) {
    std::string started;
    options.startLocation = "greenhouse";
    GameStartup::install({.launch = [&started](const PlayerOptions& o) {
        started = o.startLocation;
        Director::shared().runWithScene(Scene::create());
    }});
    makePlayer();
    EXPECT_EQ(started, "greenhouse");
}

// An exception from the launch hook stops at the player: launch() returns normally and the message
// becomes the last log line. No scene was started, so the frame count stays at 0.
TEST_F(PlayerTest, AGameThatFailsToLaunchIsLogged) {
    GameStartup::install({.launch = [](const PlayerOptions&) { throw std::runtime_error("no scene list"); }});
    Player& p = makePlayer();
    EXPECT_EQ(Log::recentLines().back(), "hxplay: the game failed to launch: no scene list");
    p.runFrames(3);  // nothing runs, nothing breaks
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
}

TEST_F(PlayerTest, TheCommandLineSeedOutlivesTheGamesOwnSeeding) {
    options.seed = 42;
    GameStartup::install({.launch = [](const PlayerOptions&) {
        // The game seeds with the clock, which reads 5000 here. The player has to apply seed 42
        // after the launch hook, or this call would win.
        Random::shared().seed(Clock::shared().wallSeconds());
        Director::shared().runWithScene(Scene::create());
    }});
    makePlayer();
    Random expected;
    expected.seed(42);
    // Comparing the first draw also shows that nothing took a number between the player's seeding
    // and this point.
    EXPECT_EQ(Random::shared().lrand48(), expected.lrand48());
}

TEST_F(PlayerTest, ATapIsADownAndAnUpOneFrameApart) {
    installRecordingGame();
    Player& p = makePlayer();
    p.runFrames(3);
    p.tap({10, 20});
    // The down arrives when 3 frames are done and is followed by a frame; the up then arrives at 4
    // and is followed by another, which makes 5 in total.
    EXPECT_EQ(events, (std::vector<std::string>{"began 0 (10,20) frame 3", "ended 0 (10,20) frame 4"}));
    EXPECT_EQ(Director::shared().getTotalFrames(), 5u);
}

TEST_F(PlayerTest, RawTouchesAndTheBackKeyEachRunAFrame) {
    installRecordingGame();
    Player& p = makePlayer();
    // Input is delivered before the frame it causes, so the first event is stamped with frame 0
    // and four inputs end at a total of 4.
    p.touch({TouchEvent::Phase::down, 4, {1, 2}});
    p.touch({TouchEvent::Phase::move, 4, {3, 4}});
    p.touch({TouchEvent::Phase::cancel, 4, {3, 4}});
    p.back();
    EXPECT_EQ(events, (std::vector<std::string>{"began 4 (1,2) frame 0", "moved 4 (3,4) frame 1",
                                                "cancelled 4 (3,4) frame 2", "back"}));
    EXPECT_EQ(Director::shared().getTotalFrames(), 4u);
}

TEST_F(PlayerTest, TheBackgroundStopsTheFrameLoopButNotTheClock) {
    installRecordingGame();
    Player& p = makePlayer();
    p.touch({TouchEvent::Phase::down, 1, {5, 5}});
    p.enterBackground();
    EXPECT_TRUE(p.isInBackground());
    EXPECT_EQ(events.back(), "cancelled 1 (5,5) frame 1");  // a finger down is lost
    // The cast to a reference throws if another audio engine is in place, so it also checks that a
    // headless player uses the recording one.
    EXPECT_TRUE(dynamic_cast<RecordingAudioEngine&>(AudioEngine::shared()).effectsPaused());

    p.runFrames(120);
    EXPECT_EQ(Director::shared().getTotalFrames(), 1u);
    // 1 frame before the background and 120 in it are 121/60, about 2.02 seconds, so the clock
    // reads 5002 although the director still counts a single frame.
    EXPECT_EQ(Clock::shared().wallSeconds(), 5002);

    p.enterForeground();
    EXPECT_FALSE(dynamic_cast<RecordingAudioEngine&>(AudioEngine::shared()).effectsPaused());
    p.runFrames(1);
    // Coming back to the foreground runs no frame of its own; the count goes from 1 to 2 through
    // runFrames(1).
    EXPECT_EQ(Director::shared().getTotalFrames(), 2u);
}

// Installed hooks are called in place of the player's own handling, which is why the foreground
// hook has to restart the director itself. Repeated background or foreground calls do not reach
// the hooks again.
TEST_F(PlayerTest, LifecycleHooksReplaceTheFallbacks) {
    std::vector<std::string> calls;
    GameStartup::install({
        .launch = [this](const PlayerOptions&) { runRecordingScene(); },
        .enterBackground = [&calls] { calls.push_back("background"); },  // forgets to stop the loop
        .enterForeground =
            [&calls] {
                calls.push_back("foreground");
                Director::shared().startAnimation();
            },
        .videoFinished = [&calls] { calls.push_back("video"); },
    });
    Player& p = makePlayer();
    p.enterBackground();
    p.enterBackground();  // already there: ignored
    p.runFrames(5);
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);  // the player stops the loop anyway
    p.enterForeground();
    p.enterForeground();
    p.videoFinished();
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "video"}));
    // The single frame comes from videoFinished(); the 5 asked for in the background and both
    // foreground calls added none.
    EXPECT_EQ(Director::shared().getTotalFrames(), 1u);
}

TEST_F(PlayerTest, TheVideoEndIsPostedThenAFrameRuns) {
    installRecordingGame();
    Player& p = makePlayer();
    // 99 is a value the observer cannot produce here, so the check for 0 fails if the notification
    // is not posted at all.
    uint64_t frameWhenPosted = 99;
    NotificationCenter::shared().addObserver(this, "VideoPlaybackFinished", [&frameWhenPosted](Ref*) {
        frameWhenPosted = Director::shared().getTotalFrames();
    });
    p.videoFinished();
    EXPECT_EQ(frameWhenPosted, 0u);
    EXPECT_EQ(Director::shared().getTotalFrames(), 1u);
}

TEST_F(PlayerTest, TheDumpHasThePlayersKeys) {
    options.language = "de";
    installRecordingGame();
    Player& p = makePlayer();
    HXPlatformHelper::logEvent("Level_x_Start");
    MessageBox::show("Unknown action: wobble", "Action error");
    p.runFrames(60);

    const json dump = p.dump();
    for (const char* key :
         {"time", "frame", "perf", "log", "messageBoxes", "scene", "objects", "globals", "audio", "host"}) {
        EXPECT_TRUE(dump.contains(key)) << key;
    }
    EXPECT_FALSE(dump.contains("render"));  // no renderer
    EXPECT_EQ(dump["frame"], 60);
    // 60 frames at 60 a second give 1.0, compared with a tolerance because the time is a sum of
    // fractions.
    EXPECT_NEAR(dump["time"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(dump["perf"]["frames"], 60);
    // The running scene is a plain Scene, but the dump names the layer inside it.
    EXPECT_EQ(dump["scene"]["class"], "hx::desktop::test::RecordingLayer");
    EXPECT_EQ(dump["messageBoxes"], (json::array({{{"title", "Action error"}, {"text", "Unknown action: wobble"}}})));
    EXPECT_EQ(dump["host"]["calls"].back(), (json{{"method", "logEvent"}, {"args", {"Level_x_Start"}}}));
    EXPECT_EQ(HXPlatformHelper::getPreferredLanguage(), "De");

    p.runFrames(2);
    // dump() changes state: it restarts the perf count, so this second dump reports 2 frames and
    // not 62.
    EXPECT_EQ(p.dump()["perf"]["frames"], 2);  // since the previous dump
}

TEST_F(PlayerTest, TheGamesSectionsWinAndThePlayersGoWithIt) {
    // Added before the player exists, so the player finds the name taken and has to leave this
    // section alone, both when it registers its own and when it is destroyed.
    DumpRegistry::shared().add("objects", [] { return json{{"door", {{"visible", true}}}}; });
    PlayerBackends backends;
    backends.renderer = std::make_unique<NullRenderer>();
    // Built by hand because makePlayer() passes no backends. A renderer is what makes the `render`
    // section appear in the dump.
    player = std::make_unique<Player>(options, std::move(backends));
    player->launch();
    player->runFrames(1);
    const json dump = player->dump();
    EXPECT_EQ(dump["objects"], (json{{"door", {{"visible", true}}}}));
    EXPECT_EQ(dump["render"], (json{{"drawCalls", 0}, {"quads", 0}}));

    // Destroying the player must undo its global registrations: its own dump sections, the
    // platform host and the director's renderer. Anything left would refer to an object that is
    // gone.
    player.reset();
    EXPECT_FALSE(DumpRegistry::shared().has("perf"));
    EXPECT_FALSE(DumpRegistry::shared().has("host"));
    EXPECT_TRUE(DumpRegistry::shared().has("objects"));
    EXPECT_EQ(HXPlatformHelper::host(), nullptr);
    EXPECT_EQ(Director::shared().getRenderer(), nullptr);
}

}  // namespace
}  // namespace hx::desktop::test
