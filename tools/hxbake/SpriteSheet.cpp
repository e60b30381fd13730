/*
 * Turns the packed rectangles of an atlas into the text of a property list. Each frame becomes a
 * dictionary filed under its name, and the frames and the metadata then hang from one root that is
 * written out as a document. Geometry goes in as text in brace notation, which two small
 * formatters build.
 */
#include "tools/hxbake/SpriteSheet.h"

#include <cstdio>

#include "tools/hxbake/PlistValue.h"

namespace hx::bake {
namespace {

std::string point(int x, int y) {
    char text[48];
    std::snprintf(text, sizeof text, "{%d,%d}", x, y);
    return text;
}

std::string rect(int x, int y, int w, int h) {
    char text[96];
    std::snprintf(text, sizeof text, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return text;
}

}  // namespace

std::string spriteSheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName, int atlasWidth,
                             int atlasHeight) {
    PlistValue frameList = PlistValue::dictionary();
    for (const SheetFrame& frame : frames) {
        const PackedRect& r = frame.rect;
        PlistValue entry = PlistValue::dictionary();
        entry.set("frame", PlistValue::string(rect(r.x, r.y, r.width, r.height)));
        entry.set("offset", PlistValue::string(point(0, 0)));
        entry.set("rotated", PlistValue::boolean(false));
        // Frames are untrimmed, so this rectangle is in the frame's own space: a 64x32 frame
        // packed at (10,20) gives "{{0,0},{64,32}}" here and "{{10,20},{64,32}}" under "frame".
        entry.set("sourceColorRect", PlistValue::string(rect(0, 0, r.width, r.height)));
        entry.set("sourceSize", PlistValue::string(point(r.width, r.height)));
        frameList.set(frame.name, std::move(entry));
    }
    PlistValue metadata = PlistValue::dictionary();
    metadata.set("format", PlistValue::integer(2));
    metadata.set("realTextureFileName", PlistValue::string(textureFileName));
    metadata.set("size", PlistValue::string(point(atlasWidth, atlasHeight)));
    metadata.set("textureFileName", PlistValue::string(textureFileName));
    PlistValue root = PlistValue::dictionary();
    root.set("frames", std::move(frameList));
    root.set("metadata", std::move(metadata));
    return root.toDocument();
}

}  // namespace hx::bake
