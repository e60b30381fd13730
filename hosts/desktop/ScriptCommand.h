#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace hx::desktop {

// One line of a driver script, read and checked. Only the fields of its kind are meaningful.
struct ScriptCommand {
    enum class Kind {
        frames,  // `wait S` is read as its frame count
        tap,
        tapNode,
        touchDown,
        touchMove,
        touchUp,
        touchCancel,
        back,
        background,
        foreground,
        videoFinished,
        screenshot,
        dump,
        monkey,   // `monkey SEED FRAMES`: `seed` and `frames`
        pointer,  // `pointer X Y`: where the inspector's pointer is
        reload,   // rebuild the running location from its description
        quit,
    };

    Kind kind = Kind::quit;
    int line = 0;
    int64_t frames = 0;
    uint64_t seed = 0;
    int touchId = 0;
    Vec2 point;
    std::string text;  // node name or file name ("" for a dump to standard output)
};

}  // namespace hx::desktop
