/*
 * Gives the action tests a running node and a way to step frames by hand. ActionsTest starts each
 * test on fresh singletons, and each frame goes through the Scheduler, which drives the
 * ActionManager, and ends by draining the autorelease pool. An action or node that nothing has
 * retained by then is gone, so tests keep a RefPtr to what they want to use later. NodeState and
 * its helpers let a test compare everything an action can change at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/runtime/Scheduler.h"

namespace hx::test {

// What the actions change on a node.
struct NodeState {
    Vec2 position;
    // The defaults describe a new node, so an expected state needs only the fields that a test
    // changes.
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool visible = true;
};

inline NodeState stateOf(const Node& node) {
    // The values are matched by position and have to follow the order of the fields in NodeState.
    return {node.getPosition(), node.getScaleX(), node.getScaleY(), node.getRotation(),
            node.getOpacity(),  node.getColor(),  node.isVisible()};
}

inline void applyState(Node& node, const NodeState& state) {
    node.setPosition(state.position);
    node.setScale(state.scaleX, state.scaleY);
    node.setRotation(state.rotation);
    node.setOpacity(state.opacity);
    node.setColor(state.color);
    node.setVisible(state.visible);
}

inline void expectState(const NodeState& actual, const NodeState& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.position.x, expected.position.x, tolerance);
    EXPECT_NEAR(actual.position.y, expected.position.y, tolerance);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, tolerance);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, tolerance);
    EXPECT_NEAR(actual.rotation, expected.rotation, tolerance);
    // Opacity, colour and visibility are whole values, so the tolerance does not apply to them.
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.color, expected.color);
    EXPECT_EQ(actual.visible, expected.visible);
}

// A running node under a running root, on fresh singletons; frames go through the scheduler.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        ActionManager::resetShared();
        Scheduler::resetShared();
        AutoreleasePool::shared().drain();
        root_ = Node::create();
        root_->onEnter();
        node = Node::create();
        root_->addChild(node);
        // Drops the pool's references, so that root_ owns the root and the tree alone owns the
        // node.
        AutoreleasePool::shared().drain();
    }

    void TearDown() override {
        // The tree is left and cleaned up while the singletons it used still stand; they are
        // replaced only after the nodes have been let go.
        root_->onExit();
        root_->cleanup();
        root_ = nullptr;
        AutoreleasePool::shared().drain();
        ActionManager::resetShared();
        Scheduler::resetShared();
    }

    void runFrame(float delta) {
        // Counted before the update, so a call-back that runs in the first frame reads 1.
        ++frame;
        Scheduler::shared().update(delta);
        AutoreleasePool::shared().drain();
    }

    void runFrames(int count, float delta) {
        for (int i = 0; i < count; ++i) {
            runFrame(delta);
        }
    }

    // A node under the root that the tree alone keeps alive.
    Node* addNode() {
        // The pool's reference lasts until the end of the next frame. Once the node is taken out
        // of the tree, the pointer must not be used after that.
        Node* child = Node::create();
        root_->addChild(child);
        return child;
    }

    [[nodiscard]] Node* root() const { return root_.get(); }

    Node* node = nullptr;  // kept alive by the root
    int frame = 0;         // the frame running or last run, from 1

private:
    RefPtr<Node> root_;
};

}  // namespace hx::test
