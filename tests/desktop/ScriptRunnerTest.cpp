/*
 * Drives ScriptRunner with short text scripts and checks the exit code, the text on the two
 * streams, and what reached the game, read from the recorded events and the Director's frame
 * count. Whole scripts go through run(), which makes a new runner each time over the same player,
 * so the player, the game and the streams are what carries over from one run to the next. One test
 * feeds a stream instead, to show that lines then take effect as they are read. Expected frame
 * numbers count the frames that the earlier commands of the script ran.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "hosts/desktop/ScriptRunner.h"
#include "tests/desktop/PlayerTestFixture.h"

namespace hx::desktop::test {
namespace {

using nlohmann::json;

class ScriptRunnerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        installRecordingGame();
        makePlayer();
    }

    // Both streams keep collecting over several calls, so a test that compares the whole text
    // after a second run has to clear them first.
    int run(const std::string& script) {
        ScriptRunner runner(*player, out, err);
        return runner.runText(script);
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ScriptRunnerTest, AScriptRunsToItsEnd) {
    EXPECT_EQ(run("# a walk\nwait 1\n\nframes 2\ntap 10 20\nback\nvideo-finished\n"), ScriptRunner::kExitSuccess);
    // The wait of 1 s is 60 frames, then 2 for the frames command, 2 for the tap and 1 each for
    // back and video-finished: 66. The tap begins after 62 of them.
    EXPECT_EQ(Director::shared().getTotalFrames(), 60u + 2 + 2 + 1 + 1);
    EXPECT_EQ(events.front(), "began 0 (10,20) frame 62");
    EXPECT_TRUE(err.str().empty());
}

TEST_F(ScriptRunnerTest, DumpsWithoutAFileAreOneLineEach) {
    EXPECT_EQ(run("dump\nwait 0.5\ndump\n"), ScriptRunner::kExitSuccess);
    std::istringstream lines(out.str());
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    EXPECT_EQ(json::parse(first)["frame"], 0);
    EXPECT_EQ(json::parse(second)["frame"], 30);
}

TEST_F(ScriptRunnerTest, DumpsToAFile) {
    const std::string file = ::testing::TempDir() + "hxplay-dump-test.json";
    // Removes what an earlier run left, so that the parse below reads only what this script wrote.
    std::filesystem::remove(file);
    EXPECT_EQ(run("frames 3\ndump " + file + "\n"), ScriptRunner::kExitSuccess);
    std::ifstream written(file);
    EXPECT_EQ(json::parse(written)["frame"], 3);
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ScriptRunnerTest, TapNodeTapsTheCentreOfTheNodesBoundingBoxInTheWorld) {
    EXPECT_EQ(run("tap-node door\ntap-node window\n"), ScriptRunner::kExitSuccess);
    // A tap records two events and takes two frames, so the second tap begins at index 2 and on
    // frame 2.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "began 0 (250,325) frame 0");
    EXPECT_EQ(events[2], "began 0 (1060,60) frame 2");
}

TEST_F(ScriptRunnerTest, TapNodeUsesTheResolverOfTheNamesPrefix) {
    Node* button = Node::create();
    button->setContentSize({20, 10});
    button->setPosition(40, 50);
    Director::shared().getRunningScene()->addChild(button);
    std::string asked;
    // The resolver gets the rest of the name, without the "hud." it was registered for.
    NodeResolverRegistry::shared().add("hud.", [button, &asked](const std::string& name) {
        asked = name;
        return name == "hintButton" ? button : nullptr;
    });
    EXPECT_EQ(run("tap-node hud.hintButton\n"), ScriptRunner::kExitSuccess);
    EXPECT_EQ(asked, "hintButton");
    // The box starts at (40,50) and is 20 by 10, so its centre is (50,55).
    EXPECT_EQ(events.front(), "began 0 (50,55) frame 0");
}

struct FailingScript {
    const char* script;
    const char* message;
};

TEST_F(ScriptRunnerTest, ALineItCannotObeyStopsTheScriptWithItsNumber) {
    const FailingScript cases[] = {
        {"wait 1\nfly away\n", "hxplay: script line 2: unknown command 'fly'"},
        {"frames 1\n\ntap-node ghost\n", "hxplay: script line 3: tap-node: there is no node 'ghost'"},
        {"screenshot shot.png\n", "hxplay: script line 1: screenshot needs the sdl or gles2 renderer"},
        {"dump /no/such/folder/state.json\n",
         "hxplay: script line 1: dump: could not write /no/such/folder/state.json"},
        {"background\ntap 1 1\n", "hxplay: script line 2: input cannot reach the game while it is in the background"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.script), ScriptRunner::kExitBadLine) << c.script;
        EXPECT_EQ(err.str(), std::string(c.message) + "\n");
        // The cases share one player. The background case would leave it in the background for any
        // case added after it.
        player->enterForeground();
    }
}

TEST_F(ScriptRunnerTest, AnUnreadableScriptRunsNothing) {
    // A tap needs two coordinates. The whole text is read before any of it runs, so the good first
    // line runs no frame either.
    EXPECT_EQ(run("frames 10\ntap 1\n"), ScriptRunner::kExitBadLine);
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
}

TEST_F(ScriptRunnerTest, NamesNoResolverKnows) {
    // With the resolvers gone, the prefix itself is unknown, which gives another message than a
    // name that was looked up and not found.
    NodeResolverRegistry::resetShared();
    EXPECT_EQ(run("tap-node closeup.desk\n"), ScriptRunner::kExitBadLine);
    EXPECT_EQ(err.str(), "hxplay: script line 1: tap-node: nothing can look up the name 'closeup.desk'\n");
}

TEST_F(ScriptRunnerTest, QuitEndsAtOnce) {
    EXPECT_EQ(run("frames 2\nquit\nframes 100\n"), ScriptRunner::kExitSuccess);
    EXPECT_EQ(Director::shared().getTotalFrames(), 2u);
}

TEST_F(ScriptRunnerTest, StandardInputIsObeyedLineByLine) {
    std::istringstream in("frames 2\n# then\nframes x\nframes 100\n");
    ScriptRunner runner(*player, out, err);
    EXPECT_EQ(runner.runStream(in), ScriptRunner::kExitBadLine);
    EXPECT_EQ(Director::shared().getTotalFrames(), 2u);  // the lines before the bad one ran
    EXPECT_EQ(err.str(), "hxplay: script line 3: frames needs one whole number, 0 or more\n");
}

// A node whose every frame throws, as a broken game might.
class ThrowingNode : public Node {
public:
    void update(float /*dt*/) override { throw std::runtime_error("broken update"); }
};

TEST_F(ScriptRunnerTest, AFailingGameIsALineErrorNotACrash) {
    auto* node = makeAutoreleased<ThrowingNode>();
    Director::shared().getRunningScene()->addChild(node);
    // Without this the scheduler would not call update(), and nothing would throw.
    node->scheduleUpdate();
    EXPECT_EQ(run("frames 1\nframes 1\n"), ScriptRunner::kExitBadLine);
    EXPECT_EQ(err.str(), "hxplay: script line 1: the game failed: broken update\n");
}

}  // namespace
}  // namespace hx::desktop::test
