/*
 * Sets up the engine's shared services for one run of the game and then drives it frame by frame.
 * The constructor chooses clock, files, audio and renderer from the options, launch() starts the
 * game, and runFrame() advances it. Input comes in two forms: the deliver methods only hand it
 * over, while touch(), back() and tap() also run frames so that the game reacts. Calls into the
 * game go through timed(), which feeds frameStats_. As the services are shared by the process, the
 * destructor takes back what still points into this object.
 */
#include "hosts/desktop/Player.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SavedFileWriter.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/backends/audio/RecordingAudioEngine.h"
#include "engine/backends/render/Renderer.h"
#include "engine/backends/sdl/SdlMixerAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/GameStartup.h"
#include "hosts/desktop/HudDriverSections.h"
#include "hosts/desktop/InspectorRenderer.h"
#include "hosts/desktop/LocationDriverSections.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/PlayerDumpSections.h"
#include "hosts/desktop/StageQuery.h"
#include "hosts/desktop/StaleDataWarning.h"
#include "hosts/desktop/ThreadCpuTime.h"
#include "hosts/desktop/TitleDriverSections.h"

namespace hx::desktop {

namespace {

// There is no default case, so a compiler that checks enum switches can point here when a phase is
// added.
void deliverToDispatcher(const TouchEvent& event) {
    auto& dispatcher = TouchDispatcher::shared();
    switch (event.phase) {
        case TouchEvent::Phase::down:
            dispatcher.touchBegan(event.id, event.point);
            break;
        case TouchEvent::Phase::move:
            dispatcher.touchMoved(event.id, event.point);
            break;
        case TouchEvent::Phase::up:
            dispatcher.touchEnded(event.id, event.point);
            break;
        case TouchEvent::Phase::cancel:
            dispatcher.touchCancelled(event.id, event.point);
            break;
    }
}

}  // namespace

// The initialisers read options_, not the parameter it was moved from, so options_ must be
// declared before host_. The clock, files and audio are ready before the Director gets its
// renderer.
Player::Player(PlayerOptions options, PlayerBackends backends)
    : options_(std::move(options)),
      backends_(std::move(backends)),
      host_(std::make_unique<HXRecordingPlatformHost>(options_.language)) {
    inspector_.setEnabled(options_.inspect);
    // A window can turn the inspector on at any time; headless it draws only with --inspect.
    if (backends_.renderer && (options_.inspect || !options_.headless)) {
        // The wrapper takes ownership of the real renderer and replaces it in backends_, so the
        // Director below is given the wrapper.
        backends_.renderer = std::make_unique<InspectorRenderer>(std::move(backends_.renderer), inspector_);
    }
    prepareClockAndRandom();
    prepareFiles();
    prepareAudio();
    HXPlatformHelper::setHost(host_.get());
    Director::shared().setWinSize(options_.size);
    Director::shared().setRenderer(backends_.renderer.get());
    registerDumpSections();
}

Player::~Player() {
    // Pending saves are flushed before anything is taken down.
    SavedFileWriter::shared().flush();
    // The "inspector" and "reload" sections capture this object and would dangle if they stayed
    // registered.
    for (const std::string& name : ownSections_) {
        DumpRegistry::shared().remove(name);
    }
    // Host and renderer are cleared only while they are still this player's, so a successor's are
    // left alone.
    if (HXPlatformHelper::host() == host_.get()) {
        HXPlatformHelper::setHost(nullptr);
    }
    if (Director::shared().getRenderer() == backends_.renderer.get()) {
        Director::shared().setRenderer(nullptr);
    }
}

void Player::prepareClockAndRandom() const {
    // The clock is made virtual before the seed is chosen, because without --seed the seed is read
    // from that clock.
    if (runsFixedFrames()) {
        Clock::shared().makeVirtual(options_.epoch);
    }
    Random::shared().seed(options_.seed.value_or(Clock::shared().wallSeconds()));
}

void Player::prepareFiles() const {
    std::error_code error;
    // The error_code overload reports a failure as false instead of throwing. A missing folder is
    // only a warning, and the run goes on.
    if (!std::filesystem::is_directory(options_.dataDir, error)) {
        hx::logWarning("hxplay: there is no data folder at %s; the game will find none of its files",
                       options_.dataDir.c_str());
    }
    StaleDataWarning::warnIfStale(options_.dataDir);
    FileUtils::shared().setDataRoot(options_.dataDir);
    FileUtils::shared().setWritablePath(options_.saveDir);
}

void Player::prepareAudio() const {
    if (options_.headless || options_.mute) {
        AudioEngine::setShared(std::make_unique<RecordingAudioEngine>());
    } else {
        AudioEngine::setShared(std::make_unique<SdlMixerAudioEngine>());
    }
}

void Player::registerDumpSections() {
    // This assignment replaces the list, so the two names registered here are appended after it.
    ownSections_ = PlayerDumpSections::addDefaults(DumpRegistry::shared(), frameStats_, *host_);
    HudDriverSections::add(DumpRegistry::shared(), NodeResolverRegistry::shared());
    TitleDriverSections::add(DumpRegistry::shared(), NodeResolverRegistry::shared());
    LocationDriverSections::add(NodeResolverRegistry::shared());
    DumpRegistry::shared().add("inspector", [this] { return inspector_.dumpJson(); });
    DumpRegistry::shared().add("reload", [this] { return liveReload_.dumpJson(); });
    ownSections_.insert(ownSections_.end(), {"inspector", "reload"});
}

void Player::launch() {
    // A game that fails to start leaves the engine without a scene; the player still answers.
    try {
        // An exception leaves timed() before it records anything, so a failed launch adds no work
        // to the statistics.
        timed([this] { GameStartup::launch(options_); });
    } catch (const std::exception& e) {
        hx::logError("hxplay: the game failed to launch: %s", e.what());
    }
    // The game's launch may seed the generator from its clock; a seed given on the command line wins.
    if (options_.seed) {
        Random::shared().seed(*options_.seed);
    }
}

// Measures elapsed time and this thread's CPU time separately; time spent waiting shows up only in
// the first. Input handling is measured here as well as the main loop.
void Player::timed(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    work();
    frameStats_.addWork(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                        threadCpuSeconds() - cpuStart);
}

void Player::runFrame(double delta) {
    // The virtual clock moves on even when the frame is skipped below, so game time also passes in
    // the background.
    if (runsFixedFrames()) {
        Clock::shared().advance(delta);
    }
    Director& director = Director::shared();
    // A skipped frame is not counted in the statistics, and neither live reload nor the
    // afterFrame_ callback runs for it.
    if (inBackground_ || !director.isAnimating()) {
        return;
    }
    if (runsFixedFrames()) {
        // On the virtual clock a decode or a sheet parse takes no game time: whatever the workers
        // were asked for is ready by the next frame, so runs repeat exactly. The wait is outside
        // the frame's timed work, as on a device the engine thread keeps drawing meanwhile.
        TextureCache::shared().waitForDecodes();
        SpriteFrameCache::shared().waitForPreparedSheets();
    }
    timed([&director, delta] { director.mainLoop(delta); });
    frameStats_.endFrame();
    liveReload_.afterFrame(options_.watch);
    if (afterFrame_) {
        afterFrame_();
    }
}

void Player::runFrames(int64_t count) {
    // The quit request is tested before each frame, so a frame that asks to quit is the last one.
    // A count of 0 or less runs none.
    for (int64_t i = 0; i < count && !quitRequested_; ++i) {
        runFrame(kFrameSeconds);
    }
}

// Takes two frames, one after each touch, so the game draws the pressed state before the finger
// lifts.
void Player::tap(Vec2 point) {
    touch({TouchEvent::Phase::down, kTapFingerId, point});
    touch({TouchEvent::Phase::up, kTapFingerId, point});
}

void Player::deliverTouch(const TouchEvent& event) {
    // The inspector sees the touch before the game's handlers can change the stage, and its own
    // cost stays out of the timed work.
    inspector_.observeTouch(event);
    timed([&event] { deliverToDispatcher(event); });
}

void Player::touch(const TouchEvent& event) {
    deliverTouch(event);
    runFrame(kFrameSeconds);
}

void Player::deliverBack() {
    timed([] { TouchDispatcher::shared().backKeyPressed(); });
}

void Player::back() {
    deliverBack();
    runFrame(kFrameSeconds);
}

void Player::videoFinished() {
    timed([] { GameStartup::videoFinished(); });
    runFrame(kFrameSeconds);
}

void Player::enterBackground() {
    if (inBackground_) {
        hx::logWarning("hxplay: already in the background");
        return;
    }
    inBackground_ = true;
    timed([] {
        // Touches are cancelled before the game is told, so it does not go into the background
        // with a finger down.
        TouchDispatcher::shared().cancelAllTouches();
        GameStartup::enterBackground();
    });
    Director::shared().stopAnimation();
}

void Player::enterForeground() {
    if (!inBackground_) {
        hx::logWarning("hxplay: not in the background");
        return;
    }
    // Cleared before the game is told; a call without a matching enterBackground() is logged and
    // changes nothing.
    inBackground_ = false;
    timed([] { GameStartup::enterForeground(); });
}

bool Player::writeScreenshot(const std::string& file) {
    // The check comes first, so the renderer is not touched when no screenshot can be written.
    return canWriteScreenshot() && backends_.renderer->writePng(file);
}

nlohmann::json Player::dump() {
    // Whoever reads the dump may look at the saved files next: they hold every save made before it.
    SavedFileWriter::shared().flush();
    return DumpRegistry::shared().dump();
}

}  // namespace hx::desktop
