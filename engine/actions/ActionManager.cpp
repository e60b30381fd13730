/*
 * Steps the registered actions through one heap-allocated entry per node, found by target in
 * byTarget_ and walked in order of arrival in entries_. An action is retained on being added and
 * released on being removed, whether by a caller or by update() once it is done. While updating_
 * is set, removal only blanks slots and detaches entries, so the loop's indexes and pointers stay
 * valid. compact() sweeps up what was left behind when the loop is over.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace hx {
namespace {
// Returns a reference to the pointer itself, so that resetShared can put a new manager in its
// place.
ActionManager*& sharedInstance() {
    static ActionManager* instance = new ActionManager();
    return instance;
}
}  // namespace

ActionManager& ActionManager::shared() {
    return *sharedInstance();
}

void ActionManager::resetShared() {
    delete sharedInstance();
    sharedInstance() = new ActionManager();
}

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    Entry* entry = find(target);
    if (entry == nullptr) {
        entry = new Entry();
        entry->target = target;
        // Taken only when the node gets a new entry; a node that already has one keeps its present
        // paused state.
        entry->paused = paused;
        entries_.push_back(entry);
        byTarget_[target] = entry;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    if (action == nullptr) {
        return;
    }
    // update() is walking this list by index. Erasing slot 1 of 3 would move the third action into
    // slot 1, and the loop, going on to slot 2, would miss it.
    if (updating_) {
        entry.actions[index] = nullptr;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Released last because this may destroy the action; by now the list no longer points to it.
    action->release();
}

void ActionManager::removeAllActions() {
    // Removing a target erases its entry (outside an update), so walk a copy of the targets.
    std::vector<Node*> targets;
    for (const Entry* entry : entries_) {
        if (entry->target != nullptr) {
            targets.push_back(entry->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    byTarget_.erase(target);
    std::vector<Action*> actions;
    actions.swap(entry->actions);
    // A null target tells update() to leave this entry, which must stay allocated while the loop
    // may still hold it. As the map no longer knows the node, an action added to it later in the
    // same update gets a fresh entry.
    entry->target = nullptr;
    if (!updating_) {
        entries_.erase(std::find(entries_.begin(), entries_.end(), entry));
        delete entry;
    }
    for (Action* action : actions) {
        if (action != nullptr) {
            action->release();
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    // The action is looked up through its own original target, so one whose node has no entry here
    // is ignored.
    Entry* entry = find(action->getOriginalTarget());
    if (entry == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            removeActionAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) {
            removeActionAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    // Goes backwards because, outside an update, removal shifts later actions down: taking out
    // index 2 of 4 moves index 3 to 2, and that one has been checked already.
    for (std::size_t i = entry->actions.size(); i-- > 0;) {
        if (entry->actions[i] != nullptr && entry->actions[i]->getTag() == tag) {
            removeActionAt(*entry, i);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (Action* action : entry->actions) {
        if (action != nullptr && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::numberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& [target, entry] : byTarget_) {
        count += numberOfRunningActionsInTarget(target);
    }
    return count;
}

bool ActionManager::hasAction(const Action* action) const {
    const Entry* entry = action == nullptr ? nullptr : find(action->getOriginalTarget());
    return entry != nullptr && std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end();
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry != nullptr && entry->paused;
}

void ActionManager::update(float delta) {
    updating_ = true;
    // Entries and actions added during this update wait for the next frame.
    const std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        // Fetched by index because a step may add an entry and make the vector move its storage;
        // the entry itself stays where it is. The paused flag is read once here, so pausing a node
        // from one of its steps takes effect on the next frame.
        Entry* entry = entries_[e];
        if (entry->target == nullptr || entry->paused) {
            continue;
        }
        const std::size_t actionCount = entry->actions.size();
        // The target is tested before the slot is read: removing all actions of the node empties
        // the list, and the old count would then run past its end.
        for (std::size_t a = 0; a < actionCount && entry->target != nullptr; ++a) {
            // Holds the action through its own step, which may drop the manager's reference.
            RefPtr<Action> action = entry->actions[a];
            if (!action) {
                continue;
            }
            action->step(delta);
            // The step may have removed the action, every action of the node, or the node itself.
            if (entry->target != nullptr && entry->actions[a] == action.get() && action->isDone()) {
                action->stop();
                removeActionAt(*entry, a);
            }
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (Entry* entry : entries_) {
        // Blank slots go first, so an entry with nothing but blanks counts as empty below and is
        // deleted in the same pass. Its paused flag goes with it.
        std::erase(entry->actions, nullptr);
    }
    auto emptyOrRemoved = [this](Entry* entry) {
        if (entry->target != nullptr && !entry->actions.empty()) {
            return false;
        }
        // A detached entry must not touch the map, where its former node may already have a new
        // entry.
        if (entry->target != nullptr) {
            byTarget_.erase(entry->target);
        }
        delete entry;
        return true;
    };
    std::erase_if(entries_, emptyOrRemoved);
}

}  // namespace hx
