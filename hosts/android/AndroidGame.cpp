#include "hosts/android/AndroidGame.h"

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SavedFileWriter.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/backends/render/NullRenderer.h"
#if defined(__ANDROID__)
#include "engine/backends/gles2/Gles2Renderer.h"
#endif
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "game/app/HXPlatformHelper.h"
#include "hosts/android/AndroidAudioEngine.h"

namespace hx::android {

namespace {

// Lives until the process ends, as the application object of the host does: the process exits
// without tearing the game down (only an unloaded library shuts it down).
AndroidGame*& sharedGame() {
    static AndroidGame* game = nullptr;
    return game;
}

// The engine's services in the order they are to outlive each other: the director comes last, so
// that it is destroyed first when the process exits, while the services its scenes' destructors use
// (notifications, actions, timers, caches, audio) still exist.
void createServicesBeforeDirector() {
    NotificationCenter::shared();
    ActionManager::shared();
    Scheduler::shared();
    TouchDispatcher::shared();
    TextureCache::shared();
    SpriteFrameCache::shared();
    FileUtils::shared();
    AudioEngine::shared();
    Director::shared();
}

// The surface's renderer: on the device the GLES2 one, on the context the host's view made current
// (a new context after a recreated surface, into which the textures upload again as they are
// drawn). Off the device, and where no shader program can be made, nothing is drawn.
std::unique_ptr<Renderer> makeSurfaceRenderer([[maybe_unused]] int width, [[maybe_unused]] int height) {
#if defined(__ANDROID__)
    if (auto gles2 = Gles2Renderer::createForCurrentContext(width, height)) {
        return gles2;
    }
    hx::log("android: no OpenGL ES 2.0 renderer on this surface; drawing nothing");
#endif
    return std::make_unique<NullRenderer>();
}

}  // namespace

AndroidGame* AndroidGame::instance() {
    return sharedGame();
}

void AndroidGame::surfaceCreated(int width, int height) {
    if (width <= 0 || height <= 0) {
        hx::log("android: ignoring a surface of %d x %d pixels", width, height);
        return;
    }
    if (AndroidGame* game = instance()) {
        game->restoreGraphicsState(width, height);
        return;
    }
    createServicesBeforeDirector();
    sharedGame() = new AndroidGame(width, height);
    sharedGame()->launch(width, height);
}

void AndroidGame::setPaths(const std::string& dataDirectory, const std::string& writableDirectory) {
    if (!dataDirectory.empty()) {
        FileUtils::shared().setDataRoot(dataDirectory);
    }
    if (!writableDirectory.empty()) {
        FileUtils::shared().setWritablePath(writableDirectory);
    }
}

void AndroidGame::shutdown() {
    delete sharedGame();
    sharedGame() = nullptr;
}

AndroidGame::AndroidGame(int width, int height)
    : renderer_(makeSurfaceRenderer(width, height)), surfaceHeight_(height) {}

AndroidGame::~AndroidGame() {
    Director::shared().purge();
    // The scenes purged saved themselves; the process may end right after this.
    SavedFileWriter::shared().flush();
    Director::shared().setRenderer(nullptr);
    HXPlatformHelper::setHost(nullptr);
}

void AndroidGame::launch(int width, int height) {
    HXPlatformHelper::setHost(&host_);
    AudioEngine::setShared(std::make_unique<AndroidAudioEngine>());
    Director& director = Director::shared();
    director.setWinSize({static_cast<float>(width), static_cast<float>(height)});
    director.setRenderer(renderer_.get());
    application_.applicationDidFinishLaunching();
}

// The host lost its graphics context: a new renderer owns the new surface's state and takes the
// view size and clear colour from the director each frame. The window size and the display
// globals stay those of the launch; touches follow the new surface's height.
void AndroidGame::restoreGraphicsState(int width, int height) {
    Director& director = Director::shared();
    director.setRenderer(nullptr);
#if defined(__ANDROID__)
    // The old renderer's GL objects went with the old context: it must not delete them in the new one.
    if (auto* gles2 = dynamic_cast<Gles2Renderer*>(renderer_.get())) {
        gles2->forgetGlObjects();
    }
#endif
    renderer_ = makeSurfaceRenderer(width, height);
    director.setRenderer(renderer_.get());
    surfaceHeight_ = height;
    NotificationCenter::shared().postNotification("event_come_to_foreground");
}

void AndroidGame::renderFrame() {
    Director& director = Director::shared();
    if (director.isAnimating()) {
        director.mainLoop(director.getAnimationInterval());
    }
}

std::vector<TouchPoint> AndroidGame::toEnginePoints(const std::vector<TouchPoint>& points) const {
    std::vector<TouchPoint> converted;
    converted.reserve(points.size());
    for (const TouchPoint& point : points) {
        converted.push_back({point.id, {point.location.x, static_cast<float>(surfaceHeight_) - point.location.y}});
    }
    return converted;
}

void AndroidGame::touchesBegan(const std::vector<TouchPoint>& points) {
    TouchDispatcher::shared().touchesBegan(toEnginePoints(points));
}

void AndroidGame::touchesMoved(const std::vector<TouchPoint>& points) {
    TouchDispatcher::shared().touchesMoved(toEnginePoints(points));
}

void AndroidGame::touchesEnded(const std::vector<TouchPoint>& points) {
    TouchDispatcher::shared().touchesEnded(toEnginePoints(points));
}

void AndroidGame::touchesCancelled(const std::vector<TouchPoint>& points) {
    TouchDispatcher::shared().touchesCancelled(toEnginePoints(points));
}

void AndroidGame::backKeyPressed() {
    TouchDispatcher::shared().backKeyPressed();
}

void AndroidGame::pause() {
    application_.applicationDidEnterBackground();
}

void AndroidGame::resume() {
    application_.applicationWillEnterForeground();
}

}  // namespace hx::android
