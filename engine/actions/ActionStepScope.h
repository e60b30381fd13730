#pragma once

namespace hx {

class Action;

// Marks the outermost action being stepped. A member of a container may run code (a call-back)
// that stops that action or cleans up its node; containers ask `rootWasDropped()` after running a
// member and then stop at once, so nothing more runs on a node that has let the action go.
//
// Whether the action manager held the root is looked up lazily, the first time a container is
// about to run member code with side effects in this step (`beforeMemberCode()`), so a frame in
// which no member starts or finishes costs no lookup. An action stepped directly (not through the
// action manager) is never reported as dropped.
class ActionStepScope {
public:
    // Becomes the current scope unless one is active already (nested steps keep the outer root).
    explicit ActionStepScope(Action* action);
    ~ActionStepScope();
    ActionStepScope(const ActionStepScope&) = delete;
    ActionStepScope& operator=(const ActionStepScope&) = delete;

    static void beforeMemberCode();
    [[nodiscard]] static bool rootWasDropped();

private:
    enum class Ownership { Unknown, Managed, Unmanaged };

    Action* root_;
    Ownership ownership_ = Ownership::Unknown;
    bool active_ = false;
};

}  // namespace hx
