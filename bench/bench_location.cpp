// The cost of playing the demo: the steady frame of a location with the null renderer, and the
// main-thread frames of a change of location (the longest one must stay far below 16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "game/scene/HXLayer.h"
#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/RendererFactory.h"
#include "hosts/desktop/StageQuery.h"

namespace {

using hx::desktop::Player;
using hx::desktop::PlayerOptions;

PlayerOptions optionsFor(const std::string& location) {
    PlayerOptions options;
    options.dataDir = HX_BENCH_DATA_DIR;
    options.saveDir = (std::filesystem::temp_directory_path() / "hx_bench_location").string();
    options.headless = true;
    options.renderer = hx::desktop::RendererKind::null;
    options.seed = 1;
    options.startLocation = location;
    return options;
}

HXLayer* runningLocation() {
    return dynamic_cast<HXLayer*>(hx::desktop::StageQuery::locationLayer());
}

bool locationIsRunning(const std::string& name) {
    const HXLayer* layer = runningLocation();
    return layer != nullptr && layer->locationName == name && !hx::Director::shared().isTransitioning();
}

// Plays frames until `location` runs on its own (at most a minute of game time).
void settleIn(Player& player, const std::string& location) {
    for (int frame = 0; frame < 3600 && !locationIsRunning(location); ++frame) {
        player.runFrame(Player::kFrameSeconds);
    }
    player.runFrames(60);
}

void BM_SteadyFrame(benchmark::State& state, const std::string& location) {
    hx::Log::setEcho(false);
    const hx::desktop::DesktopGame game;
    const PlayerOptions options = optionsFor(location);
    Player player(options, hx::desktop::RendererFactory::create(options, nullptr));
    player.launch();
    settleIn(player, location);
    for (auto _ : state) {
        player.runFrame(Player::kFrameSeconds);
    }
    state.counters["objects"] =
        runningLocation() != nullptr ? static_cast<double>(runningLocation()->allObjects.size()) : 0;
}
BENCHMARK_CAPTURE(BM_SteadyFrame, library, std::string("library"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SteadyFrame, courtyard, std::string("courtyard"))->Unit(benchmark::kMicrosecond);

// One change of location, greenhouse to courtyard, timed frame by frame on the engine thread.
void BM_LocationChange(benchmark::State& state) {
    hx::Log::setEcho(false);
    double longestFrameMs = 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const hx::desktop::DesktopGame game;
        const PlayerOptions options = optionsFor("greenhouse");
        Player player(options, hx::desktop::RendererFactory::create(options, nullptr));
        player.launch();
        settleIn(player, "greenhouse");
        state.ResumeTiming();
        runningLocation()->runScript("goto_scene(courtyard);");
        int count = 0;
        while (!locationIsRunning("courtyard") && count < 3600) {
            const auto start = std::chrono::steady_clock::now();
            player.runFrame(Player::kFrameSeconds);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestFrameMs = std::max(longestFrameMs, ms);
            ++count;
        }
        frames = count;
    }
    state.counters["longestFrameMs"] = longestFrameMs;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LocationChange)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
