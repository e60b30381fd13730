#pragma once

#include <map>
#include <set>
#include <string>

#include "tools/hxbake/Manifest.h"
#include "tools/hxbake/StringTable.h"

namespace hx::bake {

// The characters a region's font must hold: printable ASCII plus every character of the named
// languages' string tables (control characters such as line feeds are not glyphs).
// Throws BakeError naming `where` when a language has no string table.
std::set<char32_t> glyphSetFor(const std::vector<std::string>& languages,
                               const std::map<std::string, StringTable>& tables, const std::string& where);

// Renders the glyphs with FreeType (white, with a dark rim) onto one page and writes
// Fonts/<region>.fnt (the text bitmap-font format, one "char" line per glyph) and Fonts/<region>.png.
class FontBaker {
public:
    // Throws BakeError when the face cannot be opened or lacks a glyph of the set.
    static void bake(const FontEntry& font, const std::set<char32_t>& glyphs, const std::string& dataDir);
};

}  // namespace hx::bake
