#pragma once

#include <map>
#include <string>

#include "tools/hxbake/Manifest.h"
#include "tools/hxbake/StringTable.h"

namespace hx::bake {

// Bakes every entry of a manifest into the data folder: atlases (hd and sd), pictures, string tables,
// fonts for the characters the tables use, particle lists, sounds, scene descriptions with
// Scenes/scene_list.txt, and plain copies. Throws BakeError at the first fault of a source.
class Baker {
public:
    Baker(Manifest manifest, std::string dataDir);
    void bakeAll();

private:
    void bakeAtlases();
    void bakeImages();
    void bakeStrings();
    void bakeFonts();
    void bakeParticles();
    void bakeSounds();
    void bakeImage(const ImageEntry& image) const;
    void bakeSound(const SoundEntry& sound) const;
    void bakeScenes();
    void bakeCopies();

    Manifest manifest_;
    std::string dataDir_;
    std::map<std::string, StringTable> tables_;
};

}  // namespace hx::bake
