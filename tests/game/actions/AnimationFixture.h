#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/Scheduler.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"

// The state of a node that the named animations change.
struct NodeState {
    hx::Vec2 offset;  // from the start position
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    int opacity = 255;
};

// A fresh engine and action library on a 2560 x 1440 screen with scaleFactor 2 and spriteScale 2:
// s = 2, k = 4 and the compact factor c = 0.75 (600 s = 1200 > 0.75 x 1440), all distinct, so a
// row that uses the wrong one shows.
class AnimationFixture : public ::testing::Test {
public:
    static constexpr float kS = 2;
    static constexpr float kK = 4;
    static constexpr float kC = 0.75f;
    static constexpr uint64_t kEndlessTimes = 2147483647;
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int64_t kSeed = 20261223;
    inline static const hx::Vec2 kStart{100, 200};

protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        hx::ActionManager::resetShared();
        hx::Scheduler::resetShared();
        hx::MessageBox::clearShownBoxes();
        setDisplay({2560, 1440}, kS, kK / kS);
        hx::Random::shared().seed(kSeed);
        node = makeNode();
        elapsed_ = 0;
    }

    void TearDown() override {
        node = nullptr;
        // Nodes drop their actions as they go, before the action manager starts afresh.
        hx::AutoreleasePool::shared().drain();
        HXActionManager::resetShared();
        hx::ActionManager::resetShared();
        resetDisplayGlobals();
    }

    // New display globals; the library starts afresh from them.
    static void setDisplay(hx::Size size, float scale, float sprites) {
        resetDisplayGlobals();
        screenSize = size;
        scaleFactor = scale;
        spriteScale = sprites;
        HXActionManager::resetShared();
    }

    static hx::RefPtr<hx::Node> makeNode() {
        hx::RefPtr<hx::Node> made = hx::Node::create();
        made->setPosition(kStart);
        made->onEnter();  // actions of a node off the stage wait paused
        return made;
    }

    static HXActionManager& library() { return *HXActionManager::sharedActionManager(); }

    // Runs `name` on the node; nullptr when the library builds nothing.
    hx::FiniteTimeAction* start(const std::string& name, hx::Node* target = nullptr) {
        hx::FiniteTimeAction* action = library().getActionByName(name);
        if (action != nullptr) {
            (target != nullptr ? target : node.get())->runAction(action);
        }
        return action;
    }

    // Advances the actions to `seconds` after the first step, in whole frames and one last
    // partial frame.
    void runUntil(double seconds) {
        while (seconds - elapsed_ > 1e-9) {
            const double delta = std::min<double>(kFrame, seconds - elapsed_);
            hx::ActionManager::shared().update(static_cast<float>(delta));
            elapsed_ += delta;
        }
    }

    static void expectState(const hx::Node& target, const NodeState& expected, const std::string& where) {
        EXPECT_NEAR(target.getPositionX() - kStart.x, expected.offset.x, 0.02) << where;
        EXPECT_NEAR(target.getPositionY() - kStart.y, expected.offset.y, 0.02) << where;
        EXPECT_NEAR(target.getRotation(), expected.rotation, 0.02) << where;
        EXPECT_NEAR(target.getScaleX(), expected.scaleX, 1e-3) << where;
        EXPECT_NEAR(target.getScaleY(), expected.scaleY, 1e-3) << where;
        EXPECT_NEAR(target.getOpacity(), expected.opacity, 1) << where;
    }

    hx::RefPtr<hx::Node> node;

private:
    double elapsed_ = 0;
};
