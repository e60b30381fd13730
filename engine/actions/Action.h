#pragma once

#include "engine/base/Ref.h"

namespace hx {

class Node;

// Something that changes a node over time. The action manager owns running actions and steps
// them once a frame; an action's target is the node it runs on (not retained: a node drops its
// actions when it is cleaned up or destroyed).
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    [[nodiscard]] virtual Action* clone() const = 0;
    // The action that undoes this one, or nullptr when it has none.
    [[nodiscard]] virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    [[nodiscard]] virtual bool isDone() const { return true; }
    // Advances by `delta` seconds of frame time.
    virtual void step(float delta);
    // Applies progress `t` in [0, 1].
    virtual void update(float /*t*/) {}

    [[nodiscard]] Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;
    [[nodiscard]] FiniteTimeAction* reverse() const override = 0;

    // The duration without float rounding: containers of long repeats outgrow float precision.
    [[nodiscard]] virtual double getDurationSeconds() const { return duration_; }
    // Applies the state `seconds` after the start (0 <= seconds <= duration). Containers override it
    // to place their members by exact time instead of a rounded fraction of their duration.
    virtual void updateAtTime(double seconds) {
        update(duration_ > 0 && seconds < duration_ ? static_cast<float>(seconds / duration_) : 1.0f);
    }

protected:
    float duration_ = 0;
};

}  // namespace hx
