/*
 * Builds a graph of locations from the scene index and the scripts' scene changes, finds what can
 * be reached from a start, and prints the graph as DOT text. Both unreachableFrom and dot rest on
 * the breadth-first search in reachableFrom. Links are stored as plain names, so a target need not
 * be a location of the graph; dot gathers such targets and draws them as nodes of their own. dot
 * searches twice, with and without the script links, and nodeLine styles each location by
 * comparing the two results.
 */
#include "tools/hxbake/LocationGraph.h"

#include <algorithm>
#include <deque>

#include "game/flow/HXMinigameRegistry.h"
#include "tools/hxbake/LocationIndex.h"

namespace hx::bake {
namespace {

// A DOT identifier or label: quoted, with quotes and backslashes escaped and line breaks as "\n".
std::string dotString(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '\n') {
            result += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    result += '"';
    return result;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr const char* kLegend =
    "Locations and their links. Solid: arrows and links the hints follow. Dashed: goto_scene in scripts "
    "(doors), which hints do not follow. Bold: the start. Hexagons: minigames. Dashed outline: reached only "
    "through scripts. Red: no way leads there from the start.";

}  // namespace

LocationGraph LocationGraph::of(const std::vector<LocationIndex>& locations,
                                const std::map<std::string, std::vector<std::string>>& sceneChanges) {
    LocationGraph graph;
    for (const LocationIndex& index : locations) {
        Location location;
        location.name = index.name;
        // The type "start_scene" marks the title, which is not the `start` that the other methods
        // take as an argument.
        location.title = index.sceneType == "start_scene";
        location.minigame =
            index.sceneType == "minigame" || HXMinigameRegistry::minigameTypeFor(index.name).has_value();
        location.routeLinks = index.routeLinks;
        if (const auto changes = sceneChanges.find(index.name); changes != sceneChanges.end()) {
            location.sceneChanges = changes->second;
        }
        graph.add(std::move(location));
    }
    return graph;
}

void LocationGraph::add(Location location) {
    locations_.push_back(std::move(location));
}

bool LocationGraph::has(const std::string& name) const {
    return std::any_of(locations_.begin(), locations_.end(),
                       [&name](const Location& location) { return location.name == name; });
}

std::set<std::string> LocationGraph::reachableFrom(const std::string& start) const {
    // The start counts as reached even when no location has that name, and so does a target
    // outside the list; such names simply lead nowhere.
    std::set<std::string> reached{start};
    std::deque<std::string> waiting{start};
    while (!waiting.empty()) {
        const std::string current = waiting.front();
        waiting.pop_front();
        for (const Location& location : locations_) {
            if (location.name != current) {
                continue;
            }
            for (const auto* links : {&location.routeLinks, &location.sceneChanges}) {
                for (const std::string& next : *links) {
                    // Only a name new to the set is queued, so each is expanded once and circular
                    // links cannot keep the loop running.
                    if (reached.insert(next).second) {
                        waiting.push_back(next);
                    }
                }
            }
        }
    }
    return reached;
}

std::vector<std::string> LocationGraph::unreachableFrom(const std::string& start) const {
    const std::set<std::string> reached = reachableFrom(start);
    std::vector<std::string> unreachable;
    for (const Location& location : locations_) {
        // The title is left out because it leads to the start, so having no way back to it is no
        // fault.
        if (!location.title && !reached.contains(location.name)) {
            unreachable.push_back(location.name);
        }
    }
    return unreachable;
}

std::string LocationGraph::dot(const std::string& start) const {
    const std::set<std::string> reachable = reachableFrom(start);
    // A copy without script links shows what the routes alone reach. If A links to B and a script
    // in B goes to C, `reachable` holds A, B and C but `routeReachable` only A and B, so C gets a
    // dashed outline.
    LocationGraph routesOnly;
    for (const Location& location : locations_) {
        Location routes = location;
        routes.sceneChanges.clear();
        routesOnly.add(std::move(routes));
    }
    const std::set<std::string> routeReachable = routesOnly.reachableFrom(start);

    std::string text = "digraph locations {\n";
    text +=
        "  graph [rankdir=LR, fontname=\"DejaVu Sans\", fontsize=11, labelloc=b, label=" + dotString(kLegend) + "];\n";
    text +=
        "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#efe0bd\", color=\"#3b2414\", "
        "fontname=\"DejaVu Sans\"];\n";
    text += "  edge [color=\"#3b2414\", fontname=\"DejaVu Sans\", fontsize=10];\n";
    // A set, so that a target named by several locations gets a single node.
    std::set<std::string> outside;  // targets that are no location of the list
    for (const Location& location : locations_) {
        text += nodeLine(location, start, reachable, routeReachable);
        for (const auto* links : {&location.routeLinks, &location.sceneChanges}) {
            for (const std::string& target : *links) {
                if (!has(target)) {
                    outside.insert(target);
                }
            }
        }
    }
    for (const std::string& name : outside) {
        text += "  " + dotString(name) +
                " [style=\"rounded,dashed\", color=\"#7a5230\", fontcolor=\"#7a5230\", label=" +
                dotString(name + "\n(not in the scene list)") + "];\n";
    }
    for (const Location& location : locations_) {
        // DOT creates a node for any name used in an edge, so without this test a missing start
        // would appear as an ordinary location.
        if (location.title && has(start)) {
            text += "  " + dotString(location.name) + " -> " + dotString(start) + " [style=dotted, label=\"play\"];\n";
        }
        // One edge per target and location. Route links come first, so a target that is both a
        // route link and a script target is drawn solid, without a second, dashed edge.
        std::vector<std::string> drawn;
        for (const std::string& target : location.routeLinks) {
            if (!contains(drawn, target)) {
                drawn.push_back(target);
                text += "  " + dotString(location.name) + " -> " + dotString(target) + ";\n";
            }
        }
        for (const std::string& target : location.sceneChanges) {
            if (!contains(drawn, target)) {
                drawn.push_back(target);
                text += "  " + dotString(location.name) + " -> " + dotString(target) + " [style=dashed];\n";
            }
        }
    }
    text += "}\n";
    return text;
}

std::string LocationGraph::nodeLine(const Location& location, const std::string& start,
                                    const std::set<std::string>& reachable,
                                    const std::set<std::string>& routeReachable) const {
    std::string label = location.name;
    std::string attributes;
    if (location.name == start) {
        label += "\n(start)";
        attributes += ", penwidth=3";
    }
    // The order of the tests matters: the title is usually absent from `reachable` and would
    // otherwise be painted as unreachable, and a location missing from both sets must turn red,
    // not dashed.
    if (location.title) {
        label += "\n(title)";
        attributes += ", shape=note, style=filled, fillcolor=\"#cfd8c0\"";
    } else if (!reachable.contains(location.name)) {
        label += "\n(unreachable)";
        attributes += ", fillcolor=\"#b23a48\", fontcolor=white";
    } else if (!routeReachable.contains(location.name)) {
        // A node's style replaces the default one as a whole, so "rounded,filled" is repeated
        // here.
        attributes += ", style=\"rounded,filled,dashed\"";
    }
    if (location.minigame) {
        label += "\n(minigame)";
        attributes += ", shape=hexagon";
    }
    // Each attribute string begins with a comma because it follows the label; the line feeds in
    // the label are escaped by dotString.
    return "  " + dotString(location.name) + " [label=" + dotString(label) + attributes + "];\n";
}

}  // namespace hx::bake
