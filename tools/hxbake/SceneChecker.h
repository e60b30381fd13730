#pragma once

#include <map>
#include <set>
#include <string>

namespace hx::bake {

// What a scene description may refer to: the frames of every atlas, the string keys and the particle names.
struct SceneContext {
    std::map<std::string, std::set<std::string>> atlasFrames;  // atlas name -> frame names
    std::set<std::string> stringKeys;
    bool checkStringKeys = true;
    std::set<std::string> particles;
};

// Checks a scene description before it is copied: well-formed XML, batches on atlases that exist,
// sprite frames that their batch's atlas holds (aux sprites, lenses and arrows on "interface"),
// label and task keys that the string tables define, particle systems that exist, and "save", task and
// "target" names that are sprites of the scene.
// Throws BakeError naming the file and line of the first fault.
void checkScene(const std::string& text, const std::string& path, const SceneContext& context);

}  // namespace hx::bake
