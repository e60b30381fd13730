#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace hx {

// Base of the eases: runs an inner action over the same duration, giving it the eased progress
// ease(t) instead of t (the inner action is driven by progress, see ActionGroup). An eased value
// may leave [0, 1] (elastic eases overshoot); the inner action then extrapolates.
class ActionEase : public ActionInterval {
public:
    [[nodiscard]] ActionEase* clone() const override = 0;
    [[nodiscard]] ActionEase* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) final;
    [[nodiscard]] double getDurationSeconds() const override { return durationSeconds_; }

    [[nodiscard]] ActionInterval* getInnerAction() const { return inner_.get(); }
    // The eased progress for progress t.
    [[nodiscard]] virtual double ease(double t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);

    // An autoreleased Ease around `inner`, or nullptr (logged under `name`) without an inner action.
    template <typename Ease, typename... Parameters>
    static Ease* createAround(const char* name, ActionInterval* inner, Parameters... parameters) {
        if (inner == nullptr) {
            log("%s: no action to ease", name);
            return nullptr;
        }
        return makeAutoreleased<Ease>(inner, parameters...);
    }

private:
    RefPtr<ActionInterval> inner_;
    double durationSeconds_;  // the inner action's
};

}  // namespace hx
