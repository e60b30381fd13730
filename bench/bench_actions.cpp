// Per-frame cost of running actions: 10,000 nodes each looping an eased move and scale, against a
// plain loop doing the same arithmetic on an array.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace {

using namespace hx;

// These constants feed both the action loop and the plain loop, so a changed duration or distance
// reaches both. The order of the segments is written out twice, in makeLoop and in
// PlainAnimation::frame, and must be changed in both for the ratio to mean anything.
constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60;
constexpr float kMoveSeconds = 0.5f;
constexpr float kScaleSeconds = 0.4f;
constexpr float kMoveBy = 10;
constexpr float kBigScale = 1.5f;
constexpr float kRate = 2;

// The loop each node runs: out and back, growing and shrinking on the way.
ActionInterval* makeLoop() {
    // The two moves are relative and cancel out (+10, then -10), while the scales name absolute
    // targets (1.5, then 1), so a node ends each round where it began and can loop without
    // drifting.
    return RepeatForever::create(Sequence::create(EaseInOut::create(MoveBy::create(kMoveSeconds, {kMoveBy, 0}), kRate),
                                                  EaseSineInOut::create(ScaleTo::create(kScaleSeconds, kBigScale)),
                                                  EaseInOut::create(MoveBy::create(kMoveSeconds, {-kMoveBy, 0}), kRate),
                                                  EaseSineInOut::create(ScaleTo::create(kScaleSeconds, 1))));
}

// kNodes running nodes under one root, each with the loop started at a different phase.
class AnimatedNodes {
public:
    AnimatedNodes() {
        // Starts from a fresh manager, so that an update steps only the actions added below.
        ActionManager::resetShared();
        root_ = Node::create();
        // Entered before the children are added, so that each joins a root that is already
        // running.
        root_->onEnter();
        for (int i = 0; i < kNodes; ++i) {
            Node* node = Node::create();
            // Rows of 100: node 257 stands at (57, 2).
            node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
            root_->addChild(node);
            node->runAction(makeLoop());
        }
        AutoreleasePool::shared().drain();
        // 37 frames are about 0.617 s, past the first move (0.5 s) and some 29% into the growing
        // scale.
        for (int frame = 0; frame < 37; ++frame) {
            ActionManager::shared().update(kFrame);  // off the start of every member
        }
    }
    ~AnimatedNodes() {
        // The tree is taken down and its last reference here dropped while the manager still
        // stands; the manager is reset only after the pool has drained.
        root_->onExit();
        root_->cleanup();
        root_ = nullptr;
        AutoreleasePool::shared().drain();
        ActionManager::resetShared();
    }
    AnimatedNodes(const AnimatedNodes&) = delete;
    AnimatedNodes& operator=(const AnimatedNodes&) = delete;

    void frame() { ActionManager::shared().update(kFrame); }
    [[nodiscard]] float firstX() const { return root_->getChildren().front()->getPositionX(); }

private:
    RefPtr<Node> root_;
};

// The same animation as plain data: elapsed time, then the segment and its eased progress.
class PlainAnimation {
public:
    PlainAnimation() : items_(kNodes) {
        for (int i = 0; i < kNodes; ++i) {
            items_[i].x = items_[i].startX = static_cast<float>(i % 100);
        }
    }

    void frame() {
        // 2 * 0.5 + 2 * 0.4 = 1.8 s, or 108 frames a round; the segments end at about 0.5, 0.9,
        // 1.4 and 1.8 s.
        constexpr double kCycle = 2.0 * kMoveSeconds + 2.0 * kScaleSeconds;
        for (Item& item : items_) {
            item.elapsed += kFrame;
            // Each segment subtracts the time before it and divides by its own length: t = 1.2
            // lies in the third, at (1.2 - 0.9) / 0.5 = 0.6 before easing. The field a segment
            // leaves alone keeps its last value.
            const double t = std::fmod(item.elapsed, kCycle);
            if (t < kMoveSeconds) {
                item.x = item.startX + kMoveBy * static_cast<float>(easing::inOut(t / kMoveSeconds, kRate));
            } else if (t < kMoveSeconds + kScaleSeconds) {
                const double p = easing::sineInOut((t - kMoveSeconds) / kScaleSeconds);
                item.scale = 1 + (kBigScale - 1) * static_cast<float>(p);
            } else if (t < 2 * kMoveSeconds + kScaleSeconds) {
                const double p = easing::inOut((t - kMoveSeconds - kScaleSeconds) / kMoveSeconds, kRate);
                item.x = item.startX + kMoveBy - kMoveBy * static_cast<float>(p);
            } else {
                const double p = easing::sineInOut((t - 2 * kMoveSeconds - kScaleSeconds) / kScaleSeconds);
                item.scale = kBigScale + (1 - kBigScale) * static_cast<float>(p);
            }
        }
        // Makes the compiler treat the array as read and memory as changed each frame, so it
        // cannot drop the stores.
        benchmark::DoNotOptimize(items_.data());
        benchmark::ClobberMemory();
    }

private:
    struct Item {
        double elapsed = 0;
        float startX = 0;
        float x = 0;
        float scale = 1;
    };
    std::vector<Item> items_;
};

// Takes the callable as a template parameter, so that the plain loop is not charged for a
// type-erased call.
template <typename Frame>
double secondsFor(benchmark::IterationCount frames, Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < frames; ++i) {
        frame();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ActionManagerFrame(benchmark::State& state) {
    AnimatedNodes nodes;
    // Taken after the nodes are built and warmed up, so that only the frames count.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        nodes.frame();
    }
    const double actionSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(nodes.firstX());
    // The plain loop over as many frames, outside the timed region, for the ratio.
    PlainAnimation plain;
    // state.iterations() is read after the loop has ended, when it equals the frames just played.
    const double plainSeconds = secondsFor(state.iterations(), [&] { plain.frame(); });
    const auto frames = static_cast<double>(state.iterations());
    state.counters["actions_us_per_frame"] = 1e6 * actionSeconds / frames;
    state.counters["plain_us_per_frame"] = 1e6 * plainSeconds / frames;
    // Both times cover the same number of frames, so they divide directly: 300 against 100
    // microseconds a frame gives 3.
    state.counters["ratio_actions_to_plain"] = actionSeconds / plainSeconds;
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_ActionManagerFrame)->Unit(benchmark::kMicrosecond);

// The plain loop under the library's own timing, as a check beside the ratio measured by hand
// above.
void BM_PlainArrayFrame(benchmark::State& state) {
    PlainAnimation plain;
    for (auto _ : state) {
        plain.frame();
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_PlainArrayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
