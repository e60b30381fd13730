// The player killed without warning while it saves: in the background, on the way back and while
// it changes location. Whatever moment the kill hits, each saved document on disk is the one
// before or a newer one written whole, and the next launch loads it. The kills land right after a
// dump the player wrote, never after a measured time: on a fast machine or a loaded one the same
// runs are killed at the same points of their scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/PlayerProcess.h"
#include "tests/reliability/SaveFolder.h"

namespace hx::reliability {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 32;
constexpr unsigned kDefaultSeed = 20261223;

// `count` trips to the background and back; each writes the location, the common state and the
// profile, and is on the disk before the next command runs. Before the first frame only the two
// documents are written (no location yet).
std::string backgroundBurst(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "background\nforeground\n";
    }
    return text;
}

// The arrow that leads from one location of the cycle to the other.
std::string arrowOutOf(const std::string& location) {
    return location == "greenhouse" ? "to_courtyard" : "to_greenhouse";
}

std::string otherLocation(const std::string& location) {
    return location == "greenhouse" ? "courtyard" : "greenhouse";
}

// Saves as often as play allows, with a dump (one line on standard output) after each stretch:
// bursts of background trips (the first ones before the first frame, while the launch is cheap),
// and walks between the greenhouse and the courtyard, whose departures save the location left.
// Every dump shows what the launch read.
std::string savingScript(const std::string& start) {
    std::string text;
    for (int stretch = 0; stretch < 3; ++stretch) {
        text += backgroundBurst(10) + "dump\n";
    }
    text += "frames 3\ndump\n";  // the location is built on the second frame and shows from the third
    std::string here = start;
    for (int leg = 0; leg < 2; ++leg) {
        text += backgroundBurst(4) + "dump\n";
        // The menu opened by the return from the background is busy for a moment, then closes.
        text += "wait 1.2\nback\nwait 0.5\ntap-node " + arrowOutOf(here) + "\nwait 3.5\ndump\n";
        here = otherLocation(here);
    }
    return text;
}

// The dumps of savingScript.
constexpr int kReports = 3 + 1 + 2 * 2;

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

unsigned killSeed() {
    const char* chosen = std::getenv("HX_KILL_SEED");
    return chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : kDefaultSeed;
}

