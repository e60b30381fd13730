// Media costs: one frame of 2,000 sprites drawn through the SDL off-screen renderer, in one batch
// against each sprite on its own; and decoding several atlases on the texture cache's worker
// thread against decoding them one by one on the engine thread.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"

namespace {

using namespace hx;
using Clock = std::chrono::steady_clock;

constexpr int kSprites = 2000;
constexpr int kAtlases = 6;
// At four bytes a pixel one atlas decodes to 1024 * 1024 * 4 bytes, 4 MiB, so an iteration over
// all six produces 24 MiB.
constexpr int kAtlasPixels = 1024;
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 800;

// Generated pictures live here for the whole run.
const std::filesystem::path& scratchFolder() {
    // Built on the first call and reused after that; the process id in the name keeps two runs at
    // once out of each other's files.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("hx-bench-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// A noisy atlas (so it compresses and decodes like real art rather than a flat colour).
std::string makeAtlas(const std::string& name, int size) {
    const std::string path = (scratchFolder() / name).string();
    // The name alone decides reuse and `size` is not compared, so one name must keep one size.
    // Both sprite benchmarks share sprites.png this way, and a benchmark function that is entered
    // again does not encode its pictures again.
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    // Seeding per picture gives every atlas of one size the same pixels, so the decodes cost alike
    // and differ only in path.
    Random::shared().seed(7);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const auto pixel = static_cast<std::size_t>(i / 4);
        // Red follows the column and green the row, both wrapping at 256 in the cast: column 300
        // gives 44 before the noise is mixed in.
        rgba[i] = static_cast<uint8_t>((pixel % static_cast<std::size_t>(size)) ^ Random::shared().below(32));
        rgba[i + 1] = static_cast<uint8_t>((pixel / static_cast<std::size_t>(size)) + Random::shared().below(16));
        rgba[i + 2] = static_cast<uint8_t>(Random::shared().below(256));
        rgba[i + 3] = static_cast<uint8_t>(128 + Random::shared().below(128));
    }
    stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4);
    return path;
}

std::vector<std::string> makeAtlases() {
    std::vector<std::string> paths;
    for (int i = 0; i < kAtlases; ++i) {
        paths.push_back(makeAtlas("atlas-" + std::to_string(i) + ".png", kAtlasPixels));
    }
    return paths;
}

// kSprites small sprites of one atlas spread over the frame, a few turned, under `parent`.
void addSprites(Node& parent, Texture2D* texture) {
    // Seeding again here undoes whatever makeAtlas drew, or did not draw when the file existed, so
    // both sprite benchmarks get the same cells and positions.
    Random::shared().seed(11);
    for (int i = 0; i < kSprites; ++i) {
        // Cells start at 0 to 224 in steps of 32, so the last one ends at 256, the edge of the
        // atlas the callers pass.
        const auto column = static_cast<float>(Random::shared().below(8) * 32);
        const auto row = static_cast<float>(Random::shared().below(8) * 32);
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(column, row, 32, 32));
        sprite->setPosition(static_cast<float>(Random::shared().below(kFrameWidth)),
                            static_cast<float>(Random::shared().below(kFrameHeight)));
        // Every fifth sprite is turned, 400 of the 2,000.
        sprite->setRotation(i % 5 == 0 ? 30.0f : 0.0f);
        parent.addChild(sprite);
    }
}

// Draws the tree under `root` once per iteration. The renderer is created before the timed loop,
// so its set-up is not measured.
void drawFrames(benchmark::State& state, Node& root) {
    auto renderer = SdlRenderer::createOffscreen(kFrameWidth, kFrameHeight);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    for (auto _ : state) {
        renderer->beginFrame(Size(kFrameWidth, kFrameHeight), Color4B{0, 0, 0, 255});
        root.visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        // Kept inside the loop so that the time covers the pixels as well as the recording of the
        // calls.
        renderer->rasteriseRecordedFrame();
    }
    // Read once after the loop: the tree does not change between frames, so the last frame stands
    // for them all.
    state.counters["drawCalls"] = static_cast<double>(renderer->drawCallsLastFrame());
    state.counters["quads"] = static_cast<double>(renderer->quadsLastFrame());
}

