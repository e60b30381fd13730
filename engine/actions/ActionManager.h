#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace hx {

class Action;
class Node;

// Runs the actions of every node, once a frame, in the order the nodes first got an action.
// Actions are retained while they run; targets are not (a node removes its actions when it
// is cleaned up or destroyed, also from inside an action's own step).
class ActionManager {
public:
    static ActionManager& shared();
    // Drops every action (tests start fresh with this).
    static void resetShared();

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t numberOfRunningActions() const;
    // True while `action` is registered (running or paused) on its node.
    [[nodiscard]] bool hasAction(const Action* action) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const;

    void update(float delta);

    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained; nullptr marks a removed slot during a step
        bool paused = false;
    };

    Entry* find(const Node* target) const;
    void removeActionAt(Entry& entry, std::size_t index);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
};

}  // namespace hx
