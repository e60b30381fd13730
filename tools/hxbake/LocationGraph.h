#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hx::bake {

class LocationIndex;

// The map of locations: the links the hint routing follows (the game's location map: arrows and the
// other links of each description's "aux"), and beside them the ways scripts go (goto_scene, in doors
// and elsewhere), which the player takes but the hints do not. It tells which locations the start
// reaches and draws the whole as a Graphviz graph.
class LocationGraph {
public:
    struct Location {
        std::string name;
        bool title = false;     // the title scene, which leads to the start with its play button
        bool minigame = false;  // a puzzle location (its type, or a minigame class of that name)
        std::vector<std::string> routeLinks;
        std::vector<std::string> sceneChanges;
    };

    // The locations of the scene list, in its order; `sceneChanges` holds each one's goto_scene targets.
    [[nodiscard]] static LocationGraph of(const std::vector<LocationIndex>& locations,
                                          const std::map<std::string, std::vector<std::string>>& sceneChanges);

    void add(Location location);
    [[nodiscard]] bool has(const std::string& name) const;
    // The locations (the title aside) that no link or script leads to from `start`, in list order.
    [[nodiscard]] std::vector<std::string> unreachableFrom(const std::string& start) const;
    // The graph in Graphviz's DOT language: the start, minigames, the title and unreachable locations
    // marked, route links solid, script ways dashed, targets outside the scene list drawn apart.
    [[nodiscard]] std::string dot(const std::string& start) const;

private:
    [[nodiscard]] std::set<std::string> reachableFrom(const std::string& start) const;
    [[nodiscard]] std::string nodeLine(const Location& location, const std::string& start,
                                       const std::set<std::string>& reachable,
                                       const std::set<std::string>& routeReachable) const;

    std::vector<Location> locations_;
};

}  // namespace hx::bake
