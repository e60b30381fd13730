// hxbake: bakes the demo game's sources into the data folder the player loads.
//   hxbake MANIFEST DATA_DIR
#include <cstdio>
#include <exception>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/Baker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hxbake MANIFEST DATA_DIR\n");
        return 2;
    }
    try {
        hx::bake::Baker(hx::bake::Manifest::load(argv[1]), argv[2]).bakeAll();
    } catch (const hx::bake::BakeError& error) {
        std::fprintf(stderr, "hxbake: error: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hxbake: error: %s\n", error.what());
        return 1;
    }
    return 0;
}
