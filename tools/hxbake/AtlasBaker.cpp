/*
 * Turns the SVG frames of an atlas into one picture and one property list per texture set. Each
 * set runs the whole path anew: fill the template, rasterize at the set's scale, pack the
 * resulting sizes, copy the pictures into a sheet and write both files. Pictures, sizes, packed
 * rectangles and manifest frames are matched by index, so their order must stay the same
 * throughout.
 */
#include "tools/hxbake/AtlasBaker.h"

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/OutputFile.h"
#include "tools/hxbake/SpriteSheet.h"
#include "tools/hxbake/SvgRasterizer.h"
#include "tools/hxbake/TextureSet.h"

namespace hx::bake {

namespace {

// Many GLES2 devices take no texture over 2048 pixels a side; a manifest asks for more on purpose.
std::string largerAtlasAdvice(const PackOptions& packing) {
    // A manifest that already allows more than the device limit has taken this advice, so the
    // message ends without it.
    if (packing.maxSide > PackOptions::kDeviceMaxSide) {
        return "";
    }
    return "; many devices take no larger texture: split the atlas, or allow a larger one with max=\"" +
           std::to_string(2 * PackOptions::kDeviceMaxSide) + "\"";
}

}  // namespace

Bitmap drawSvgFile(const std::string& path, const TemplateVars& vars, double scale) {
    // The path goes along with the text so that errors in the template or the drawing can name the
    // file.
    const std::string svg = expandTemplate(readSourceFile(path), vars, path);
    return SvgRasterizer::rasterize(svg, path, scale);
}

void AtlasBaker::bake(const AtlasEntry& atlas, const std::string& dataDir) {
    for (const TextureSet& set : kTextureSets) {
        std::vector<Bitmap> pictures;
        std::vector<PackSize> sizes;
        for (const FrameEntry& frame : atlas.frames) {
            withSourceLine(frame.where, [&] { pictures.push_back(drawSvgFile(frame.svg, frame.vars, set.scale)); });
            // Takes the size of the finished bitmap, so packing needs no rounding of its own for
            // scaled drawings.
            sizes.push_back({pictures.back().width(), pictures.back().height()});
        }
        const auto packed = packRects(sizes, atlas.packing);
        if (!packed) {
            // Thrown before this set's files are written; the files of a set done earlier stay on
            // disk.
            throw BakeError(atlas.where.text(), "the frames of atlas \"" + atlas.name + "\" (" + set.suffix +
                                                    ") do not fit into " + std::to_string(atlas.packing.maxSide) +
                                                    " pixels a side" + largerAtlasAdvice(atlas.packing));
        }
        Bitmap sheet(packed->atlasWidth, packed->atlasHeight);
        std::vector<SheetFrame> frames;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const PackedRect& rect = packed->rects[i];
            sheet.blit(pictures[i], rect.x, rect.y);
            // The one-pixel border goes into the padding around the frame. With a padding of 2,
            // two neighbours get a pixel each; with 1 or 0 there is no room for both, so it is
            // left out.
            sheet.extrudeEdges(pictures[i], rect.x, rect.y, atlas.packing.padding > 1 ? 1 : 0);
            frames.push_back({atlas.frames[i].name, rect});
        }
        const std::string base = atlasBaseName(atlas.name, set);
        // The list names its picture without a folder, as both files lie side by side. Without a
        // slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        const std::string pictureName = base.substr(base.rfind('/') + 1) + ".png";
        sheet.writePng(dataDir + "/" + base + ".png");
        writeOutputFile(dataDir + "/" + base + ".plist",
                        spriteSheetPlist(frames, pictureName, packed->atlasWidth, packed->atlasHeight));
    }
}

}  // namespace hx::bake
