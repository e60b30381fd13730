#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hx {
class FiniteTimeAction;
}

class HXActionManager;

// The game's vocabulary of named animations, in a fixed order: a row's index is the animation's
// identifier. Each row builds a new action from the display globals at the moment it is built.
class HXAnimationCatalog {
public:
    // What a row builds with. s = scaleFactor, k = scaleFactor x spriteScale, c = 0.75 on screens too
    // short for 600 x s points (s x 600 > 0.75 x screen height), else 1.
    struct Context {
        HXActionManager& manager;
        float s;
        float k;
        float storedK;  // k as it was when the manager was initialised
        float c;
    };
    using Builder = std::function<hx::FiniteTimeAction*(const Context&)>;
    struct Entry {
        std::string name;
        Builder build;  // empty: the name is listed but has no animation
    };

    // Every row, in table order; "fadeIn" is row 0.
    static const std::vector<Entry>& entries();
    // The context from the current display globals.
    static Context contextFor(HXActionManager& manager, float storedK);
};
