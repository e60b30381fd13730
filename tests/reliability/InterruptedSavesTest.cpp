// The player killed without warning while it saves: in the background, on the way back and while
// it changes location. Whatever moment the kill hits, each saved document on disk is the one
// before or a newer one written whole, and the next launch loads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/PlayerProcess.h"
#include "tests/reliability/SaveFolder.h"

namespace hx::reliability {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kKills = 32;
constexpr unsigned kDefaultSeed = 20261223;
constexpr milliseconds kRunLimit{60000};

// `count` trips to the background and back; each writes the location, the common state and the
// profile. Before the first frame only the two documents are written (no location yet).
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

// Saves as often as play allows: bursts of background trips (the first ones before the first
// frame, while the launch is cheap), and walks between the greenhouse and the courtyard, whose
// departures save the location left. `loaded` is dumped after the first frame, to show what the
// launch read.
std::string savingScript(const std::string& start, const fs::path& loaded) {
    std::string text = backgroundBurst(30) + "frames 1\ndump " + loaded.string() + "\n";
    std::string here = start;
    for (int leg = 0; leg < 2; ++leg) {
        text += backgroundBurst(4);
        // The menu opened by the return from the background is busy for a moment, then closes.
        text += "wait 1.2\nback\nwait 0.5\ntap-node " + arrowOutOf(here) + "\nwait 3.5\n";
        here = otherLocation(here);
    }
    return text;
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::optional<nlohmann::json> readDump(const fs::path& path) {
    std::ifstream file(path);
    if (!file) {
        return std::nullopt;
    }
    return nlohmann::json::parse(file, nullptr, false);
}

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

// A temporary folder with the player's save folder, its scripts, dumps and output.
class InterruptedSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hx_killsave_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "save");
    }
    void TearDown() override {
        if (!HasFailure()) {
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        } else {
            std::cout << "the files are kept in " << root_ << "\n";
        }
    }

    [[nodiscard]] SaveFolder saves() const { return SaveFolder(root_ / "save"); }
    [[nodiscard]] fs::path file(const std::string& name) const { return root_ / name; }

    // The player headless at the smallest screen (the smallest textures, the quickest loads).
    [[nodiscard]] std::unique_ptr<PlayerProcess> launch(const std::string& start, const std::string& script) const {
        writeText(file("script.hxs"), script);
        fs::remove(file("loaded.json"));
        const std::vector<std::string> arguments = {HXPLAY,       "--headless",
                                                    "--renderer", "null",
                                                    "--size",     "480x320",
                                                    "--seed",     "1",
                                                    "--save-dir", (root_ / "save").string(),
                                                    "--start",    start,
                                                    "--script",   file("script.hxs").string()};
        return std::make_unique<PlayerProcess>(arguments, file("player.log"));
    }

    // Runs a script to its end; fails the test when the player does not end well.
    void play(const std::string& start, const std::string& script) const {
        const std::unique_ptr<PlayerProcess> player = launch(start, script);
        ASSERT_TRUE(player->started());
        const std::optional<PlayerEnd> end = player->waitFor(kRunLimit);
        ASSERT_TRUE(end.has_value()) << "the player did not finish";
        ASSERT_FALSE(end->signalled) << "signal " << end->code << "\n" << fileText(file("player.log"));
        ASSERT_EQ(end->code, 0) << fileText(file("player.log"));
    }

    // Waits until `path` exists or the player ends; true when it exists.
    static bool waitForFile(PlayerProcess& player, const fs::path& path) {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        while (!fs::exists(path) && !player.waitFor(milliseconds(5)) && std::chrono::steady_clock::now() < deadline) {
        }
        return fs::exists(path);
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
    ASSERT_NO_FATAL_FAILURE(play("greenhouse",
                                 "wait 4.5\ntap-node key\nwait 1\ntap-node hud.item.key\nwait 0.5\n"
                                 "tap-node door\nwait 1\n" +
                                     backgroundBurst(1)));

    // The time a launch takes to its first frame scales the moments of the kills.
    std::unique_ptr<PlayerProcess> timing = launch("greenhouse", savingScript("greenhouse", file("loaded.json")));
    const auto launched = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForFile(*timing, file("loaded.json")));
    const double firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    timing.reset();

    const unsigned seed = killSeed();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> moment(0.1 * firstFrameSeconds, 1.8 * firstFrameSeconds);
    int killed = 0;
    int replaced = 0;
    int leftTemporaries = 0;
    int loadsChecked = 0;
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
        const auto delay = std::chrono::duration<double>(moment(random));
        SCOPED_TRACE("run " + std::to_string(run) + " of seed " + std::to_string(seed) + ", killed after " +
                     std::to_string(delay.count()) + " s, starting at " + start);

        std::unique_ptr<PlayerProcess> player = launch(start, savingScript(start, file("loaded.json")));
        ASSERT_TRUE(player->started());
        const std::optional<PlayerEnd> early = player->waitFor(std::chrono::duration_cast<milliseconds>(delay));
        ASSERT_TRUE(!early || (!early->signalled && early->code == 0)) << fileText(file("player.log"));
        killed += player->kill() ? 1 : 0;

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
        if (const std::optional<nlohmann::json> loaded = readDump(file("loaded.json"))) {
            expectLoadedStamp(*loaded, run);
            ++loadsChecked;
        }
        if (HasFailure()) {
            return;
        }
    }

    // The last launch runs to its end on what the last kill left.
    saves().stampRun(kKills + 1);
    const std::string start = saves().resumeLocation();
    ASSERT_NO_FATAL_FAILURE(play(start, "frames 1\ndump " + file("loaded.json").string() + "\n"));
    const std::optional<nlohmann::json> loaded = readDump(file("loaded.json"));
    ASSERT_TRUE(loaded.has_value());
    expectLoadedStamp(*loaded, kKills + 1);
    EXPECT_EQ((*loaded)["scene"].value("location", ""), start);

    std::cout << killed << " of " << kKills << " runs killed (first frame after " << firstFrameSeconds << " s), "
              << replaced << " documents replaced, " << leftTemporaries << " kills inside a write, " << loadsChecked
              << " launches checked\n";
    // Kills that land only before the first save, or after the script, would test nothing.
    EXPECT_GT(killed, kKills / 2);
    EXPECT_GE(replaced, 4);
}

// A location left stores its state (the object taken is gone from it) in the profile file at
// once; the item it became must be in that same write, or a kill before the next save loses it.
TEST_F(InterruptedSavesTest, ItemTakenBeforeALocationChangeSurvivesAKill) {
    const std::string script =
        "wait 4.5\ntap-node well_lens\nwait 1\ntap-node well_gear\nwait 1\n"
        "tap-node to_greenhouse\nwait 3.5\ndump " +
        file("arrived.json").string() + "\nwait 600\n";
    std::unique_ptr<PlayerProcess> player = launch("courtyard", script);
    ASSERT_TRUE(waitForFile(*player, file("arrived.json"))) << fileText(file("player.log"));
    ASSERT_TRUE(player->kill());

    const std::optional<nlohmann::json> arrived = readDump(file("arrived.json"));
    ASSERT_TRUE(arrived.has_value());
    ASSERT_EQ((*arrived)["scene"].value("location", ""), "greenhouse");
    ASSERT_EQ((*arrived)["hud"]["items"], nlohmann::json::array({"gear"}));

    const std::string profile = saves().read().profile.value_or("");
    EXPECT_NE(profile.find("<scene name=\"courtyard\""), std::string::npos) << profile;
    EXPECT_NE(profile.find("<inventory>gear </inventory>"), std::string::npos) << profile;
}

}  // namespace
}  // namespace hx::reliability
