/*
 * Runs the desktop player's command line in-process and checks its exit status, what it prints and
 * the state it leaves in the shared engine objects. run() hands the arguments to PlayerMain::run
 * with string streams in place of the standard ones, and headless() puts in front the options that
 * keep a run off the screen. The base fixture resets the singletons before and after a test, which
 * matters because a run leaves its scene and its clock behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/desktop/PlayerMain.h"
#include "tests/desktop/PlayerTestFixture.h"

namespace hx::desktop::test {
namespace {

using nlohmann::json;

class PlayerMainTest : public PlayerTest {
protected:
    // `input` plays the part of standard input, which `--script -` reads. The output streams are
    // members, so a second run in the same test would append to the text of the first.
    int run(std::vector<std::string> args, const std::string& input = "") {
        PlayerEnvironment env;
        env.defaultDataDir = options.dataDir;
        env.home = ::testing::TempDir();
        std::istringstream in(input);
        return PlayerMain::run(args, env, in, out, err);
    }

    std::vector<std::string> headless(std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless", "--renderer", "null", "--save-dir", options.saveDir};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(PlayerMainTest, HelpPrintsTheUsage) {
    EXPECT_EQ(run({"--help"}), PlayerMain::kExitSuccess);
    EXPECT_NE(out.str().find("usage: hxplay"), std::string::npos);
}

TEST_F(PlayerMainTest, ABadOptionExitsWithTwo) {
    EXPECT_EQ(run({"--size", "big"}), PlayerMain::kExitBadUsage);
    EXPECT_NE(err.str().find("hxplay: --size: the size must be WxH"), std::string::npos);
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);  // nothing started
}

TEST_F(PlayerMainTest, AMissingScriptFileExitsWithTwo) {
    EXPECT_EQ(run(headless({"--script", "/no/such/script.hxs"})), PlayerMain::kExitBadUsage);
    EXPECT_EQ(err.str(), "hxplay: cannot read the script /no/such/script.hxs\n");
}

TEST_F(PlayerMainTest, AScriptFromStandardInput) {
    EXPECT_EQ(run(headless({"--script", "-", "--epoch", "70"}), "wait 2\ndump\n"), PlayerMain::kExitSuccess);
    const json dump = json::parse(out.str());
    // 2 seconds at 60 frames a second are 120 frames, which also take the clock from 70 to 72.
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_EQ(Clock::shared().wallSeconds(), 72);
}

TEST_F(PlayerMainTest, AScriptFile) {
    const std::string file = ::testing::TempDir() + "hxplay-main-test.hxs";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // run() opens the file.
    std::ofstream(file) << "frames 1\nframes two\n";
    EXPECT_EQ(run(headless({"--script", file})), PlayerMain::kExitBadUsage);
    EXPECT_EQ(err.str(), "hxplay: script line 2: frames needs one whole number, 0 or more\n");
}

TEST_F(PlayerMainTest, HeadlessWithoutAScriptOnlyLaunches) {
    EXPECT_EQ(run(headless({})), PlayerMain::kExitSuccess);
    EXPECT_NE(Director::shared().getRunningScene(), nullptr);
}

TEST_F(PlayerMainTest, TheSdlRendererWritesScreenshotsHeadless) {
    const std::string shot = ::testing::TempDir() + "hxplay-main-test.png";
    // A picture left by an earlier run would satisfy the size check below.
    std::filesystem::remove(shot);
    // headless() does not fit here, because it picks the null renderer.
    std::vector<std::string> args = {"--headless", "--size", "320x200", "--save-dir", options.saveDir, "--script", "-"};
    EXPECT_EQ(run(args, "frames 1\nscreenshot " + shot + "\ndump\n"), PlayerMain::kExitSuccess) << err.str();
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    EXPECT_TRUE(json::parse(out.str()).contains("render"));
}

TEST_F(PlayerMainTest, AScriptPlaysInAWindow) {
    // SDL's dummy video driver gives windows without a display.
    std::vector<std::string> args = {"--mute", "--size", "320x200", "--save-dir", options.saveDir, "--script", "-"};
    const int status = run(args, "frames 3\ntap 5 5\ndump\n");
    // A machine that cannot open a window ends with this status, so the test is skipped with the
    // error text as its reason.
    if (status == PlayerMain::kExitFailure) {
        GTEST_SKIP() << err.str();
    }
    EXPECT_EQ(status, PlayerMain::kExitSuccess) << err.str();
    // 3 idle frames and 2 for the tap, one for the down and one for the up.
    EXPECT_EQ(json::parse(out.str())["frame"], 5);
}

}  // namespace
}  // namespace hx::desktop::test
