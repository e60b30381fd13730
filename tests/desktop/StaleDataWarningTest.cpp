// The player warns at start when a failed bake kept the data it plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hosts/desktop/StaleDataWarning.h"
#include "tests/desktop/PlayerTestFixture.h"
#include "tests/support/GameTestWorld.h"
#include "tools/hxbake/FailureMark.h"

namespace hx::desktop::test {
namespace {

// Gives each test an empty data folder and points the player's options at it. A test that wants a
// warning has to write the mark before makePlayer(), because the check is made at start.
class StaleDataTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        data_ = std::filesystem::path(::testing::TempDir()) / ("hxplay-stale-" + std::to_string(getpid()));
        std::filesystem::create_directories(data_);
        options.dataDir = data_.string();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        // The folder goes last, so it is still there while the base fixture tears down.
        std::filesystem::remove_all(data_);
    }

    // The mark as hxbake writes it.
    void markFailedBake(const std::string& report) const {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(data_ / bake::kFailureMarkFile) << bake::kFailureMarkHeading << "2024-03-01T10:00:00Z\n"
                                                      << report;
    }

    std::filesystem::path data_;
};

TEST_F(StaleDataTest, DataThatNoFailedBakeMarkedGivesNoWarning) {
    // Without a mark the result is an empty optional, not an empty string.
    EXPECT_FALSE(StaleDataWarning::messageFor(data_.string()));
    makePlayer();
    EXPECT_FALSE(hx::testsupport::logHas("is older than the sources"));
}

TEST_F(StaleDataTest, AMarkNamesTheBakeItsFirstErrorAndTheReport) {
    // Two errors with a warning between them: the message quotes the first without its "error: "
    // and counts only the other error, hence "and 1 more".
    markFailedBake(
        "error: scenes/hall.xml:12: appear(kye): no object \"kye\" in the location\n"
        "warning: strings/De.xml: the key \"a\" is missing\n"
        "error: scenes/hall.xml:20: echo(b): no string key \"b\"\n"
        "2 errors, 1 warning\n");
    const std::optional<std::string> message = StaleDataWarning::messageFor(data_.string());
    ASSERT_TRUE(message);
    for (const std::string& part :
         {"the data in " + data_.string() + " is older than the sources: the bake at 2024-03-01T10:00:00Z failed",
          std::string(
              "Its first error: scenes/hall.xml:12: appear(kye): no object \"kye\" in the location (and 1 more)"),
          "The whole report is in " + (data_ / "bake-failed.txt").string()}) {
        EXPECT_NE(message->find(part), std::string::npos) << *message;
    }
}

TEST_F(StaleDataTest, ThePlayerWarnsAtStart) {
    markFailedBake("error: manifest.xml:3: art/a.svg: missing file\n");
    makePlayer();
    EXPECT_TRUE(hx::testsupport::logHas("hxplay: the data in " + data_.string() + " is older than the sources"));
}

}  // namespace
}  // namespace hx::desktop::test
