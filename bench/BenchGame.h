#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/DemoLocations.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TransitionFade.h"
#include "game/app/HXGlobals.h"
#include "game/flow/HXStartScene.h"
#include "game/scene/HXLayer.h"
#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/RendererFactory.h"
#include "hosts/desktop/StageQuery.h"
#include "hosts/desktop/ThreadCpuTime.h"
#include "tests/support/GameSingletons.h"

namespace hx::bench {

// What a frame cost the engine thread: its work as the dump's `perf` key counts it (real time, so
// a thread preempted by other processes is charged for the wait), and the thread's CPU time
// meanwhile (which other processes do not inflate; the wait for texture decodes before the frame
// hardly uses any).
struct FrameCost {
    double engineMs = 0;
    double cpuMs = 0;
};

// One headless run of the game as hxplay plays it, started from nothing: every singleton and the
// display globals fresh, an empty save folder of its own (removed again at the end), the desktop
// game installed, ready to launch into `startLocation` (empty: the title scene).
class BenchGame {
public:
    static constexpr int kMaxSettleFrames = 3600;
    static constexpr int kSettledFrames = 60;

    BenchGame(const std::string& startLocation, desktop::RendererKind renderer)
        : options_(optionsFor(startLocation, renderer)),
          player_(options_, desktop::RendererFactory::create(options_, nullptr)) {}
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    [[nodiscard]] desktop::Player& player() { return player_; }
    void launch() { player_.launch(); }
    // Launches and plays until `name` runs on its own; false when it never arrived.
    bool launchInto(const std::string& name) {
        launch();
        return settleIn(name);
    }

    // The location layer of the scene shown (or being faded in), or null.
    [[nodiscard]] static HXLayer* runningLocation() {
        return dynamic_cast<HXLayer*>(desktop::StageQuery::locationLayer());
    }
    // `name` runs on its own: no transition, no texture still on its way.
    [[nodiscard]] static bool isRunning(const std::string& name) {
        const HXLayer* layer = runningLocation();
        return layer != nullptr && layer->locationName == name && !Director::shared().isTransitioning() &&
               TextureCache::shared().pendingAsyncRequests() == 0;
    }

    // The director draws the title scene now (under a fade: the scene beneath the colour).
    [[nodiscard]] static bool titleIsDrawn() {
        const Scene* scene = Director::shared().getRunningScene();
        if (const auto* fade = dynamic_cast<const TransitionFade*>(scene)) {
            scene = fade->getVisibleScene();
        }
        return scene != nullptr && dynamic_cast<const HXStartScene*>(
                                       scene->getChildByTag(desktop::StageQuery::kLocationLayerTag)) != nullptr;
    }
    // Launches and plays until the title is drawn (at most a minute of game time); `eachFrame`
    // hears the FrameCost of every frame, the launch counted towards the first. False when the
    // title never came.
    template <typename EachFrame>
    bool launchToTitle(EachFrame eachFrame) {
        const double cpuStart = threadCpuMs();
        launch();  // the player counts its work towards the first frame
        FrameCost carried{0, threadCpuMs() - cpuStart};
        for (int frame = 0; frame < kMaxSettleFrames && !titleIsDrawn(); ++frame) {
            eachFrame(playFrame(carried));
            carried = {};
        }
        return titleIsDrawn();
    }

    // Plays frames until `name` runs on its own (at most a minute of game time), then one more
    // second so that its entrance animations are over. False when it never arrived.
    bool settleIn(const std::string& name) {
        for (int frame = 0; frame < kMaxSettleFrames && !isRunning(name); ++frame) {
            player_.runFrame(desktop::Player::kFrameSeconds);
        }
        player_.runFrames(kSettledFrames);
        return isRunning(name);
    }

    // One change of location as a tap on a link starts it: goto_scene on the running location,
    // then frames until `target` runs on its own (at most a minute of game time). `eachFrame`
    // hears the FrameCost of every frame; the command's own cost counts towards the first frame,
    // as on a device the tap runs it inside one. False when `target` never ran.
    template <typename EachFrame>
    bool changeTo(const std::string& target, EachFrame eachFrame) {
        HXLayer* from = runningLocation();
        if (from == nullptr) {
            return false;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        from->runScript("goto_scene(" + target + ");");
        FrameCost carried{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                          threadCpuMs() - cpuStart};
        for (int frame = 0; frame < kMaxSettleFrames && !isRunning(target); ++frame) {
            eachFrame(playFrame(carried));
            carried = {};
        }
        return isRunning(target);
    }

private:
    // CPU time this thread has used, in milliseconds.
    [[nodiscard]] static double threadCpuMs() { return desktop::threadCpuSeconds() * 1e3; }

    // One frame, with `carried` (work done outside it on its behalf) added to its cost.
    FrameCost playFrame(FrameCost carried) {
        const double cpuStart = threadCpuMs();
        player_.runFrame(desktop::Player::kFrameSeconds);
        return {player_.frameStats().lastFrameMs() + carried.engineMs, threadCpuMs() - cpuStart + carried.cpuMs};
    }

    // Comes first so that it is made before, and undone after, everything else.
    class FreshStart {
    public:
        FreshStart() : saveDir_(uniqueSaveDir()) {
            Log::setEcho(false);
            reset();
            std::filesystem::remove_all(saveDir_);
        }
        ~FreshStart() {
            reset();
            std::filesystem::remove_all(saveDir_);
        }
        FreshStart(const FreshStart&) = delete;
        FreshStart& operator=(const FreshStart&) = delete;
        [[nodiscard]] const std::string& saveDir() const { return saveDir_; }

    private:
        static void reset() {
            testsupport::resetGameSingletons();
            resetDisplayGlobals();
            Clock::shared().reset();
        }
        static std::string uniqueSaveDir() {
            static int runs = 0;
            const std::string name = "hx_bench_" + std::to_string(::getpid()) + "_" + std::to_string(runs++);
            return (std::filesystem::temp_directory_path() / name).string();
        }
        std::string saveDir_;
    };

    desktop::PlayerOptions optionsFor(const std::string& startLocation, desktop::RendererKind renderer) const {
        desktop::PlayerOptions options;
        options.dataDir = benchDataDir();
        options.saveDir = fresh_.saveDir();
        options.headless = true;
        options.renderer = renderer;
        options.seed = 1;
        options.startLocation = startLocation;
        return options;
    }

    FreshStart fresh_;
    desktop::PlayerOptions options_;
    desktop::DesktopGame game_;
    desktop::Player player_;
};

}  // namespace hx::bench
