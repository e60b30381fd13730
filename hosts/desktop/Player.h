#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/base/Geometry.h"
#include "hosts/desktop/FrameStats.h"
#include "hosts/desktop/Inspector.h"
#include "hosts/desktop/LiveReload.h"
#include "hosts/desktop/PlayerOptions.h"
#include "hosts/desktop/TouchEvent.h"

class HXRecordingPlatformHost;

namespace hx::desktop {

// What the player draws with; chosen by the host (window or headless) from the options.
struct PlayerBackends {
    std::unique_ptr<Renderer> renderer;  // none: nothing is drawn
    bool keepsFrames = false;            // the renderer can write the last frame as PNG
};

// The engine as the desktop host runs it: set-up from the options, the frame loop, and every
// input the host can deliver. The headless driver and the window both drive it.
//
// Construction prepares the engine (clock, random seed, files, host bridge, audio, window size,
// renderer, dump sections and node lookup); `launch()` hands over to the game.
class Player {
public:
    // Game time of a headless frame.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The id of the finger that `tap` uses.
    static constexpr int kTapFingerId = 0;

    explicit Player(PlayerOptions options, PlayerBackends backends = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Hands over to the game (GameStartup); a launch that throws is logged.
    void launch();

    [[nodiscard]] const PlayerOptions& options() const { return options_; }
    // Frames of exactly kFrameSeconds on the virtual clock, every texture load done by the next
    // frame: headless, and in a window whose session is recorded (so that it replays to the frame).
    [[nodiscard]] bool runsFixedFrames() const { return options_.headless || !options_.record.empty(); }
    [[nodiscard]] HXRecordingPlatformHost& host() { return *host_; }
    [[nodiscard]] FrameStats& frameStats() { return frameStats_; }
    [[nodiscard]] Inspector& inspector() { return inspector_; }
    // Rebuilds the running location from its description (see LiveReload); the fault when it could not.
    std::optional<ReloadFault> reload() { return liveReload_.reload(); }

    // One frame of `delta` seconds; with fixed frames the virtual clock advances first. While in
    // the background the frame loop is stopped: only the clock moves.
    void runFrame(double delta);
    // `count` frames of kFrameSeconds each.
    void runFrames(int64_t count);

    // A touch begins at `point`, a frame runs, the touch ends there, another frame runs.
    void tap(Vec2 point);
    // Delivers the event, then runs one frame.
    void touch(const TouchEvent& event);
    // Delivers the event without running a frame (the window delivers between its frames).
    void deliverTouch(const TouchEvent& event);
    void back();
    // The back key without a frame.
    void deliverBack();
    void videoFinished();

    void enterBackground();
    void enterForeground();
    [[nodiscard]] bool isInBackground() const { return inBackground_; }

    [[nodiscard]] bool canWriteScreenshot() const { return backends_.renderer && backends_.keepsFrames; }
    bool writeScreenshot(const std::string& file);

    // Every dump section; the perf window starts again.
    [[nodiscard]] nlohmann::json dump();

    // Called after every frame that ran (the window presents and handles its events there).
    void setAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    void requestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool isQuitRequested() const { return quitRequested_; }

private:
    void prepareClockAndRandom() const;
    void prepareFiles() const;
    void prepareAudio() const;
    void registerDumpSections();
    // Runs `work` and counts its real time towards the current frame.
    void timed(const std::function<void()>& work);

    PlayerOptions options_;
    Inspector inspector_;
    LiveReload liveReload_;
    PlayerBackends backends_;
    std::unique_ptr<HXRecordingPlatformHost> host_;
    FrameStats frameStats_;
    std::function<void()> afterFrame_;
    std::vector<std::string> ownSections_;
    bool inBackground_ = false;
    bool quitRequested_ = false;
};

}  // namespace hx::desktop
