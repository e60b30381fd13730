#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "game/state/HXLocationMap.h"

namespace hx::bench {

// The demo data the build bakes.
inline std::string benchDataDir() {
    return HX_BENCH_DATA_DIR;
}

// The demo's locations as the game knows them: the scene list (in its order, without the title)
// and the links of each description.
class DemoLocations {
public:
    static constexpr const char* kTitleScene = "start_scene";

    [[nodiscard]] static std::vector<std::string> names() {
        std::vector<std::string> names;
        std::ifstream list(benchDataDir() + "/" + HXLocationMap::kSceneListFile);
        for (std::string entry; std::getline(list, entry);) {
            entry.erase(entry.find_last_not_of(" \t\r") + 1);
            const std::string name = HXLocationMap::locationKey(entry);
            if (!entry.empty() && name != kTitleScene) {
                names.push_back(name);
            }
        }
        return names;
    }

    // A location the player comes from into `target`: the first (in the scene list) whose links
    // lead there, else the first other one.
    [[nodiscard]] static std::string cameFrom(const std::string& target) {
        const HXLocationMap::Neighbours map = links();
        std::string fallback;
        for (const std::string& name : names()) {
            if (name == target) {
                continue;
            }
            const auto found = map.find(name);
            if (found != map.end() &&
                std::find(found->second.begin(), found->second.end(), target) != found->second.end()) {
                return name;
            }
            if (fallback.empty()) {
                fallback = name;
            }
        }
        return fallback;
    }

private:
    // Read as the game reads them, with the file service pointed at the demo data for the while.
    [[nodiscard]] static HXLocationMap::Neighbours links() {
        Log::setEcho(false);
        FileUtils::shared().setDataRoot(benchDataDir());
        HXLocationMap::Neighbours map = HXLocationMap::read();
        FileUtils::resetShared();
        return map;
    }
};

}  // namespace hx::bench
