#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hx::bake {

class BakeReport;
class LocationIndex;

// What the descriptions of a bake may refer to: the manifest's atlases and their frames, the string
// keys, the particle effects, every file the bake writes, and the locations of the scene list.
struct SceneContext {
    std::map<std::string, std::set<std::string>> atlasFrames;  // atlas name -> frame names
    std::set<std::string> stringKeys;                          // defined by any table
    bool checkStringKeys = true;                               // false while a table failed to load
    std::set<std::string> particles;
    std::set<std::string> outputs;                        // paths in the data folder
    std::vector<std::string> locations;                   // the scene list, in order
    std::map<std::string, const LocationIndex*> indexes;  // the descriptions that read, by location

    [[nodiscard]] bool isLocation(const std::string& name) const;
    [[nodiscard]] bool isItem(const std::string& name) const;  // an inventory item: "<name>_item.png" of "items"
    [[nodiscard]] bool hasFrame(const std::string& atlas, const std::string& frame) const;
};

// Checks the elements of a location's description (its scripts are ScriptChecker's): batches on atlases
// of the manifest, sprite frames in their batch's atlas (aux sprites, lenses and arrows in "interface"),
// label and task keys the tables define, particle systems the manifest bakes, "save", task and "target"
// names that are objects of the location ("target" an earlier one), arrows that lead to locations of
// the scene list. Names that are only suspicious (two objects of one name, a link that names nothing,
// a script without a name) are warnings.
void checkScene(const LocationIndex& location, const SceneContext& context, BakeReport& report);

}  // namespace hx::bake
