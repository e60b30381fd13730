/*
 * Provides the common ground for the player tests: clean singletons, options for a headless run,
 * and a small game whose layer writes down its input. A test changes `options` and calls
 * installRecordingGame() if it wants that game, then makePlayer(), which launches it. Touches and
 * back keys then travel from the player to the RecordingLayer and end up as text in `events`. The
 * player is destroyed before the singletons are reset, since its destructor still works on them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/app/HXPlatformHelper.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/GameStartup.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/Player.h"

namespace hx::desktop::test {

// A location layer that writes down what reaches it: "began 0 (10,20)", "back", ...
class RecordingLayer : public Layer {
public:
    // Keeps a reference to the caller's vector, so the vector has to live as long as the layer
    // does. The two switches turn on touch and back key delivery to this layer.
    explicit RecordingLayer(std::vector<std::string>& events) : events_(events) {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    void onTouchesBegan(const std::vector<Touch*>& touches) override { record("began", touches); }
    void onTouchesMoved(const std::vector<Touch*>& touches) override { record("moved", touches); }
    void onTouchesEnded(const std::vector<Touch*>& touches) override { record("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch*>& touches) override { record("cancelled", touches); }
    void onBackKey() override { events_.push_back("back"); }

private:
    void record(const std::string& phase, const std::vector<Touch*>& touches) {
        for (const Touch* touch : touches) {
            // Coordinates are cut to whole numbers, so (10.9, 20.2) is written as (10,20). The
            // frame number is the count of finished frames at delivery: a touch sent after 3
            // frames reads "frame 3".
            const Vec2 p = touch->getLocation();
            events_.push_back(phase + " " + std::to_string(touch->getId()) + " (" + std::to_string(int(p.x)) + "," +
                              std::to_string(int(p.y)) + ") frame " +
                              std::to_string(Director::shared().getTotalFrames()));
        }
    }
    std::vector<std::string>& events_;
};

// Every singleton the player touches starts fresh; `makePlayer` builds a headless player whose
// launch runs a scene with a RecordingLayer (tag 1) holding a node named "door".
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Also done in TearDown; doing it here too protects the test from state left by tests that
        // do not use this fixture.
        resetAll();
        options.headless = true;
        options.renderer = RendererKind::null;
        // A folder that does not exist, so the results do not depend on game data.
        options.dataDir = std::string(HX_TEST_DATA_DIR) + "/no-such-folder";
        options.saveDir = ::testing::TempDir() + "hxplay-player-test";
        options.epoch = 5000;
    }
    void TearDown() override {
        // The player goes first, while the dump registry, the director and the platform host it
        // unregisters from are still the ones it used.
        player.reset();
        resetAll();
    }

    static void resetAll() {
        Director::resetShared();
        TouchDispatcher::resetShared();
        NotificationCenter::resetShared();
        ActionManager::resetShared();
        Scheduler::resetShared();
        // Drained after the resets above, so objects those resets put into the pool are released
        // here as well and do not reach the next test.
        AutoreleasePool::shared().drain();
        DumpRegistry::resetShared();
        NodeResolverRegistry::resetShared();
        GameStartup::reset();
        MessageBox::clearShownBoxes();
        Log::clearRecentLines();
        AudioEngine::resetShared();
        FileUtils::resetShared();
        HXPlatformHelper::setHost(nullptr);
        Clock::shared().reset();
    }

    void installRecordingGame() {
        // The hook captures this fixture, and so must not outlive it; GameStartup::reset() in
        // resetAll() drops it.
        GameStartup::install({.launch = [this](const PlayerOptions&) { runRecordingScene(); }});
    }

    void runRecordingScene() {
        Scene* scene = Scene::create();
        // The layer is autoreleased, so it has to be added to the scene before the pool is next
        // drained.
        auto* layer = makeAutoreleased<RecordingLayer>(events);
        Node* door = Node::create();
        door->setName("door");
        door->setContentSize({100, 50});
        door->setPosition(200, 300);  // anchor (0, 0): centre at (250, 325)
        Node* frame = Node::create();
        frame->setPosition(1000, 0);
        frame->setScale(0.5f);
        Node* window = Node::create();
        window->setName("window");
        window->setContentSize({40, 40});
        window->setPosition(100, 100);  // centre (120, 120) in the frame: (1060, 60) in the world
        frame->addChild(window);
        layer->addChild(door);
        layer->addChild(frame);
        scene->addChild(layer, 10, 1);
        Director::shared().runWithScene(scene);
    }

    Player& makePlayer() {
        // make_unique builds the new player before the assignment destroys an old one, whose
        // destructor would then clear shared state the new one relies on. A test that needs a
        // second player resets the first beforehand.
        player = std::make_unique<Player>(options);
        player->launch();
        return *player;
    }

    PlayerOptions options;
    std::unique_ptr<Player> player;
    std::vector<std::string> events;
};

}  // namespace hx::desktop::test
