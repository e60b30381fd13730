// Instructions of chosen frames, counted by callgrind so that the figure repeats from run to run
// (wall time on a shared machine does not). Run it under
//   valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes callgrind_frames ...
// Everything up to the frames of interest runs uninstrumented; callgrind writes one dump per block
// of frames (per frame of a change), so the engine thread's Ir per frame is a dump's total over
// its frames. The worker's decodes land in the worker thread's own dumps.
//
//   callgrind_frames steady LOCATION null|sdl FRAMES BLOCKS
//       launches into LOCATION, settles, then dumps BLOCKS blocks of FRAMES steady frames each
//   callgrind_frames change LOCATION
//       launches into the location one comes from, then dumps every frame of the change into LOCATION
//   callgrind_frames title
//       dumps the launch and every frame up to the first that draws the title (the launch in the first)
//
// Without valgrind the requests do nothing and the program just plays the frames.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchGame.h"
#include "bench/DemoLocations.h"

namespace {

using hx::bench::BenchGame;
using hx::desktop::RendererKind;

int usage() {
    std::fputs(
        "usage: callgrind_frames steady LOCATION null|sdl FRAMES BLOCKS\n"
        "       callgrind_frames change LOCATION\n"
        "       callgrind_frames title\n",
        stderr);
    return 2;
}

int steady(const std::string& location, RendererKind renderer, int frames, int blocks) {
    BenchGame game(location, renderer);
    if (!game.launchInto(location)) {
        std::fprintf(stderr, "callgrind_frames: the location %s never ran\n", location.c_str());
        return 1;
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (int block = 0; block < blocks; ++block) {
        game.player().runFrames(frames);
        CALLGRIND_DUMP_STATS_AT(("steady block " + std::to_string(block)).c_str());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("frames per dump: %d\n", frames);
    return 0;
}

int change(const std::string& target) {
    const std::string from = hx::bench::DemoLocations::cameFrom(target);
    BenchGame game(from, RendererKind::null);
    if (!game.launchInto(from)) {
        std::fprintf(stderr, "callgrind_frames: the location %s never ran\n", from.c_str());
        return 1;
    }
    int frames = 0;
    CALLGRIND_START_INSTRUMENTATION;
    const bool arrived = game.changeTo(target, [&frames](hx::bench::FrameCost /*cost*/) {
        CALLGRIND_DUMP_STATS_AT(("change frame " + std::to_string(frames++)).c_str());
    });
    CALLGRIND_STOP_INSTRUMENTATION;
    if (!arrived) {
        std::fprintf(stderr, "callgrind_frames: the change into %s never ended\n", target.c_str());
        return 1;
    }
    std::printf("from %s, frames per dump: 1, frames: %d\n", from.c_str(), frames);
    return 0;
}

int title() {
    BenchGame game("", RendererKind::null);
    int frames = 0;
    CALLGRIND_START_INSTRUMENTATION;
    const bool arrived = game.launchToTitle([&frames](hx::bench::FrameCost /*cost*/) {
        CALLGRIND_DUMP_STATS_AT(("title frame " + std::to_string(frames++)).c_str());
    });
    CALLGRIND_STOP_INSTRUMENTATION;
    if (!arrived) {
        std::fputs("callgrind_frames: the title was never drawn\n", stderr);
        return 1;
    }
    std::printf("frames per dump: 1, frames: %d\n", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "steady" && argc == 6) {
        const std::string renderer = argv[3];
        if (renderer != "null" && renderer != "sdl") {
            return usage();
        }
        const int frames = std::atoi(argv[4]);
        const int blocks = std::atoi(argv[5]);
        if (frames <= 0 || blocks <= 0) {
            return usage();
        }
        return steady(argv[2], renderer == "null" ? RendererKind::null : RendererKind::sdl, frames, blocks);
    }
    if (mode == "change" && argc == 3) {
        return change(argv[2]);
    }
    if (mode == "title" && argc == 2) {
        return title();
    }
    return usage();
}
