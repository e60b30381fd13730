/*
 * Tests random play from the bottom up: the script command, the seeded random source, the gestures
 * made from it, the wrapper that notices videos, and whole runs on a player. A gesture is a list
 * of steps, and the maker picks it from the stage it is given, meaning the targets, the boxes to
 * keep out of and whether a video plays. Runs must repeat exactly for one seed, so the tests
 * compare sequences and records between runs. They also check that play leaves no finger down and
 * the game in the foreground.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "hosts/desktop/Monkey.h"
#include "hosts/desktop/MonkeyGestureMaker.h"
#include "hosts/desktop/MonkeyVideoWatch.h"
#include "hosts/desktop/ScriptParser.h"
#include "hosts/desktop/ScriptRunner.h"
#include "tests/desktop/PlayerTestFixture.h"

namespace hx::desktop::test {
namespace {

using nlohmann::json;

TEST(MonkeyCommandTest, ReadsASeedAndAFrameCount) {
    const ScriptLineResult line = ScriptParser::parseLine("monkey 42 3000", 1);
    ASSERT_TRUE(line.command);
    EXPECT_EQ(line.command->kind, ScriptCommand::Kind::monkey);
    EXPECT_EQ(line.command->seed, 42u);
    EXPECT_EQ(line.command->frames, 3000);
}

// The texts cover missing and extra arguments, negative and non-numeric values and a fraction. The
// last one is well formed and is refused for the size of its frame count.
TEST(MonkeyCommandTest, RejectsWhatItCannotPlay) {
    for (const char* text : {"monkey", "monkey 1", "monkey 1 2 3", "monkey -1 10", "monkey 1 -10", "monkey x 10",
                             "monkey 1 1.5", "monkey 1 5184001"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ScriptParser::parseLine(text, 3).error);
    }
}

TEST(MonkeyRandomTest, OneSeedDrawsOneSequence) {
    MonkeyRandom first(9);
    MonkeyRandom second(9);
    MonkeyRandom other(10);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int drawn = first.between(0, 1000);
        EXPECT_EQ(drawn, second.between(0, 1000));
        // Once a difference is found, the short circuit stops drawing from the third source. That
        // does no harm, as only the first two have to stay in step.
        differs = differs || drawn != other.between(0, 1000);
    }
    EXPECT_TRUE(differs);
}

// Whole numbers include both ends of their range, while real numbers leave out the upper end.
TEST(MonkeyRandomTest, StaysInsideItsRanges) {
    MonkeyRandom random(3);
    // An index with weight 0 must not be drawn, so 500 draws may give only 1 and 3, and have to
    // give both.
    const std::array<int, 4> weights{0, 3, 0, 1};
    std::set<std::size_t> picked;
    for (int i = 0; i < 500; ++i) {
        const int whole = random.between(-2, 2);
        EXPECT_GE(whole, -2);
        EXPECT_LE(whole, 2);
        const float real = random.between(1.0f, 2.0f);
        EXPECT_GE(real, 1.0f);
        EXPECT_LT(real, 2.0f);
        picked.insert(random.weighted(weights));
    }
    EXPECT_EQ(picked, (std::set<std::size_t>{1, 3}));
    EXPECT_EQ(random.between(5, 5), 5);
    // With no weight to choose by, the pick falls back to index 0.
    EXPECT_EQ(random.weighted(std::array<int, 2>{0, 0}), 0u);
}

// Many gestures made for one stage, with the count of each kind.
class MonkeyGestureMakerTest : public ::testing::Test {
protected:
    // The stage is read again for each gesture, so a test can change it between calls. The counts
    // in kinds add up over the calls of one test.
    std::vector<MonkeyGesture> make(int count) {
        std::vector<MonkeyGesture> gestures;
        for (int i = 0; i < count; ++i) {
            gestures.push_back(maker.next(stage));
            ++kinds[gestures.back().kind];
        }
        return gestures;
    }

    // A bare stage: no targets, no boxes to keep out of and no video. Tests fill in what they
    // need.
    MonkeyStage stage{{1280, 800}, {}, {}, false};
    // Has to stand before maker, which is built from it: members are initialised in the order of
    // their declaration.
    MonkeyRandom random{5};
    MonkeyGestureMaker maker{random};
    std::map<MonkeyGestureKind, int> kinds;
};

TEST_F(MonkeyGestureMakerTest, EveryGestureLiftsItsFingersAndComesBackToTheForeground) {
    for (const MonkeyGesture& gesture : make(400)) {
        // Follows the fingers through one gesture: a down must add a new id, and an up or a cancel
        // must take away one that is there. A finger lifted twice or pressed twice fails at once.
        std::set<int> down;
        bool away = false;
        for (const MonkeyStep& step : gesture.steps) {
            if (step.kind == MonkeyStep::Kind::touch) {
                EXPECT_FALSE(away) << "a touch in the background";
                if (step.touch.phase == TouchEvent::Phase::down) {
                    EXPECT_TRUE(down.insert(step.touch.id).second);
                } else if (step.touch.phase != TouchEvent::Phase::move) {
                    EXPECT_EQ(down.erase(step.touch.id), 1u);
                }
            }
            // Stays true from a background step until a foreground step. For background, some
            // other step, foreground it reads true, true, false.
            away = step.kind == MonkeyStep::Kind::background || (away && step.kind != MonkeyStep::Kind::foreground);
        }
        EXPECT_TRUE(down.empty());
        EXPECT_FALSE(away);
        // A gesture has to use up frames, since a run is measured in them.
        EXPECT_GT(gesture.framesRun(), 0);
    }
    // Without targets or a video: every other kind comes up.
    EXPECT_EQ(kinds.size(), kMonkeyGestureKinds - 2);
    EXPECT_FALSE(kinds.contains(MonkeyGestureKind::aimedTap));
    EXPECT_FALSE(kinds.contains(MonkeyGestureKind::videoFinished));
}

// The two boxes do not overlap, so a hit that is not on the door is on the item. Both must be hit,
// or one target could be passed over unnoticed.
TEST_F(MonkeyGestureMakerTest, AimedTapsLandOnTheirTargets) {
    const Rect door{100, 300, 40, 80};
    const Rect item{600, 20, 50, 50};
    stage.targets = {{MonkeyTarget::Kind::object, door}, {MonkeyTarget::Kind::item, item}};
    std::map<bool, int> hits;  // on the door or not
    for (const MonkeyGesture& gesture : make(400)) {
        if (gesture.kind != MonkeyGestureKind::aimedTap) {
            continue;
        }
        // An aimed tap opens with its touch, so the first step holds the point.
        const Vec2 point = gesture.steps.front().touch.point;
        EXPECT_TRUE(door.containsPoint(point) || item.containsPoint(point));
        ++hits[door.containsPoint(point)];
    }
    EXPECT_GT(hits[true], 0);
    EXPECT_GT(hits[false], 0);
}

TEST_F(MonkeyGestureMakerTest, AnItemTappedIsMostlyUsedOnAnObjectNext) {
    const Rect door{100, 300, 40, 80};
    const Rect item{600, 20, 50, 50};
    stage.targets = {{MonkeyTarget::Kind::object, door}, {MonkeyTarget::Kind::item, item}};
    const auto tapsOn = [](const MonkeyGesture& gesture, const Rect& box) {
        return gesture.kind == MonkeyGestureKind::aimedTap && box.containsPoint(gesture.steps.front().touch.point);
    };
    const std::vector<MonkeyGesture> gestures = make(2000);
    int itemTaps = 0;
    int usedOnTheDoor = 0;
    // The last gesture has no follower and is left out; writing the bound as i + 1 also keeps an
    // empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < gestures.size(); ++i) {
        if (tapsOn(gestures[i], item)) {
            ++itemTaps;
            usedOnTheDoor += tapsOn(gestures[i + 1], door) ? 1 : 0;
        }
    }
    // Too few taps on the item would make the share below a matter of luck.
    ASSERT_GT(itemTaps, 20);
    // Seven in ten on purpose, and some more by the usual chances.
    EXPECT_GT(usedOnTheDoor * 10, itemTaps * 6);
}

// The forbidden box spans the whole width of the stage and is also the only target, so aimed taps
// are drawn straight to it. Moves are checked as well as the points where fingers go down and up.
TEST_F(MonkeyGestureMakerTest, NoTouchEndsWhereItWouldEndTheGame) {
    const Rect exitYes{0, 200, 1280, 100};
    stage.keepOut = {exitYes};
    stage.targets = {{MonkeyTarget::Kind::control, exitYes}};
    for (const MonkeyGesture& gesture : make(400)) {
        for (const MonkeyStep& step : gesture.steps) {
            EXPECT_FALSE(step.kind == MonkeyStep::Kind::touch && exitYes.containsPoint(step.touch.point));
        }
    }
}

TEST_F(MonkeyGestureMakerTest, AVideoIsReportedFinishedOnlyWhileOnePlays) {
    make(200);
    // Asked with contains(), because kinds[...] would insert the key with a count of 0.
    EXPECT_FALSE(kinds.contains(MonkeyGestureKind::videoFinished));
    stage.videoPlaying = true;
    make(50);
    EXPECT_GT(kinds[MonkeyGestureKind::videoFinished], 0);
}

TEST(MonkeyVideoWatchTest, PassesCallsOnAndNoticesAVideo) {
    HXRecordingPlatformHost host;
    HXPlatformHelper::setHost(&host);
    {
        // The watch puts itself in as host when built and restores the former one when destroyed,
        // hence the block around it.
        MonkeyVideoWatch watch;
        EXPECT_EQ(HXPlatformHelper::host(), &watch);
        HXPlatformHelper::host()->logEvent("Start");
        EXPECT_FALSE(watch.isVideoPlaying());
        HXPlatformHelper::host()->playVideo("Videos/fountain.mp4");
        EXPECT_TRUE(watch.isVideoPlaying());
        watch.videoFinished();
        EXPECT_FALSE(watch.isVideoPlaying());
    }
    EXPECT_EQ(HXPlatformHelper::host(), &host);
    // The event and the video reached the wrapped host; the report that the video finished did not
    // become a call to it.
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[1], (HXRecordingPlatformHost::Call{"playVideo", {"Videos/fountain.mp4"}}));
    // The recording host is a local of this test, so the helper must not keep its address.
    HXPlatformHelper::setHost(nullptr);
}

class MonkeyPlayTest : public PlayerTest {
protected:
    // The game has to be installed before the player that launches it is made.
    void SetUp() override {
        PlayerTest::SetUp();
        installRecordingGame();
        makePlayer();
    }

    // Each run builds a fresh monkey from the seed on the same player. Clearing first leaves only
    // this run's touches in events.
    MonkeyRecord play(uint64_t seed, int64_t frames) {
        events.clear();
        return Monkey(*player, seed).play(frames);
    }
};

TEST_F(MonkeyPlayTest, PlaysExactlyItsFramesAndLeavesNoFingerDown) {
    const uint64_t before = Director::shared().getTotalFrames();
    const MonkeyRecord record = play(4, 900);
    EXPECT_EQ(record.frames, 900);
    EXPECT_FALSE(record.gameEnded);
    EXPECT_FALSE(player->isInBackground());
    // Frames in the background pass on the clock without a frame of the engine.
    EXPECT_LE(Director::shared().getTotalFrames() - before, 900u);
    int64_t gestures = 0;
    for (const int64_t count : record.gestures) {
        gestures += count;
    }
    EXPECT_GT(gestures, 5);
    std::map<std::string, int> phases;
    for (const std::string& event : events) {
        // An event's first word is its phase, so the text up to the first space is counted.
        ++phases[event.substr(0, event.find(' '))];
    }
    EXPECT_GT(phases["began"], 0);
    // Each finger that went down was lifted or cancelled within the run, even if the frames ran
    // out during a gesture.
    EXPECT_EQ(phases["began"], phases["ended"] + phases["cancelled"]);
}

TEST_F(MonkeyPlayTest, OneSeedPlaysOneRun) {
    const MonkeyRecord first = play(8, 600);
    // A copy, because the next play() clears events.
    const std::vector<std::string> firstEvents = events;
    const MonkeyRecord again = play(8, 600);
    EXPECT_EQ(first.toJson(), again.toJson());
    // The frame numbers differ by the first run's length; the touches do not.
    ASSERT_EQ(events.size(), firstEvents.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].substr(0, events[i].find(" frame")),
                  firstEvents[i].substr(0, firstEvents[i].find(" frame")));
    }
    EXPECT_NE(play(9, 600).toJson(), first.toJson());
}

TEST_F(MonkeyPlayTest, ReportsTheEndOfAVideoTheGameStarted) {
    int finished = 0;
    // This game replaces the one from SetUp, so a second player is made below to launch it. The
    // lambda counts into a local, which outlives the run.
    GameStartup::install({.launch = [this](const PlayerOptions&) { runRecordingScene(); },
                          .videoFinished = [&finished] { ++finished; }});
    makePlayer();
    // Two seconds in, the game asks the host to play a video.
    const int owner = 0;
    Scheduler::shared().schedule([](float) { HXPlatformHelper::playVideo("Videos/fountain", "mp4"); }, &owner, "video",
                                 0, 0, 2, false);
    const MonkeyRecord record = play(6, 1800);
    // The game is told once, and the record holds one such gesture: after the report the video no
    // longer counts as playing.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(record.gestures[static_cast<std::size_t>(MonkeyGestureKind::videoFinished)], 1);
}

TEST_F(MonkeyPlayTest, TheScriptCommandFillsTheMonkeyKeyOfTheDump) {
    std::ostringstream out;
    std::ostringstream err;
    {
        // The runner lives in its own block so that the last check can see the dump key gone with
        // it.
        ScriptRunner runner(*player, out, err);
        EXPECT_EQ(runner.runText("dump\nmonkey 3 240\ndump\n"), ScriptRunner::kExitSuccess);
        // The second script fails at its second line, since touches cannot be played while the
        // game is in the background.
        EXPECT_EQ(runner.runText("background\nmonkey 3 240\n"), ScriptRunner::kExitBadLine);
    }
    std::istringstream lines(out.str());
    std::string before;
    std::string after;
    ASSERT_TRUE(std::getline(lines, before));
    ASSERT_TRUE(std::getline(lines, after));
    // Indexing a key that is absent gives null too, so this holds before the command has run.
    EXPECT_TRUE(json::parse(before)["monkey"].is_null());
    const json monkey = json::parse(after)["monkey"];
    EXPECT_EQ(monkey["seed"], 3);
    EXPECT_EQ(monkey["frames"], 240);
    EXPECT_TRUE(monkey["gestures"].contains("aimedTap"));
    EXPECT_EQ(monkey["locations"], json::array());
    EXPECT_NE(err.str().find("line 2: input cannot reach the game"), std::string::npos);
    EXPECT_FALSE(DumpRegistry::shared().has("monkey"));
}

}  // namespace
}  // namespace hx::desktop::test
