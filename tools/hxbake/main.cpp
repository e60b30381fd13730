// hxbake: bakes the demo game's sources into the data folder the player loads.
//   hxbake MANIFEST DATA_DIR [--failure-mark FILE]
// Every fault of the sources is printed on standard error, errors and warnings, then a count; the
// exit status is 1 when there was an error. With --failure-mark, a failed bake writes its report to
// FILE (in the last good data folder, which the build keeps) and a good one removes it.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/Baker.h"
#include "tools/hxbake/FailureMark.h"

namespace {

constexpr const char* kUsage = "usage: hxbake MANIFEST DATA_DIR [--failure-mark FILE]\n";

struct Arguments {
    std::string manifest;
    std::string dataDir;
    std::string failureMark;
};

bool parse(int argc, char** argv, Arguments& arguments) {
    if (argc == 5 && std::strcmp(argv[3], "--failure-mark") == 0) {
        arguments.failureMark = argv[4];
    } else if (argc != 3) {
        return false;
    }
    arguments.manifest = argv[1];
    arguments.dataDir = argv[2];
    return true;
}

// The report's lines, then the failure that stopped the bake outside the report (a bad manifest).
std::vector<std::string> bake(const Arguments& arguments, bool& failed) {
    std::unique_ptr<hx::bake::Baker> baker;
    std::string failure;
    try {
        baker = std::make_unique<hx::bake::Baker>(hx::bake::Manifest::load(arguments.manifest), arguments.dataDir);
        baker->bakeAll();
    } catch (const hx::bake::BakeError& error) {
        // The report holds the faults of the entries; a fault of the manifest itself comes alone.
        if (baker == nullptr) {
            failure = error.what();
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    std::vector<std::string> lines;
    failed = !failure.empty();
    if (baker != nullptr) {
        lines = baker->report().lines();
        failed = failed || baker->report().hasErrors();
    }
    if (!failure.empty()) {
        lines.push_back(hx::bake::kErrorLinePrefix + failure);
    }
    if (baker != nullptr && !baker->report().summary().empty()) {
        lines.push_back(baker->report().summary());
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool failed = false;
    const std::vector<std::string> lines = bake(arguments, failed);
    for (const std::string& line : lines) {
        std::fprintf(stderr, "hxbake: %s\n", line.c_str());
    }
    if (!arguments.failureMark.empty()) {
        if (!failed) {
            hx::bake::removeFailureMark(arguments.failureMark);
        } else if (!hx::bake::writeFailureMark(arguments.failureMark, lines)) {
            std::fprintf(stderr, "hxbake: note: no last good data to mark at %s\n", arguments.failureMark.c_str());
        }
    }
    return failed ? 1 : 0;
}