void BM_FrameOf2000SpritesInOneBatch(benchmark::State& state) {
    Texture2D* texture = TextureCache::shared().addImage(makeAtlas("sprites.png", 256));
    // The RefPtr holds the batch through the drain below, which empties the pool before timing
    // starts.
    RefPtr<SpriteBatch> batch = SpriteBatch::createWithTexture(texture, kSprites);
    addSprites(*batch, texture);
    AutoreleasePool::shared().drain();
    drawFrames(state, *batch);
}
BENCHMARK(BM_FrameOf2000SpritesInOneBatch)->Unit(benchmark::kMillisecond);

// The same sprites as the batched benchmark under a plain node, so the parent is the only
// difference between the two figures.
void BM_FrameOf2000SpritesWithoutBatch(benchmark::State& state) {
    Texture2D* texture = TextureCache::shared().addImage(makeAtlas("sprites.png", 256));
    RefPtr<Node> root = Node::create();
    addSprites(*root, texture);
    AutoreleasePool::shared().drain();
    drawFrames(state, *root);
}
BENCHMARK(BM_FrameOf2000SpritesWithoutBatch)->Unit(benchmark::kMillisecond);

// The engine thread's share is what a frame loop would stall for; the rest overlaps frames.
void reportEngineThreadTime(benchmark::State& state, Clock::duration engineThread) {
    // `engineThread` is the sum over the whole run; kAvgIterations divides it by the iteration
    // count.
    state.counters["engineThreadMs"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(engineThread).count(), benchmark::Counter::kAvgIterations);
}

void BM_DecodeAtlasesOnTheWorker(benchmark::State& state) {
    const std::vector<std::string> atlases = makeAtlases();
    Clock::duration engineThread{};
    for (auto _ : state) {
        // An empty cache makes each iteration decode again. The reset falls before `start`, so it
        // counts in the iteration's time but not in engineThreadMs.
        TextureCache::resetShared();
        int arrived = 0;
        auto start = Clock::now();
        for (const std::string& path : atlases) {
            // The callback refers to the local `arrived`, which is sound because the loop below
            // does not leave the iteration until all six have reported.
            TextureCache::shared().addImageAsync(path, [&arrived](Texture2D*) { ++arrived; });
        }
        engineThread += Clock::now() - start;
        while (arrived < kAtlases) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // a frame's other work
            // Restarted after the sleep, so only the delivery is added to the engine thread's
            // share.
            start = Clock::now();
            TextureCache::shared().deliverCompletions();
            engineThread += Clock::now() - start;
        }
    }
    reportEngineThreadTime(state, engineThread);
}
// Real time is needed because the default, the CPU time of the benchmark's thread, would miss both
// the worker's decoding and the sleeps.
BENCHMARK(BM_DecodeAtlasesOnTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAtlasesOnTheEngineThread(benchmark::State& state) {
    const std::vector<std::string> atlases = makeAtlases();
    Clock::duration engineThread{};
    for (auto _ : state) {
        TextureCache::resetShared();
        const auto start = Clock::now();
        for (const std::string& path : atlases) {
            // Here the whole decode falls between the two clock readings, so engineThreadMs comes
            // close to the iteration time.
            benchmark::DoNotOptimize(TextureCache::shared().addImage(path));
        }
        engineThread += Clock::now() - start;
    }
    reportEngineThreadTime(state, engineThread);
}
BENCHMARK(BM_DecodeAtlasesOnTheEngineThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    FileUtils::shared().setPopupNotify(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TextureCache::resetShared();
    std::error_code ignored;
    // With an error code a failed removal does not throw, and the exit status stays 0.
    std::filesystem::remove_all(scratchFolder(), ignored);
    return 0;
}
