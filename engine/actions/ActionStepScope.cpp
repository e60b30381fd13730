/*
 * Remembers, for the length of the outermost step, which action is being stepped and whether the
 * action manager held it. A root counts as dropped only if it was held before member code ran and
 * no longer is.
 */
#include "engine/actions/ActionStepScope.h"

#include "engine/actions/ActionManager.h"

namespace hx {
namespace {
// The engine runs actions on one thread only.
ActionStepScope* currentScope = nullptr;
}  // namespace

ActionStepScope::ActionStepScope(Action* action) : root_(action) {
    if (currentScope == nullptr) {
        currentScope = this;
        active_ = true;
    }
}

ActionStepScope::~ActionStepScope() {
    if (active_) {
        currentScope = nullptr;
    }
}

void ActionStepScope::beforeMemberCode() {
    // Looked up once per step, and before the member runs: afterwards, a dropped root would pass
    // for one that was never managed.
    if (currentScope != nullptr && currentScope->ownership_ == Ownership::Unknown) {
        currentScope->ownership_ =
            ActionManager::shared().hasAction(currentScope->root_) ? Ownership::Managed : Ownership::Unmanaged;
    }
}

bool ActionStepScope::rootWasDropped() {
    return currentScope != nullptr && currentScope->ownership_ == Ownership::Managed &&
           !ActionManager::shared().hasAction(currentScope->root_);
}

}  // namespace hx
