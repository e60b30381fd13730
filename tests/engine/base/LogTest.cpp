// What the log prints on standard error at each echo level, and that it keeps every line whatever
// the level (the driver's dump shows them).
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/base/Log.h"

namespace hx {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clearRecentLines(); }
    void TearDown() override { Log::setEcho(false); }

    // Standard error while one line of each level is logged at `echo`.
    static std::string printedAt(LogLevel echo) {
        Log::setEchoLevel(echo);
        ::testing::internal::CaptureStderr();
        log("plain %d", 1);
        logWarning("odd %s", "data");
        logError("broken %c", 'x');
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogTest, EachEchoLevelPrintsItsLinesAndTheMoreSeriousOnes) {
    struct Case {
        LogLevel echo;
        const char* printed;
    };
    const Case cases[] = {
        {LogLevel::none, ""},
        {LogLevel::error, "error: broken x\n"},
        {LogLevel::warning, "warning: odd data\nerror: broken x\n"},
        {LogLevel::info, "plain 1\nwarning: odd data\nerror: broken x\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printedAt(c.echo), c.printed) << static_cast<int>(c.echo);
    }
}

TEST_F(LogTest, EveryLineIsKeptWithoutItsLevelWhateverIsPrinted) {
    printedAt(LogLevel::none);
    EXPECT_EQ(Log::recentLines(), (std::deque<std::string>{"plain 1", "odd data", "broken x"}));
}

TEST_F(LogTest, EchoOnAndOffAreEveryLineAndNone) {
    Log::setEcho(true);
    EXPECT_EQ(Log::echoLevel(), LogLevel::info);
    Log::setEcho(false);
    EXPECT_EQ(Log::echoLevel(), LogLevel::none);
}

}  // namespace
}  // namespace hx
