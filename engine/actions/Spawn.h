#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace hx {

// Runs its members side by side, in member order each frame; lasts as long as its longest member.
// Reverses to the reverses of its members, the shorter ones delayed so that all of them end
// together (the exact time-reverse); nullptr if a member has no reverse.
class Spawn : public ActionGroup {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Spawn::create(a, b, c, ...): two or more actions.
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second, More*... more) {
        return create({first, second, static_cast<FiniteTimeAction*>(more)...});
    }
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    [[nodiscard]] Spawn* clone() const override;
    [[nodiscard]] Spawn* reverse() const override;
    void updateAtTime(double seconds) override;
    void update(float t) override;
};

}  // namespace hx
