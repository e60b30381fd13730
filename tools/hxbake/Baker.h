#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/hxbake/BakeReport.h"
#include "tools/hxbake/LocationIndex.h"
#include "tools/hxbake/Manifest.h"
#include "tools/hxbake/SceneChecker.h"
#include "tools/hxbake/StringTable.h"

namespace hx::bake {

// Bakes every entry of a manifest into the data folder: atlases (hd and sd), pictures, string tables,
// fonts for the characters the tables use, particle lists, sounds, scene descriptions with
// Scenes/scene_list.txt, and plain copies. A faulty entry is reported and the bake goes on with the
// next one, so that one bake names every fault of the sources.
class Baker {
public:
    Baker(Manifest manifest, std::string dataDir);
    // Throws BakeError with the text of every error when there was any; the report also holds the
    // warnings.
    void bakeAll();
    [[nodiscard]] const BakeReport& report() const { return report_; }

private:
    void bakeAtlases();
    void bakeImages();
    void bakeStrings();
    // Keys of one table that the other lacks are warnings: that language shows an empty text.
    void compareKeys(const StringsEntry& reference, const StringsEntry& entry);
    void bakeFonts();
    void bakeParticles();
    void bakeSounds();
    void bakeImage(const ImageEntry& image) const;
    // The files an image entry writes: one, or one per texture set for "{set}".
    [[nodiscard]] static std::vector<std::string> imageOutputs(const ImageEntry& image);
    void bakeSound(const SoundEntry& sound) const;
    void bakeScenes();
    void checkReachable(const std::vector<LocationIndex>& locations,
                        const std::map<std::string, std::vector<std::string>>& sceneChanges);
    // What the descriptions may refer to.
    [[nodiscard]] SceneContext sceneContext() const;
    void bakeCopies();

    Manifest manifest_;
    std::string dataDir_;
    std::map<std::string, StringTable> tables_;
    std::set<std::string> failedLanguages_;  // tables that did not load (already reported)
    BakeReport report_;
};

}  // namespace hx::bake
