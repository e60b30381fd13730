/*
 * Draws a set of characters from a font face onto one page and describes their places in a text
 * file. glyphSetFor collects the characters; FontBaker::bake renders each one twice, as plain fill
 * and as widened rim, merges the two, packs the results and writes the page and its .fnt. The
 * glyphs, the sizes given to the packer and the rectangles it returns are matched by index, so
 * their order must stay the same throughout. FreeType objects are held by smart pointers, so an
 * exception on the way releases them.
 */
#include "tools/hxbake/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/Bitmap.h"
#include "tools/hxbake/OutputFile.h"
#include "tools/hxbake/RectPacker.h"

namespace hx::bake {
namespace {

constexpr uint8_t kRimColour[3] = {34, 22, 12};

struct Glyph {
    char32_t codePoint = 0;
    Bitmap picture;
    int xOffset = 0;  // from the pen position to the picture's left edge
    int top = 0;      // from the baseline up to the picture's top edge
    int advance = 0;
};

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct StrokerDeleter {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphPtr = std::unique_ptr<FT_GlyphRec_, GlyphDeleter>;

std::string hexCode(char32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

// Renders an outline glyph (optionally stroked outwards by the stroker) into an 8-bit coverage bitmap.
GlyphPtr renderCoverage(FT_Glyph outline, FT_Stroker stroker) {
    // Both calls below replace the glyph they are given and, with their last argument 1, destroy
    // the old one. Working on a copy keeps the caller's outline intact for its second rendering.
    FT_Glyph copy = nullptr;
    FT_Glyph_Copy(outline, &copy);
    if (stroker != nullptr) {
        // The 0 selects the outer border, so the result is the whole shape grown outwards, not a
        // hollow ring.
        FT_Glyph_StrokeBorder(&copy, stroker, 0, 1);
    }
    FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1);
    return GlyphPtr(copy);
}

// Puts the white fill over the dark rim: straight-alpha "over" of two coverage maps.
Bitmap compose(const FT_BitmapGlyphRec& rim, const FT_BitmapGlyphRec& fill) {
    const int width = static_cast<int>(rim.bitmap.width);
    const int height = static_cast<int>(rim.bitmap.rows);
    Bitmap picture(width, height);
    // Places the fill inside the rim's bitmap. Bitmap tops are measured upwards from the baseline
    // while rows run downwards, hence the swapped subtraction: rim left -2, top 12 and fill left
    // 0, top 10 give dx = 2, dy = 2.
    const int dx = fill.left - rim.left;
    const int dy = rim.top - fill.top;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int rimAlpha = rim.bitmap.buffer[y * rim.bitmap.pitch + x];
            const int fx = x - dx;
            const int fy = y - dy;
            const bool inFill = fx >= 0 && fy >= 0 && fx < static_cast<int>(fill.bitmap.width) &&
                                fy < static_cast<int>(fill.bitmap.rows);
            const int fillAlpha = inFill ? fill.bitmap.buffer[fy * fill.bitmap.pitch + fx] : 0;
            // With fill 128 over rim 255, alpha is 128 + 255 * 127 / 255 = 255. Red is then (255 *
            // 128 + 4318) / 255 = 144, where 4318 is the rim's share, 34 * 127.
            const int alpha = fillAlpha + rimAlpha * (255 - fillAlpha) / 255;
            uint8_t* out = picture.pixel(x, y);
            out[3] = static_cast<uint8_t>(alpha);
            // Dividing by alpha gives the straight-alpha colour; fully transparent pixels skip it
            // and stay zero.
            for (int c = 0; c < 3 && alpha > 0; ++c) {
                const int rimPart = kRimColour[c] * rimAlpha * (255 - fillAlpha) / 255;
                out[c] = static_cast<uint8_t>((255 * fillAlpha + rimPart) / alpha);
            }
        }
    }
    return picture;
}

Glyph renderGlyph(FT_Face face, FT_Stroker stroker, char32_t codePoint, const std::string& where) {
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // FreeType returns index 0 for a character the face does not map; rendering it would draw the
    // face's placeholder glyph.
    if (index == 0) {
        throw BakeError(where, "the font has no glyph for " + hexCode(codePoint));
    }
    // Bitmaps embedded in the face are refused because the stroker needs an outline.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) {
        throw BakeError(where, "cannot load the glyph for " + hexCode(codePoint));
    }
    Glyph glyph;
    glyph.codePoint = codePoint;
    // Advances come in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel: 680
    // (10.625 pixels) becomes 712 >> 6 = 11.
    glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    FT_Glyph outline = nullptr;
    if (FT_Get_Glyph(face->glyph, &outline) != 0) {
        throw BakeError(where, "cannot read the glyph for " + hexCode(codePoint));
    }
    GlyphPtr outlineOwner(outline);
    GlyphPtr fill = renderCoverage(outline, nullptr);
    GlyphPtr rim = renderCoverage(outline, stroker);
    const auto& fillBitmap = *reinterpret_cast<FT_BitmapGlyph>(fill.get());
    const auto& rimBitmap = *reinterpret_cast<FT_BitmapGlyph>(rim.get());
    // A character without ink, such as the space, keeps an empty picture and zero offsets; its
    // advance alone moves the pen.
    if (rimBitmap.bitmap.width > 0 && rimBitmap.bitmap.rows > 0) {
        glyph.picture = compose(rimBitmap, fillBitmap);
        glyph.xOffset = rimBitmap.left;
        glyph.top = rimBitmap.top;
    }
    return glyph;
}

