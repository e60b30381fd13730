// hxmap: draws the map of a data folder's locations, the one the hint routing follows, with the ways
// scripts go beside it.
//   hxmap DATA_DIR OUT.svg|OUT.dot
// An .svg is drawn by Graphviz's dot (the Debian package graphviz); a .dot is the graph itself.
// Locations that no way leads to from the first location are also printed as warnings.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/state/HXLocationMap.h"
#include "game/state/HXLocationName.h"
#include "tools/hxbake/BakeReport.h"
#include "tools/hxbake/LocationGraph.h"
#include "tools/hxbake/LocationIndex.h"
#include "tools/hxbake/SceneChecker.h"
#include "tools/hxbake/ScriptChecker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hx::bake::LocationIndex;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The descriptions of the location list, as the game's location map reads them.
std::vector<LocationIndex> readLocations(const fs::path& data, hx::bake::BakeReport& report) {
    std::vector<LocationIndex> locations;
    std::istringstream list(readText(data / HXLocationMap::kSceneListFile));
    for (std::string file; list >> file;) {
        if (!HXLocationName::isPlain(file)) {
            continue;
        }
        const fs::path path = data / "Scenes" / file;
        if (std::optional<LocationIndex> index =
                LocationIndex::read(HXLocationMap::locationKey(file), path.string(), readText(path), report)) {
            locations.push_back(std::move(*index));
        }
    }
    return locations;
}

// Where each location's scripts go: the scripts are cut as the bake cuts them; their faults are the
// bake's to report, so only the ways are kept.
std::map<std::string, std::vector<std::string>> sceneChangesOf(const std::vector<LocationIndex>& locations) {
    hx::bake::SceneContext context;
    for (const LocationIndex& location : locations) {
        context.locations.push_back(location.name);
        context.indexes[location.name] = &location;
    }
    hx::bake::BakeReport ignored;
    hx::bake::ScriptChecker scripts(context, ignored);
    for (const LocationIndex& location : locations) {
        scripts.check(location);
    }
    return scripts.sceneChanges();
}

// Runs Graphviz's dot on `dotFile`; false (with a message) when it cannot.
bool drawSvg(const std::string& dotFile, const std::string& out) {
    std::vector<std::string> words = {"dot", "-Tsvg", "-o", out, dotFile};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "dot", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "hxmap: cannot run Graphviz's dot (install the Debian package graphviz)\n");
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "hxmap: dot failed to draw %s\n", out.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !(endsWith(argv[2], ".svg") || endsWith(argv[2], ".dot"))) {
        std::fprintf(stderr, "usage: hxmap DATA_DIR OUT.svg|OUT.dot\n");
        return 2;
    }
    const fs::path data = argv[1];
    const std::string out = argv[2];
    if (!fs::is_regular_file(data / HXLocationMap::kSceneListFile)) {
        std::fprintf(stderr, "hxmap: %s has no %s\n", data.c_str(), HXLocationMap::kSceneListFile);
        return 1;
    }
    hx::bake::BakeReport report;
    const std::vector<LocationIndex> locations = readLocations(data, report);
    const hx::bake::LocationGraph graph = hx::bake::LocationGraph::of(locations, sceneChangesOf(locations));
    const std::string start = HXLocationName::kFirstLocation;
    for (const std::string& name : graph.unreachableFrom(start)) {
        report.warning(data.string(), "no way leads from \"" + start + "\" to \"" + name + "\"");
    }
    for (const std::string& line : report.lines()) {
        std::fprintf(stderr, "hxmap: %s\n", line.c_str());
    }
    const std::string dotFile = endsWith(out, ".dot") ? out : out + ".dot.tmp";
    std::ofstream(dotFile) << graph.dot(start);
    if (dotFile == out) {
        return 0;
    }
    const bool drawn = drawSvg(dotFile, out);
    fs::remove(dotFile);
    return drawn ? 0 : 1;
}
