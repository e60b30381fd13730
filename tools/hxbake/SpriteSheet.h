#pragma once

#include <string>
#include <vector>

#include "tools/hxbake/RectPacker.h"

namespace hx::bake {

struct SheetFrame {
    std::string name;
    PackedRect rect;
};

// The frame list of an atlas as a format-2 sprite-sheet property list: untrimmed, unrotated frames
// ("frame", "offset" {0,0}, "rotated" false, "sourceColorRect", "sourceSize") and the metadata
// ("format" 2, "textureFileName", "realTextureFileName", "size").
std::string spriteSheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName, int atlasWidth,
                             int atlasHeight);

}  // namespace hx::bake