std::string fntText(const FontEntry& font, FT_Face face, const std::vector<Glyph>& glyphs,
                    const std::vector<PackedRect>& rects, int pageWidth, int pageHeight) {
    const int lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6) + font.outline;
    // The outline is added so that the rim above the tallest letters has room. An ascender of 30
    // pixels and an outline of 2 give base 32, and a glyph whose top is 24 then gets yoffset 8.
    const int base = static_cast<int>((face->size->metrics.ascender + 32) >> 6) + font.outline;
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=1,1 outline=%d\n",
                  face->family_name != nullptr ? face->family_name : "font", font.pixelSize, font.outline);
    text += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, pageWidth, pageHeight);
    text += line;
    text += "page id=0 file=\"" + font.region + ".png\"\n";
    text += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PackedRect& r = rects[i];
        // A blank glyph still owns a 1x1 cell on the page, but is written with a zero rectangle so
        // that nothing is drawn for it.
        const bool blank = g.picture.empty();
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      static_cast<unsigned>(g.codePoint), blank ? 0 : r.x, blank ? 0 : r.y, blank ? 0 : r.width,
                      blank ? 0 : r.height, g.xOffset, blank ? 0 : base - g.top, g.advance);
        text += line;
    }
    return text;
}

}  // namespace

std::set<char32_t> glyphSetFor(const std::vector<std::string>& languages,
                               const std::map<std::string, StringTable>& tables, const std::string& where) {
    std::set<char32_t> glyphs;
    // Codes 32 to 126 go in whatever the tables hold, so even an empty language list yields a
    // usable set.
    for (char32_t c = 32; c < 127; ++c) {
        glyphs.insert(c);
    }
    for (const std::string& language : languages) {
        const auto table = tables.find(language);
        if (table == tables.end()) {
            throw BakeError(where, "no string table for the language \"" + language + "\"");
        }
        for (const auto& [key, text] : table->second.entries()) {
            for (char32_t c : codePointsOf(text, key)) {
                if (c >= 32 && c != 127) {
                    glyphs.insert(c);
                }
            }
        }
    }
    return glyphs;
}

void FontBaker::bake(const FontEntry& font, const std::set<char32_t>& glyphSet, const std::string& dataDir) {
    readSourceFile(font.face);  // a clear "missing file" before FreeType's own error
    const std::string where = font.where.text() + ": " + font.face;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw BakeError(where, "cannot start FreeType");
    }
    // Library, face and stroker are declared in this order so that they are released in reverse:
    // the face and the stroker must go before the library that made them.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), font.face.c_str(), font.faceIndex, &rawFace) != 0) {
        throw BakeError(where, "cannot open the font face " + std::to_string(font.faceIndex));
    }
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    // Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(font.pixelSize));
    FT_Stroker rawStroker = nullptr;
    FT_Stroker_New(library.get(), &rawStroker);
    std::unique_ptr<FT_StrokerRec_, StrokerDeleter> stroker(rawStroker);
    // The stroker's radius is in 1/64 pixel, so an outline of 2 pixels is passed as 128.
    FT_Stroker_Set(stroker.get(), font.outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    std::vector<Glyph> glyphs;
    std::vector<PackSize> sizes;
    // The set iterates in ascending code point order, which also fixes the order of the "char"
    // lines.
    for (char32_t codePoint : glyphSet) {
        glyphs.push_back(renderGlyph(face.get(), stroker.get(), codePoint, where));
        // At least 1x1, so that blank glyphs also get a rectangle and the indices stay aligned.
        sizes.push_back({std::max(1, glyphs.back().picture.width()), std::max(1, glyphs.back().picture.height())});
    }
    const auto packed = packRects(sizes, {1, true, PackOptions::kDeviceMaxSide});
    if (!packed) {
        throw BakeError(where, "the glyphs do not fit on one page of " + std::to_string(PackOptions::kDeviceMaxSide) +
                                   " pixels a side; use a smaller size");
    }
    Bitmap page(packed->atlasWidth, packed->atlasHeight);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Blitting an empty picture does nothing, so blank glyphs need no test here.
        page.blit(glyphs[i].picture, packed->rects[i].x, packed->rects[i].y);
    }
    // The page's file name must match the "page" line that fntText writes from the same region.
    const std::string base = dataDir + "/Fonts/" + font.region;
    page.writePng(base + ".png");
    writeOutputFile(base + ".fnt",
                    fntText(font, face.get(), glyphs, packed->rects, packed->atlasWidth, packed->atlasHeight));
}

}  // namespace hx::bake
