/*
 * Checks that a played session can be written down as a script and replayed to the same game
 * state. Input is queued on a RecordedSession, step() passes it to the attached player frame by
 * frame, and finish() leaves a script and a dump of the final state. replay() then takes the
 * command from the script's header, builds a new game and player from it, runs the script and
 * returns its dump for comparison. The first tests cover the pieces this rests on: the order of
 * script lines, exact coordinates and the merging of moves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/desktop/RecordedSession.h"
#include "hosts/desktop/ScriptRunner.h"
#include "hosts/desktop/SessionScript.h"
#include "tests/desktop/GameOnPlayerFixture.h"

namespace hx::desktop::test {
namespace {

using nlohmann::json;

// Binary mode keeps the bytes as they were written. A file that cannot be opened gives an empty
// string, which then fails the comparison or the JSON parse in the caller.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The lines of `text` that are no comments.
std::vector<std::string> commandLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Idle frames are counted and written as one `frames` line when something else needs its place in
// the script, so three calls become "frames 3" ahead of the touch. The 150 frames given to
// foreground() are time spent in the background, so they come out before the "foreground" line.
// end() writes the frames still pending and then a dump.
TEST(SessionScriptTest, InputsFollowTheFramesBeforeThem) {
    std::ostringstream out;
    SessionScript script(out);
    for (int i = 0; i < 3; ++i) {
        script.idleFrame();
    }
    script.touch({TouchEvent::Phase::down, 0, {10.25f, 20}});
    script.touch({TouchEvent::Phase::up, 0, {10.25f, 20}});
    script.idleFrame();
    script.background();
    script.foreground(150);
    script.back();
    script.idleFrame();
    script.end();
    EXPECT_EQ(commandLines(out.str()),
              (std::vector<std::string>{"frames 3", "touch down 0 10.25 20", "touch up 0 10.25 20", "frames 1",
                                        "background", "frames 150", "foreground", "back", "frames 1", "dump"}));
}

TEST(SessionScriptTest, CoordinatesComeBackAsTheSameFloats) {
    for (const float value : {0.0f, 1.0f / 3.0f, 639.999939f, 1279.5f, -0.0001f, 12345.678f}) {
        // The comparison is exact on purpose. A float can need 9 significant digits to survive the
        // trip through text: 1/3 written as 0.333333 would read back as a different value and move
        // a replayed touch.
        EXPECT_EQ(std::stof(SessionScript::number(value)), value) << SessionScript::number(value);
    }
}

TEST(RecordedSessionQueueTest, AFingerThatMovesOnIsOneMoveUntilItReachesTheGame) {
    RecordedSession session;
    session.queue(TouchEvent{TouchEvent::Phase::down, 0, {1, 1}});
    session.queue(TouchEvent{TouchEvent::Phase::move, 0, {2, 2}});
    session.queue(TouchEvent{TouchEvent::Phase::move, 0, {3, 3}});
    // The second move replaces the first, since both belong to finger 0 and nothing stands between
    // them: one down and one move wait.
    EXPECT_EQ(session.waiting(), 2u);
    session.queue(TouchEvent{TouchEvent::Phase::move, 1, {4, 4}});
    session.queue(RecordedSession::Back{});
    session.queue(TouchEvent{TouchEvent::Phase::move, 1, {5, 5}});
    // Finger 1's move is a new entry, Back another, and the last move a third: it cannot join the
    // earlier one across the Back without changing the order. That makes 2 + 3 = 5.
    EXPECT_EQ(session.waiting(), 5u);
}

// A session played in the "window" (the player as the window runs it, with the window's input
// handed to the recorder), then its script replayed headless on a fresh save folder.
class RecordedSessionTest : public GameOnPlayerTest {
protected:
    void SetUp() override {
        GameOnPlayerTest::SetUp();
        useDemoData();
        // These paths are kept in members because replay() overwrites `options`, and TearDown
        // still has to find the folders of the live run.
        liveSave_ = options.saveDir;
        script_ = std::filesystem::path(options.saveDir + "-session.hxs");
        replaySave_ = options.saveDir + "-replay";
        options.startLocation = "greenhouse";
        options.headless = false;
        options.mute = true;
        // A fixed seed makes chance repeat in the replay; it is also expected in the script's
        // header.
        options.seed = 77;
        options.record = script_.string();
    }
    void TearDown() override {
        GameOnPlayerTest::TearDown();
        std::filesystem::remove(script_);
        // Removing something that does not exist is no error, so this also serves tests that
        // stopped before writing these files.
        std::filesystem::remove(RecordedSession::dumpFile(script_.string()));
        std::filesystem::remove_all(RecordedSession::savesFolder(script_.string()));
        std::filesystem::remove_all(replaySave_);
        std::filesystem::remove_all(liveSave_);  // the replay's options name its own folder
    }

    // The world point of an object's position in the location on stage.
    static Vec2 at(const std::string& name) {
        const Node* node = shownLocation()->nodeByName(name);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Queues a tap with a slight slide of 1 unit, so a move is recorded too. Nothing reaches the
    // game until the following step() calls.
    void tapIn(RecordedSession& session, Vec2 point) {
        session.queue(TouchEvent{TouchEvent::Phase::down, 0, point});
        session.queue(TouchEvent{TouchEvent::Phase::move, 0, point + Vec2(1, 0)});
        session.queue(TouchEvent{TouchEvent::Phase::up, 0, point + Vec2(1, 0)});
    }

    static void steps(RecordedSession& session, int count) {
        for (int i = 0; i < count; ++i) {
            session.step();
        }
    }

    // The keys that describe the game (not the machine: perf, log, render, audio, host).
    static json gameKeys(const json& dump) {
        json kept;
        for (const char* key : {"frame", "time", "scene", "objects", "closeups", "particles", "hud", "game", "globals",
                                "messageBoxes", "minigame"}) {
            // `dump` is const, so looking up a key does not add it: all the listed keys have to be
            // present.
            kept[key] = dump[key];
        }
        return kept;
    }

    // The replay command of the script's header, run in-process on an empty save folder.
    json replay() {
        player.reset();
        game.reset();
        resetAll();
        resetGame();
        const std::string text = readFile(script_);
        const std::string marker = "#   hxplay ";
        const std::size_t start = text.find(marker);
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and cannot
        // be used in a function that returns json.
        EXPECT_NE(start, std::string::npos) << text;
        // Takes the rest of the marker's line. The marker has 11 characters, so with `start` at
        // 100 and the line break at 160 this copies 60 - 11 = 49 characters from position 111.
        std::istringstream words(text.substr(start + marker.size(), text.find('\n', start) - start - marker.size()));
        std::vector<std::string> args;
        for (std::string word; words >> word;) {
            // The header leaves the save folder open as EMPTY_FOLDER; the test's own replay folder
            // takes its place.
            args.push_back(word == "EMPTY_FOLDER" ? replaySave_ : word);
        }
        PlayerEnvironment env = PlayerEnvironment::fromProcess();
        const OptionParseResult parsed = OptionParser::parse(args, env);
        EXPECT_EQ(parsed.outcome, OptionParseResult::Outcome::run) << parsed.error;
        options = parsed.options;
        // Set after parsing, which has just replaced all the options. Drawing is not part of the
        // compared state.
        options.renderer = RendererKind::null;
        game = std::make_unique<DesktopGame>();
        Player& replayer = makePlayer();
        std::ostringstream out;
        std::ostringstream err;
        // The whole text is run, header included, because comment lines are skipped. The script
        // ends with a dump, so the output is one JSON document.
        EXPECT_EQ(ScriptRunner(replayer, out, err).runText(text), ScriptRunner::kExitSuccess) << err.str();
        return json::parse(out.str());
    }

    std::filesystem::path script_;
    std::string liveSave_;
    std::string replaySave_;
};

TEST_F(RecordedSessionTest, TheReplayEndsInTheSameStateOnTheSameFrame) {
    RecordedSession session;
    std::string error;
    // start() comes before the player is made, so the saved files are copied before the game can
    // change them.
    ASSERT_TRUE(session.start(options, error)) << error;
    session.attach(makePlayer());
    steps(session, 200);
    tapIn(session, at("key"));
    steps(session, 45);
    tapIn(session, at("bench_lens"));
    steps(session, 70);
    tapIn(session, at("shears"));
    steps(session, 20);
    session.queue(RecordedSession::Back{});
    steps(session, 3);
    session.leaveForBackground();
    // The 2.5 seconds away correspond to 150 frames at 60 a second, which the replay has to spend
    // in the background.
    session.returnToForeground(2.5);
    steps(session, 90);
    session.queue(RecordedSession::Reload{});
    steps(session, 240);
    session.finish();

    const json live = json::parse(readFile(RecordedSession::dumpFile(script_.string())));
    // Shows that the taps really picked things up; two runs in which nothing happened would also
    // be equal. The braces make a JSON array of two strings, not an object with one key.
    ASSERT_EQ(live["hud"]["items"], (json{"key", "shears"}));
    ASSERT_EQ(live["reload"]["reloads"], 1);
    const json replayed = replay();
    EXPECT_EQ(gameKeys(replayed), gameKeys(live));
}

TEST_F(RecordedSessionTest, TheSavedFilesItStartedFromAreKeptBesideIt) {
    std::filesystem::create_directories(options.saveDir);
    // Written before start(), so this is the state the session begins from and the one its replay
    // needs.
    std::ofstream(std::filesystem::path(options.saveDir) / "current_profile.xml")
        << "<variable name=\"a\" value=\"1\"/>";
    RecordedSession session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    const std::filesystem::path copy = RecordedSession::savesFolder(script_.string());
    EXPECT_EQ(readFile(copy / "current_profile.xml"), "<variable name=\"a\" value=\"1\"/>");
    const std::string header = readFile(script_);
    EXPECT_NE(header.find("# start: greenhouse\n# seed: 77\n# size: 1280x800\n"), std::string::npos) << header;
    // With saved files present the header tells the user to copy them into place before replaying.
    EXPECT_NE(header.find("cp -r " + copy.string()), std::string::npos) << header;
}

TEST_F(RecordedSessionTest, AFileThatCannotBeWrittenIsSaid) {
    // The parent folder does not exist and start() does not create it, so it returns false with a
    // message naming the path.
    options.record = options.saveDir + "-no-such-folder/session.hxs";
    RecordedSession session;
    std::string error;
    EXPECT_FALSE(session.start(options, error));
    EXPECT_EQ(error, "cannot write the recording " + options.record);
}

}  // namespace
}  // namespace hx::desktop::test
