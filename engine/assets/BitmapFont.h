#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace hx {

class Texture2D;

// One character of a bitmap font: where its picture sits in its page (pixels, from the top
// left), how far it is drawn from the pen (x right, y down from the line's top) and how far
// the pen moves on.
struct BitmapGlyph {
    uint32_t id = 0;
    Rect rect;
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

// A bitmap font of the text ".fnt" format: `info`, `common` (lineHeight, base), `page` (id,
// file), `chars`, one `char` line per glyph and optional `kerning` lines. Page files are named
// relative to the font file. Fonts read from files are cached by their full path.
class BitmapFont : public Ref {
public:
    // The cached font, or the file read now; nullptr (and logged) when it cannot be read or has
    // no `common` line.
    static BitmapFont* createWithFile(const std::string& path);
    // Autoreleased; nullptr (and logged with `source`) when the text has no `common` line.
    // Page files are resolved against `directory` (empty or ending in '/').
    static BitmapFont* parse(const std::string& text, const std::string& source = "font",
                             const std::string& directory = "");
    static void purgeCache();

    [[nodiscard]] float getLineHeight() const { return lineHeight_; }
    [[nodiscard]] float getBase() const { return base_; }
    [[nodiscard]] const std::string& getFace() const { return face_; }
    [[nodiscard]] const std::string& getSource() const { return source_; }

    // The glyph of a code point, or nullptr.
    [[nodiscard]] const BitmapGlyph* glyph(uint32_t id) const;
    [[nodiscard]] std::size_t glyphCount() const { return glyphs_.size(); }
    // The pen adjustment between two code points (0 when the font has none).
    [[nodiscard]] float kerning(uint32_t first, uint32_t second) const;

    // Page files by page id, resolved against the font's directory.
    [[nodiscard]] const std::map<int, std::string>& getPageFiles() const { return pageFiles_; }
    // The page's texture through the texture cache; nullptr (logged there) when missing.
    [[nodiscard]] Texture2D* getPageTexture(int page) const;

private:
    void readLine(std::string_view line, const std::string& directory);

    std::string source_;
    std::string face_;
    float lineHeight_ = 0;
    float base_ = 0;
    bool hasCommon_ = false;
    std::map<int, std::string> pageFiles_;
    std::unordered_map<uint32_t, BitmapGlyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
};

}  // namespace hx
