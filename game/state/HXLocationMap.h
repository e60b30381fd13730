#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

// Which locations lead directly to which, and the way from one location towards another. The map
// is read from the location list "Scenes/scene_list.txt" and the links in the "aux" element of
// every description it names; the hint system uses the route to show the arrow one step closer.
class HXLocationMap {
public:
    // Location name -> the names its links lead to, in the order of its description.
    using Neighbours = std::map<std::string, std::vector<std::string>>;
    // Location name -> the location the route search reached it from.
    using Parents = std::map<std::string, std::string>;

    static constexpr const char* kSceneListFile = "Scenes/scene_list.txt";
    // What findPath answers when there is no route.
    static constexpr const char* kNoRoute = "fuckup";

    // Reads the location list and every description it names, logging each location's links.
    // A missing list gives an empty map, a missing description an empty list; a damaged one gives
    // the links of what parsed, which are the arrows its location shows.
    [[nodiscard]] static Neighbours read();

    // The links that lead to other locations among the "sprite" children of the first top-level
    // "aux" element of `description`, read from the list entry `fileName`.
    [[nodiscard]] static std::vector<std::string> linksOf(const pugi::xml_document& description,
                                                          const std::string& fileName);
    // Whether a sprite of `type` with `link`, in the description `fileName`, leads to a location:
    // every arrow, and any link naming a hidden-object location, the theatre, or (only in
    // "lab2.xml") the microscope.
    [[nodiscard]] static bool isRouteLink(const std::string& type, const std::string& link,
                                          const std::string& fileName);
    // The location name of a list entry: the entry without its last four characters (".xml");
    // a shorter entry is used whole.
    [[nodiscard]] static std::string locationKey(const std::string& fileName);

    // The location next to `from` on the route a depth-first search finds to `to`, or kNoRoute.
    // The last link of a location is explored first, so the route is not always the shortest;
    // the hint arrows of the game's data are placed for this order. `from` equal to `to` has no
    // step to take and gives kNoRoute.
    [[nodiscard]] static std::string findPath(const Neighbours& neighbours, const std::string& from,
                                              const std::string& to);
};

// Walks the parent links back from `node` to the location whose parent is `from` and returns it.
// A name without a parent has the empty name as its parent. A chain that never reaches `from`
// gives the empty string.
[[nodiscard]] std::string pathFromMap(const HXLocationMap::Parents& parents, const std::string& from,
                                      const std::string& node);
