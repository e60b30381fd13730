#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace hx {

class PropertyList;

// One frame as a sprite sheet lists it; see SpriteFrame for what rect, offset and originalSize mean.
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;  // the non-empty ones, in the sheet's order
};

// What a sprite-sheet property list (formats 0 to 3) holds, read without touching any cache, so it
// may be read on any thread. Damage is logged while reading: a frame that is no dictionary is left
// out, a malformed number reads as 0.
struct SpriteSheet {
    // A dictionary with a frames dictionary in a known format; nothing else of it counts otherwise.
    bool readable = false;
    // The metadata's textureFileName (or realTextureFileName) next to the plist, else the plist's
    // own name with ".png".
    std::string textureFile;
    int format = 0;
    std::vector<SheetFrame> frames;

    // Reads the file through FileUtils (a missing file is reported as every failed read is).
    static SpriteSheet readFile(const std::string& plistPath);
    // The text of the file as read; `plistPath` names the sheet in warnings and places its texture.
    static SpriteSheet fromFileContents(const std::string& text, const std::string& plistPath);
    // An already parsed sheet; `plistPath` may be empty.
    static SpriteSheet fromPropertyList(const PropertyList& sheet, const std::string& plistPath);
};

}  // namespace hx
