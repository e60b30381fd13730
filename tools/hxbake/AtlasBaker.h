#pragma once

#include <string>

#include "tools/hxbake/Bitmap.h"
#include "tools/hxbake/Manifest.h"

namespace hx::bake {

// Draws every frame of an atlas for both texture sets, packs them and writes
// Textures/<set>/<name>-<set>.png and .plist under `dataDir`.
class AtlasBaker {
public:
    static void bake(const AtlasEntry& atlas, const std::string& dataDir);
};

// Draws one SVG file (a template filled with `vars`) at the given scale.
Bitmap drawSvgFile(const std::string& path, const TemplateVars& vars, double scale);

}  // namespace hx::bake
