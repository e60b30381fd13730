// The cost of playing each demo location: its steady frame with the null and the SDL renderer,
// the draw calls of that frame next to the drawables that make them, and the engine-thread frames
// of a change into it (the longest must stay far below 16.7 ms). Every benchmark run starts from
// nothing (BenchGame); the locations come from the data's scene list.
//
// Times are the engine thread's work per frame as the dump's `perf` key counts it (input, the
// director's frame, the goto_scene that starts a change); the wait for texture decodes that a
// headless player does between frames is not in them. The SDL renderer off-screen only records a
// frame; the rasterised variant adds drawing it into pixels with SDL's software renderer (a window
// on a GPU hands that work to the GPU), which costs far more than the engine's frame itself, and
// measures beside it the same recorded frame with every transparent quad left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/DemoLocations.h"
#include "bench/SceneCensus.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace {

using hx::bench::BenchGame;
using hx::bench::DemoLocations;
using hx::desktop::Player;
using hx::desktop::RendererKind;

using Milliseconds = std::chrono::duration<double, std::milli>;

// Runs of each location change; each starts the game afresh.
constexpr int kChangeRuns = 9;

enum class Drawing { nullRenderer, sdlRecorded, sdlRasterised };

RendererKind rendererFor(Drawing drawing) {
    return drawing == Drawing::nullRenderer ? RendererKind::null : RendererKind::sdl;
}

// Iterations are frames of one run; a fixed count keeps the game time of a run the same. Software
// rasterising takes milliseconds a frame, and twice over for the comparison beside it, so it gets
// two seconds of game time.
int framesFor(Drawing drawing) {
    return drawing == Drawing::sdlRasterised ? 120 : 3600;
}

void reportCensus(benchmark::State& state) {
    const hx::Scene* scene = hx::Director::shared().getRunningScene();
    const hx::bench::SceneCensus census =
        scene != nullptr ? hx::bench::SceneCensus::of(*scene) : hx::bench::SceneCensus{};
    state.counters["batches"] = census.batches;
    state.counters["labels"] = census.labels;
    state.counters["particles"] = census.particleSystems;
    state.counters["looseSprites"] = census.looseSprites;
    state.counters["otherDrawables"] = census.otherDrawables;
    if (const hx::Renderer* renderer = hx::Director::shared().getRenderer()) {
        state.counters["drawCalls"] = static_cast<double>(renderer->drawCallsLastFrame());
        state.counters["quads"] = static_cast<double>(renderer->quadsLastFrame());
    }
}

