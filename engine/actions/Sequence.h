#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace hx {

// Runs its members one after another; lasts the sum of their durations. Time is exact: when a
// member ends in the middle of a frame, the rest of that frame's time goes to the next member in
// the same frame, and instants at a boundary run in that frame too (a call-back after a delay of
// 0.3 s fires on the frame where 0.3 s have passed; long chains do not drift).
// Reverses to the reverses of its members in the opposite order (nullptr if one has none).
//
//   node->runAction(Sequence::create({DelayTime::create(0.3f), CallFunc::create([] { ... })}));
class Sequence : public ActionGroup {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c, ...): two or more actions.
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second, More*... more) {
        return create({first, second, static_cast<FiniteTimeAction*>(more)...});
    }
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Sequence* clone() const override;
    [[nodiscard]] Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void updateAtTime(double seconds) override;
    void update(float t) override;

private:
    [[nodiscard]] double memberStart(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }
    // The member that `seconds` falls in (the first or last one outside the sequence's time).
    [[nodiscard]] std::size_t memberAt(double seconds) const;

    std::vector<double> ends_;  // end time of each member since the start
    std::size_t next_ = 0;      // time mode: the first member not yet done
    double nextStart_ = 0;      // time mode: its start time
    std::size_t cursor_ = 0;    // progress mode: the member placed last
};

}  // namespace hx
