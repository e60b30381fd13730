/*
 * Checks that both removing all actions and resetting the shared ActionManager leave living nodes
 * without running actions.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/runtime/Scheduler.h"

namespace hx {
namespace {

TEST(ActionManagerReset, DropsTheActionsOfEveryTarget) {
    ActionManager::resetShared();
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.emplace_back(Node::create());
        // No scene holds these nodes, so they are entered by hand and need the matching onExit()
        // below.
        nodes.back()->onEnter();
        nodes.back()->runAction(DelayTime::create(1));
    }
    ASSERT_EQ(ActionManager::shared().numberOfRunningActions(), 3u);
    ActionManager::shared().removeAllActions();
    EXPECT_EQ(ActionManager::shared().numberOfRunningActions(), 0u);
    // Gives the reset an action to drop, since the manager is empty by now.
    nodes.front()->runAction(DelayTime::create(1));
    ActionManager::resetShared();
    for (auto& node : nodes) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->onExit();
    }
    nodes.clear();
    AutoreleasePool::shared().drain();
}

}  // namespace
}  // namespace hx
