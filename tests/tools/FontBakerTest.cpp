/*
 * Checks which characters a baked font must hold and what the bake writes for them. glyphSetFor
 * gathers characters from string tables, while FontBaker::bake turns a given set into a .fnt text
 * and a .png page in the Fonts folder. The tests drive the two separately, so a bake here takes
 * the set written in the test and not one drawn from its languages. The result is read back once
 * as text through summarise and once through the engine's BitmapFont. The bakes need the face at
 * kLatinFace on the machine.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets/BitmapFont.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/tools/TempFolder.h"
#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/FontBaker.h"

namespace hx::bake {
namespace {

const char* const kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

StringTable table(const std::string& body) {
    return StringTable::parse(body, "strings.xml");
}

// The "id" of every "char" line, and the page size of the "common" line.
struct FntSummary {
    std::set<char32_t> ids;
    int pageWidth = 0;
    int pageHeight = 0;
    bool rectsInsidePage = true;
};

// The leading space keeps a key from matching the tail of a longer one. In "char id=65 x=3" the
// key "id" is found at 4, the value starts at 4 + 2 + 2 = 8, and stoi stops at the next space,
// giving 65. A missing key gives -1.
int field(const std::string& line, const std::string& name) {
    const auto at = line.find(" " + name + "=");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 2));
}

FntSummary summarise(const std::string& fnt) {
    FntSummary summary;
    std::istringstream lines(fnt);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a test for a prefix. The space in "char " below matters:
        // without it the "chars count=" line would be taken for a glyph.
        if (line.rfind("common ", 0) == 0) {
            summary.pageWidth = field(line, "scaleW");
            summary.pageHeight = field(line, "scaleH");
        } else if (line.rfind("char ", 0) == 0) {
            summary.ids.insert(static_cast<char32_t>(field(line, "id")));
            // The page size must be known by now, so the "common" line has to come first. One
            // glyph outside the page leaves the flag false for good.
            summary.rectsInsidePage = summary.rectsInsidePage &&
                                      field(line, "x") + field(line, "width") <= summary.pageWidth &&
                                      field(line, "y") + field(line, "height") <= summary.pageHeight;
        }
    }
    return summary;
}

TEST(FontGlyphSet, IsAsciiPlusTheCharactersOfTheNamedTablesOnly) {
    const std::map<std::string, StringTable> tables{{"De", table("<string name=\"a\">Grüße&lt;br&gt;\nÄ</string>")},
                                                    {"Ru", table("<string name=\"a\">Да</string>")},
                                                    {"Ja", table("<string name=\"a\">温室</string>")}};
    const std::set<char32_t> glyphs = glyphSetFor({"De", "Ru"}, tables, "manifest.xml:1");
    std::set<char32_t> expected;
    for (char32_t c = 32; c < 127; ++c) {
        expected.insert(c);
    }
    // The Cyrillic а is not the Latin a that the loop has added. The escaped br tag brings nothing
    // new, being plain ASCII.
    expected.insert({U'ü', U'ß', U'Ä', U'Д', U'а'});
    EXPECT_EQ(glyphs, expected);  // no line feed, nothing of the Japanese table
}

TEST(FontGlyphSet, NamesALanguageWithoutTable) {
    try {
        glyphSetFor({"Fr"}, {}, "manifest.xml:7");
        FAIL() << "no error";
    } catch (const BakeError& error) {
        EXPECT_NE(std::string(error.what()).find("manifest.xml:7"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("\"Fr\""), std::string::npos);
    }
}

TEST(FontBaker, WritesOneCharLinePerGlyphOnOnePage) {
    TempFolder out("font");
    FontEntry font{"europe", kLatinFace, 0, 24, 2, {"De"}, {"manifest.xml", 3}};
    const std::set<char32_t> glyphs{U' ', U'A', U'g', U'ß', U'Ж'};
    FontBaker::bake(font, glyphs, out.path());
    const std::string fnt = out.read("Fonts/europe.fnt");
    const FntSummary summary = summarise(fnt);
    EXPECT_EQ(summary.ids, glyphs);
    EXPECT_TRUE(summary.rectsInsidePage);
    EXPECT_NE(fnt.find("page id=0 file=\"europe.png\""), std::string::npos);
    EXPECT_NE(fnt.find("chars count=5"), std::string::npos);
    EXPECT_FALSE(out.read("Fonts/europe.png").empty());
}

TEST(FontBaker, TheEngineReadsTheBakedFont) {
    TempFolder out("font_engine");
    FontEntry font{"latin", kLatinFace, 0, 20, 1, {"Ru"}, {"m", 1}};
    FontBaker::bake(font, {U' ', U'A', U'Ж', U'ß'}, out.path());
    {
        // The folder ends in a slash because the page path expected below is this prefix followed
        // by the file name from the .fnt.
        BitmapFont* parsed = BitmapFont::parse(out.read("Fonts/latin.fnt"), "latin.fnt", out.path() + "/Fonts/");
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(parsed->glyphCount(), 4u);
        EXPECT_GT(parsed->getLineHeight(), parsed->getBase() - 1);
        ASSERT_NE(parsed->glyph(U'Ж'), nullptr);
        EXPECT_GT(parsed->glyph(U'Ж')->rect.size.width, 10);
        EXPECT_GT(parsed->glyph(U'Ж')->xAdvance, 10);
        EXPECT_EQ(parsed->getPageFiles().at(0), out.path() + "/Fonts/latin.png");
    }
    // The block above ends the scope of parsed before the pool lets go of its objects, so the
    // pointer cannot be used afterwards.
    AutoreleasePool::shared().drain();
}

TEST(FontBaker, RefusesACharacterTheFaceLacks) {
    TempFolder out("font_missing");
    FontEntry font{"europe", kLatinFace, 0, 24, 2, {"Ja"}, {"manifest.xml", 9}};
    try {
        // The error must give the code point of the character that is lacking: 温 is U+6E29.
        FontBaker::bake(font, {U'A', U'温'}, out.path());
        FAIL() << "no error";
    } catch (const BakeError& error) {
        EXPECT_NE(std::string(error.what()).find("U+6E29"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace hx::bake