// A temporary folder with the player's save folder and its standard error; removed after the
// test, whatever its outcome (a failure shows the player's last output instead).
class InterruptedSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hx_killsave_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "save");
    }
    void TearDown() override {
        if (HasFailure()) {
            std::cout << "the player's standard error:\n" << playerLog() << "\n";
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    [[nodiscard]] SaveFolder saves() const { return SaveFolder(root_ / "save"); }
    [[nodiscard]] std::string playerLog() const { return fileText(root_ / "player.log"); }

    // The player headless at the smallest screen (the smallest textures, the quickest loads),
    // reading its script from the test.
    [[nodiscard]] std::unique_ptr<PlayerProcess> launch(const std::string& start) const {
        const std::vector<std::string> arguments = {
            HXPLAY,    "--headless", "--renderer", "null",       "--size",
            "480x320", "--seed",     "1",          "--save-dir", (root_ / "save").string(),
            "--start", start,        "--script",   "-"};
        return std::make_unique<PlayerProcess>(arguments, root_ / "player.log");
    }

    // Runs a script to its end; fails the test when the player does not end well. The dumps.
    std::vector<nlohmann::json> play(const std::string& start, const std::string& script) const {
        const std::unique_ptr<PlayerProcess> player = launch(start);
        EXPECT_TRUE(player->started());
        player->send(script);
        player->endInput();
        std::vector<nlohmann::json> dumps;
        while (const std::optional<std::string> line = player->readLine()) {
            dumps.push_back(nlohmann::json::parse(*line, nullptr, false));
        }
        const PlayerEnd end = player->wait();
        EXPECT_FALSE(end.signalled) << "signal " << end.code;
        EXPECT_EQ(end.code, 0);
        return dumps;
    }

    fs::path root_;
};

// What a launch read: the stamps of run `run` in both documents.
void expectLoadedStamp(const nlohmann::json& dump, int run) {
    EXPECT_EQ(dump["game"]["variables"].value("killsave_run", ""), std::to_string(run));
    EXPECT_EQ(dump["game"].value("timesStartSceneVisited", -1), run);
}

TEST_F(InterruptedSavesTest, KilledPlayerLeavesTheOldOrANewerWholeSave) {
    // Once through the greenhouse door, so that every later run can walk between two locations.
    play("greenhouse", "wait 4.5\ntap-node key\nwait 1\ntap-node hud.item.key\nwait 0.5\ntap-node door\nwait 1\n" +
                           backgroundBurst(1));
    ASSERT_FALSE(HasFailure());

    const unsigned seed = killSeed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> report(1, kReports);
    int killed = 0;
    int replaced = 0;
    int leftTemporaries = 0;
    for (int run = 1; run <= kKills; ++run) {
        const SaveFolder folder = saves();
        folder.stampRun(run);
        const bool planted = run % 4 == 0;
        if (planted) {
            folder.plantStaleTemporaries();
        }
        const SavedDocuments before = folder.read();
        const std::string start = folder.resumeLocation();
        ASSERT_TRUE(start == "greenhouse" || start == "courtyard") << "resumes at \"" << start << "\"";
        const int killAfter = report(random);
        SCOPED_TRACE("run " + std::to_string(run) + " of seed " + std::to_string(seed) + ", killed after dump " +
                     std::to_string(killAfter) + ", starting at " + start);

        // The whole script is in the pipe before the first dump comes back, so the player goes on
        // saving while the kill is on its way. Its input stays open: it never ends on its own.
        std::unique_ptr<PlayerProcess> player = launch(start);
        ASSERT_TRUE(player->started());
        ASSERT_TRUE(player->send(savingScript(start)));
        for (int dump = 1; dump <= killAfter; ++dump) {
            const std::optional<std::string> line = player->readLine();
            ASSERT_TRUE(line.has_value()) << "the player ended before dump " << dump;
            // Every dump shows what the launch read: the stamps of this run.
            expectLoadedStamp(nlohmann::json::parse(*line, nullptr, false), run);
        }
        ASSERT_TRUE(player->kill()) << "the player was no longer running";
        ++killed;

        const SavedDocuments after = folder.read();
        ASSERT_TRUE(after.commonState && after.profile) << "a saved document is gone";
        if (*after.commonState != *before.commonState) {
            EXPECT_EQ(commonStateProblem(*after.commonState, run), "") << *after.commonState;
            ++replaced;
        }
        if (*after.profile != *before.profile) {
            EXPECT_EQ(profileProblem(*after.profile, run, *before.profile), "") << *after.profile;
            ++replaced;
        }
        leftTemporaries += !planted && folder.hasTemporaries() ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }

    // The last launch runs to its end on what the last kill left.
    saves().stampRun(kKills + 1);
    const std::string start = saves().resumeLocation();
    const std::vector<nlohmann::json> dumps = play(start, "frames 3\ndump\n");
    ASSERT_EQ(dumps.size(), 1U);
    expectLoadedStamp(dumps[0], kKills + 1);
    EXPECT_EQ(dumps[0]["scene"].value("location", ""), start);

    std::cout << killed << " runs killed, " << replaced << " documents replaced, " << leftTemporaries
              << " kills inside a write\n";
    // Every kill follows at least ten trips to the background, each on the disk before the dump.
    EXPECT_GE(replaced, kKills);
}

// A location left stores its state (the object taken is gone from it) in the profile file at
// once; the item it became must be in that same write, or a kill before the next save loses it.
TEST_F(InterruptedSavesTest, ItemTakenBeforeALocationChangeSurvivesAKill) {
    std::unique_ptr<PlayerProcess> player = launch("courtyard");
    ASSERT_TRUE(player->send(
        "wait 4.5\ntap-node well_lens\nwait 1\ntap-node well_gear\nwait 1\ntap-node to_greenhouse\nwait 3.5\ndump\n"));
    const std::optional<std::string> line = player->readLine();
    ASSERT_TRUE(line.has_value()) << "the player ended before its dump";
    ASSERT_TRUE(player->kill());

    const nlohmann::json arrived = nlohmann::json::parse(*line, nullptr, false);
    ASSERT_EQ(arrived["scene"].value("location", ""), "greenhouse");
    ASSERT_EQ(arrived["hud"]["items"], nlohmann::json::array({"gear"}));

    const std::string profile = saves().read().profile.value_or("");
    EXPECT_NE(profile.find("<scene name=\"courtyard\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("<inventory>gear </inventory>"), std::string::npos) << profile;
}

}  // namespace
}  // namespace hx::reliability