// Milliseconds that `work` takes.
template <typename Work>
double timedMs(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

// The rasterised frame against the same recorded frame with its transparent quads left out, in
// alternating order frame by frame: what drawing quads that show nothing costs. The first frame
// uploads every texture to SDL, so the comparison starts with the second.
struct RasterisedPair {
    double asRecordedMs = 0;
    double withoutTransparentMs = 0;
    int frames = 0;

    // Rasterises the frame as recorded (and, but for the first frame, without its transparent
    // quads too); answers the time of the frame as recorded.
    double measure(hx::SdlRenderer& sdl, int frame) {
        double asRecorded = 0;
        const auto recorded = [&] { asRecorded = timedMs([&] { sdl.rasteriseRecordedFrameAgain(false); }); };
        if (frame == 0) {
            recorded();
            return asRecorded;
        }
        const auto without = [&] { withoutTransparentMs += timedMs([&] { sdl.rasteriseRecordedFrameAgain(true); }); };
        if (frame % 2 == 0) {
            recorded();
            without();
        } else {
            without();
            recorded();
        }
        asRecordedMs += asRecorded;
        ++frames;
        return asRecorded;
    }
    // Whether both give the same pixels.
    [[nodiscard]] static bool samePixels(hx::SdlRenderer& sdl) {
        sdl.rasteriseRecordedFrameAgain(false);
        const hx::Image asRecorded = sdl.captureFrame();
        sdl.rasteriseRecordedFrameAgain(true);
        return sdl.captureFrame().getData() == asRecorded.getData();
    }
    void report(benchmark::State& state, hx::SdlRenderer& sdl) const {
        state.counters["rasterisedMs"] = asRecordedMs / frames;
        state.counters["withoutTransparentMs"] = withoutTransparentMs / frames;
        state.counters["samePixels"] = samePixels(sdl) ? 1 : 0;
    }
};

void BM_SteadyFrame(benchmark::State& state, const std::string& location, Drawing drawing) {
    BenchGame game(location, rendererFor(drawing));
    if (!game.launchInto(location)) {
        state.SkipWithError(("the location " + location + " never ran").c_str());
        return;
    }
    Player& player = game.player();
    auto* sdl = drawing == Drawing::sdlRasterised ? dynamic_cast<hx::SdlRenderer*>(hx::Director::shared().getRenderer())
                                                  : nullptr;
    RasterisedPair pair;
    int frame = 0;
    for (auto _ : state) {
        player.runFrame(Player::kFrameSeconds);
        double frameMs = player.frameStats().lastFrameMs();
        if (sdl != nullptr) {
            frameMs += pair.measure(*sdl, frame++);
        }
        state.SetIterationTime(frameMs / 1000.0);
    }
    if (sdl != nullptr && pair.frames > 0) {
        pair.report(state, *sdl);
    }
    reportCensus(state);
    if (const HXLayer* layer = BenchGame::runningLocation()) {
        state.counters["objects"] = static_cast<double>(layer->allObjects.size());
    }
}

// The engine-thread frames of changes into one location, over several runs.
struct ChangeFrames {
    int runs = 0;
    int frames = 0;
    double engineMs = 0;
    double wallMs = 0;
    std::vector<double> longestEngineMs;  // per run
    std::vector<double> longestCpuMs;     // per run

    [[nodiscard]] static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    [[nodiscard]] static double largest(const std::vector<double>& values) {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
};

void BM_LocationChange(benchmark::State& state, const std::string& target) {
    const std::string from = DemoLocations::cameFrom(target);
    ChangeFrames all;
    for (auto _ : state) {
        BenchGame game(from, RendererKind::null);
        if (!game.launchInto(from)) {
            state.SkipWithError(("the location " + from + " never ran").c_str());
            return;
        }
        double runMs = 0;
        hx::bench::FrameCost longest;
        const auto wallStart = std::chrono::steady_clock::now();
        const bool arrived = game.changeTo(target, [&](hx::bench::FrameCost frame) {
            runMs += frame.engineMs;
            longest.engineMs = std::max(longest.engineMs, frame.engineMs);
            longest.cpuMs = std::max(longest.cpuMs, frame.cpuMs);
            ++all.frames;
        });
        if (!arrived) {
            state.SkipWithError(("the change into " + target + " never ended").c_str());
            return;
        }
        state.SetIterationTime(runMs / 1000.0);
        all.wallMs += Milliseconds(std::chrono::steady_clock::now() - wallStart).count();
        all.engineMs += runMs;
        all.longestEngineMs.push_back(longest.engineMs);
        all.longestCpuMs.push_back(longest.cpuMs);
        ++all.runs;
    }
    state.SetLabel("from " + from);
    state.counters["frames"] = static_cast<double>(all.frames) / all.runs;
    state.counters["longestFrameMs"] = ChangeFrames::largest(all.longestEngineMs);
    state.counters["medianLongestFrameMs"] = ChangeFrames::median(all.longestEngineMs);
    state.counters["longestFrameCpuMs"] = ChangeFrames::largest(all.longestCpuMs);
    state.counters["medianLongestFrameCpuMs"] = ChangeFrames::median(all.longestCpuMs);
    state.counters["meanFrameMs"] = all.engineMs / all.frames;
    // Engine frames plus the waits for texture decodes between them.
    state.counters["wallMs"] = all.wallMs / all.runs;
}

void registerLocation(const std::string& location) {
    const struct {
        const char* name;
        Drawing drawing;
    } renderers[] = {
        {"null", Drawing::nullRenderer}, {"sdl", Drawing::sdlRecorded}, {"sdl_rasterised", Drawing::sdlRasterised}};
    for (const auto& renderer : renderers) {
        benchmark::RegisterBenchmark(("BM_SteadyFrame/" + location + "/" + renderer.name).c_str(), BM_SteadyFrame,
                                     location, renderer.drawing)
            ->Iterations(framesFor(renderer.drawing))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(("BM_LocationChange/" + location).c_str(), BM_LocationChange, location)
        ->Iterations(kChangeRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    for (const std::string& location : DemoLocations::names()) {
        registerLocation(location);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
