/*
 * Feeds known wall and CPU times, in seconds, to the frame statistics and checks the milliseconds
 * reported. Work adds up until endFrame closes the frame, and each report starts a new span.
 */
#include <gtest/gtest.h>

#include "hosts/desktop/FrameStats.h"

namespace hx::desktop {
namespace {

TEST(FrameStatsTest, ReportsTheFramesSinceThePreviousReport) {
    FrameStats stats;
    stats.addWork(0.001, 0.0005);
    stats.addWork(0.002, 0.002);  // input and frame of one frame add up
    stats.endFrame();
    stats.addWork(0.001, 0.001);
    stats.endFrame();

    const auto first = stats.report();
    EXPECT_EQ(first["frames"], 2);
    EXPECT_NEAR(first["lastFrameMs"].get<double>(), 1.0, 1e-9);
    // The first frame took 1 + 2 = 3 ms, with 0.5 + 2 = 2.5 ms of CPU; the second took 1 ms of
    // both. The means are 4 / 2 and 3.5 / 2.
    EXPECT_NEAR(first["maxFrameMs"].get<double>(), 3.0, 1e-9);
    EXPECT_NEAR(first["meanFrameMs"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(first["lastFrameCpuMs"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(first["maxFrameCpuMs"].get<double>(), 2.5, 1e-9);
    EXPECT_NEAR(first["meanFrameCpuMs"].get<double>(), 1.75, 1e-9);

    const auto second = stats.report();
    EXPECT_EQ(second["frames"], 0);
    EXPECT_EQ(second["maxFrameMs"], 0.0);
    EXPECT_EQ(second["meanFrameMs"], 0.0);
    EXPECT_EQ(second["maxFrameCpuMs"], 0.0);
    EXPECT_NEAR(second["lastFrameMs"].get<double>(), 1.0, 1e-9);  // the last frame stays known
}

}  // namespace
}  // namespace hx::desktop
