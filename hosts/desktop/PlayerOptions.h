#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"

namespace hx::desktop {

enum class RendererKind { null, sdl, gles2 };

// Everything the command line decides, with the defaults already filled in.
struct PlayerOptions {
    std::string dataDir;
    std::string saveDir;
    Size size{1280, 800};
    std::string language = "en";
    std::optional<int64_t> seed;  // none: seeded from the clock
    int64_t epoch = 1000000;
    bool headless = false;
    std::string script;  // "-" for standard input; empty for none
    bool mute = false;
    RendererKind renderer = RendererKind::sdl;
    std::string startLocation;              // empty: the title scene
    LogLevel logLevel = LogLevel::warning;  // the least serious log lines printed on standard error
    bool inspect = false;                   // the inspector is on from the start
    bool watch = false;                     // reload the location when its description or strings change
    std::string record;                     // the driver script a windowed session is recorded into
};

}  // namespace hx::desktop
