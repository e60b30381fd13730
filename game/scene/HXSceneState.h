#pragma once

#include <pugixml.hpp>
#include <string>

class HXLayer;

// A location's saved state: the profile's "scene" element with the location's name, whether its
// minigame is solved, the active and shown switches of its saved sprites (as "0"/"1" digits, each
// followed by a space) and, in task-list locations, one "item" child per task item.
class HXSceneState {
public:
    // Appends the location's "scene" element to `parent` and returns it.
    static pugi::xml_node appendElement(const HXLayer& layer, pugi::xml_node parent);
    // Stores the element in the profile and writes the profile. Nothing for the title scene or a
    // layer without a location name.
    static void save(const HXLayer& layer);
    // Restores the switches, the minigame flag and the task-list progress from `element`.
    // Saved sprites without a readable pair of 0/1 values keep their described state; items
    // whose id is out of range are ignored.
    static void restore(HXLayer& layer, const pugi::xml_node& element);
    // Restores from the profile's element of `name`; nothing when there is none.
    static void load(HXLayer& layer, const std::string& name);
};
