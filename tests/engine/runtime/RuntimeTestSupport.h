#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"

namespace hx::test {

// Every singleton of the runtime fresh, a window of 1280 x 800 and a virtual clock.
class RuntimeTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Log::setEcho(false);
        resetAll();
        Clock::shared().makeVirtual(1000000);
        Director::shared().setWinSize({1280, 800});
    }
    void TearDown() override {
        resetAll();
        Clock::shared().reset();
    }

    static void resetAll() {
        Director::resetShared();
        TouchDispatcher::resetShared();
        NotificationCenter::resetShared();
        ActionManager::resetShared();
        Scheduler::resetShared();
        AutoreleasePool::shared().drain();
    }

    // What a host does each frame: advance the clock by the delta, then run the frame.
    static void runFrames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) {
            Clock::shared().advance(delta);
            Director::shared().mainLoop(delta);
        }
    }
};

// Records what happens to nodes in one shared list of lines such as "a.onEnter".
class EventLog {
public:
    void add(const std::string& line) { lines_.push_back(line); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

// A scene that logs its lifecycle and its destruction.
class RecordingScene : public Scene {
public:
    RecordingScene(std::string name, EventLog& events) : name_(std::move(name)), events_(events) {
        events_.add(name_ + ".created");
    }
    ~RecordingScene() override { events_.add(name_ + ".destroyed"); }
    static RecordingScene* create(const std::string& name, EventLog& events) {
        return makeAutoreleased<RecordingScene>(name, events);
    }

    void onEnter() override {
        events_.add(name_ + ".onEnter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        events_.add(name_ + ".onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        events_.add(name_ + ".onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        events_.add(name_ + ".onExit");
        Scene::onExit();
    }

private:
    std::string name_;
    EventLog& events_;
};

// Counts draw calls and remembers the colour quads it was given.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        Texture2D* texture;
        std::vector<TexturedQuad> quads;
    };

    void beginFrame(Size /*viewSize*/, Color4B /*clearColor*/) override {
        ++frames;
        calls.clear();
    }
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc /*blend*/) override {
        calls.push_back({texture, std::vector<TexturedQuad>(quads, quads + count)});
        countDrawCall(count);
    }
    void endFrame() override { finishCounting(); }

    int frames = 0;
    std::vector<Call> calls;
};

}  // namespace hx::test
