// hxbake: bakes the demo game's sources into the data folder the player loads.
//   hxbake MANIFEST DATA_DIR
// Every fault of the sources is printed on standard error, errors and warnings, then a count; the
// exit status is 1 when there was an error.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/Baker.h"

namespace {

void print(const std::string& line) {
    std::fprintf(stderr, "hxbake: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hxbake MANIFEST DATA_DIR\n");
        return 2;
    }
    std::unique_ptr<hx::bake::Baker> baker;
    std::string failure;
    try {
        baker = std::make_unique<hx::bake::Baker>(hx::bake::Manifest::load(argv[1]), argv[2]);
        baker->bakeAll();
    } catch (const hx::bake::BakeError& error) {
        // The report holds the faults of the entries; a fault of the manifest itself comes alone.
        if (baker == nullptr) {
            failure = error.what();
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    bool failed = !failure.empty();
    if (baker != nullptr) {
        for (const std::string& line : baker->report().lines()) {
            print(line);
        }
        failed = failed || baker->report().hasErrors();
        if (const std::string summary = baker->report().summary(); !summary.empty()) {
            print(summary);
        }
    }
    if (!failure.empty()) {
        print("error: " + failure);
    }
    return failed ? 1 : 0;
}
