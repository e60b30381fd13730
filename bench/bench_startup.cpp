// Start-up to the title: from an engine set up by the host to the first frame that draws the title
// scene (the loader's atlases, the title's build and its fade-in on the way). Every run starts from
// nothing (BenchGame).
//
// The time is the engine thread's work (the launch and every frame up to that one, as the dump's
// `perf` key counts it); headless frames wait for texture decodes between frames, and that wait is
// in the wall time only. The frames are game time: they repeat exactly from run to run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchGame.h"

namespace {

using hx::bench::BenchGame;
using hx::desktop::RendererKind;

void BM_StartupToTitle(benchmark::State& state, RendererKind renderer) {
    double frames = 0;
    double longestMs = 0;
    double wallMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        BenchGame game("", renderer);
        double runMs = 0;
        int frame = 0;
        const bool arrived = game.launchToTitle([&](hx::bench::FrameCost cost) {
            runMs += cost.engineMs;
            cpuMs += cost.cpuMs;
            longestMs = std::max(longestMs, cost.engineMs);
            ++frame;
        });
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        if (!arrived) {
            state.SkipWithError("the title was never drawn");
            return;
        }
        frames = frame;
        state.SetIterationTime(runMs / 1000.0);
    }
    state.counters["frames"] = frames;
    state.counters["longestFrameMs"] = longestMs;
    state.counters["cpuMs"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["wallMs"] = wallMs / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_StartupToTitle, null, RendererKind::null)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToTitle, sdl, RendererKind::sdl)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
