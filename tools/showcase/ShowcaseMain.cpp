// hxshowcase --data DIR --size WxH --out FILE.png [--frames N]
// Renders the showcase scene off-screen after N frames (default 90, so particles have spread).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "tools/showcase/ShowcaseScene.h"

namespace {

// The paths have no default, and an empty one counts as not given; the numbers hold when their
// option is left out.
struct Options {
    std::string data;
    std::string out;
    int width = 1280;
    int height = 800;
    int frames = 90;
};

// Reads the arguments as key and value pairs in any order; a repeated key takes its last value,
// and an unknown key fails.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--data") {
            options.data = value;
        } else if (key == "--out") {
            options.out = value;
        } else if (key == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0) {
                return false;
            }
        } else if (key == "--frames") {
            options.frames = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    // The loop stops before a key that has no value. argc counts the program name, so complete
    // pairs make it odd, and an even count is rejected here.
    return (argc % 2) == 1 && !options.data.empty() && !options.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: hxshowcase --data DIR --size WxH --out FILE.png [--frames N]\n");
        return 2;
    }
    // SDL picks its video driver when video starts, so the hint has to come first; the dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // A virtual clock and a fixed seed keep the picture from depending on how fast the machine
    // draws.
    hx::Clock::shared().makeVirtual(1000000);
    hx::Random::shared().seed(1);
    hx::FileUtils::shared().setDataRoot(options.data);
    hx::FileUtils::shared().setPopupNotify(false);

    const hx::Size size(static_cast<float>(options.width), static_cast<float>(options.height));
    auto renderer = hx::SdlRenderer::createOffscreen(options.width, options.height);
    if (!renderer) {
        std::fprintf(stderr, "hxshowcase: no off-screen renderer\n");
        return 1;
    }
    hx::Director& director = hx::Director::shared();
    director.setWinSize(size);
    director.setClearColor({236, 226, 204, 255});
    director.setRenderer(renderer.get());
    director.runWithScene(hx::showcase::createShowcaseScene(size));
    for (int frame = 0; frame < options.frames; ++frame) {
        // The clock and the main loop move by the same step, so 90 frames make 1.5 seconds of
        // scene time.
        hx::Clock::shared().advance(1.0 / 60.0);
        director.mainLoop(1.0 / 60.0);
    }
    const bool written = renderer->writePng(options.out);
    std::printf("hxshowcase: %s, %zu draw calls, %zu quads\n", written ? options.out.c_str() : "not written",
                renderer->drawCallsLastFrame(), renderer->quadsLastFrame());
    // The shared director was given a bare pointer to a renderer this function owns, so it is
    // detached before the renderer goes.
    director.setRenderer(nullptr);
    director.purge();
    return written ? 0 : 1;
}
