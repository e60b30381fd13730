/*
 * Feeds text font descriptions to BitmapFont, first as strings and then as files, and checks the
 * metrics, glyphs, kerning and page names that come out. Parsing is lenient: a bad field reads as
 * zero or its line is dropped, and only a text without a common line gives no font. Loading by
 * path adds a cache and page textures, which are read when asked for rather than with the font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/BitmapFont.h"
#include "engine/base/Log.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

// The entries cover the less usual values: a negative offset, a code point beyond one byte on the
// second page, a space that has an advance but no picture, and a negative kerning amount.
constexpr const char* kFont = R"(info face="Test Sans" size=20 bold=0 italic=0 charset="" unicode=1
common lineHeight=24 base=19 scaleW=128 scaleH=64 pages=2 packed=0
page id=0 file="test_0.png"
page id=1 file="test_1.png"
chars count=3
char id=65   x=2 y=3 width=10 height=14 xoffset=-1 yoffset=4 xadvance=11 page=0 chnl=15
char id=8364 x=20 y=0 width=12 height=16 xoffset=0 yoffset=2 xadvance=13 page=1 chnl=15
char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15
kernings count=1
kerning first=65 second=8364 amount=-3
)";

class BitmapFontTest : public WidgetTest {};

TEST_F(BitmapFontTest, ReadsCommonPagesGlyphsAndKerning) {
    RefPtr<BitmapFont> font = BitmapFont::parse(kFont, "test.fnt", "Fonts/");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFace(), "Test Sans");
    EXPECT_FLOAT_EQ(font->getLineHeight(), 24);
    EXPECT_FLOAT_EQ(font->getBase(), 19);
    EXPECT_EQ(font->glyphCount(), 3u);
    ASSERT_EQ(font->getPageFiles().size(), 2u);
    // The third argument of parse() is put in front of each page name.
    EXPECT_EQ(font->getPageFiles().at(1), "Fonts/test_1.png");

    const BitmapGlyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(2, 3, 10, 14));
    EXPECT_FLOAT_EQ(a->xOffset, -1);
    EXPECT_FLOAT_EQ(a->yOffset, 4);
    EXPECT_FLOAT_EQ(a->xAdvance, 11);
    EXPECT_EQ(a->page, 0);
    ASSERT_NE(font->glyph(8364), nullptr);
    EXPECT_EQ(font->glyph(8364)->page, 1);
    EXPECT_EQ(font->glyph('B'), nullptr);

    EXPECT_FLOAT_EQ(font->kerning('A', 8364), -3);
    // Kerning belongs to an ordered pair, so the reverse order finds no entry and gives 0.
    EXPECT_FLOAT_EQ(font->kerning(8364, 'A'), 0);
}

TEST_F(BitmapFontTest, MalformedLinesReadAsZeroOrAreSkipped) {
    // The common line is enough for a font to come out, even though neither of its values can be
    // read. Of the char lines only the negative id is dropped; id 66 keeps its good width of 7 and
    // gets 0 for the unreadable x and the fields it lacks.
    const std::string text =
        "common lineHeight=abc base=\n"
        "char id=-5 x=1 y=1 width=1 height=1 xadvance=1\n"
        "char id=66 x=oops width=7\n"
        "char id=\n"
        "kerning first=66\n"
        "garbage line without pairs\n"
        "page id=0 file=\"unterminated.png\n";
    RefPtr<BitmapFont> font = BitmapFont::parse(text);
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->getLineHeight(), 0);
    ASSERT_NE(font->glyph('B'), nullptr);
    EXPECT_EQ(font->glyph('B')->rect, Rect(0, 0, 7, 0));
    EXPECT_NE(font->glyph(0), nullptr);  // "id=" reads as 0
    // Without a closing quote the value runs to the end of its line.
    EXPECT_EQ(font->getPageFiles().at(0), "unterminated.png");
    EXPECT_TRUE(logContains("char of id -5"));
}

// Plain whole numbers take a quicker path than the C library's readers; every spelling reads as
// those readers read it, and only numbers beyond what a font holds are logged.
TEST_F(BitmapFontTest, NumbersReadAsTheCLibraryReadsThem) {
    struct Case {
        const char* text;
        float value;
        // Tells whether reading the value leaves a log line, which can happen even when a number
        // comes out: "12px" gives 12 and is logged. Of the plain whole numbers, 65535 is the
        // largest here that passes silently.
        bool logged;
    };
    const Case cases[] = {
        {"12", 12, false},
        {"-3", -3, false},
        {"007", 7, false},
        {"+5", 5, false},
        {"1e1", 10, false},
        {"2.5", 2.5f, false},
        {"0x10", 16, true},
        {"65535", 65535, false},
        {"65536", 65536, true},
        {"-65536", -65536, true},
        {"12px", 12, true},
        {"-", 0, true},
        {"1234567890", 1234567890.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a line logged for an earlier case would satisfy the check of a later one.
        Log::clearRecentLines();
        RefPtr<BitmapFont> font = BitmapFont::parse(std::string("common lineHeight=1\nchar id=65 xoffset=") + c.text);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->glyph('A'), nullptr);
        EXPECT_FLOAT_EQ(font->glyph('A')->xOffset, c.value);
        EXPECT_EQ(logContains("xoffset="), c.logged);
    }
    RefPtr<BitmapFont> font = BitmapFont::parse("common lineHeight=1\nchar id=65 xoffset=-0");
    // An equality check cannot tell -0 from 0, so the sign bit is tested. Reading the text as a
    // whole number would lose it.
    EXPECT_TRUE(std::signbit(font->glyph('A')->xOffset));
}

TEST_F(BitmapFontTest, TextWithoutCommonLineIsRejected) {
    EXPECT_EQ(BitmapFont::parse("info face=x\nchar id=65 x=0\n", "bad.fnt"), nullptr);
    EXPECT_EQ(BitmapFont::parse(""), nullptr);
    EXPECT_TRUE(logContains("bad.fnt has no common line"));
}

TEST_F(BitmapFontTest, FilesAreCachedAndPagesResolvedNextToTheFont) {
    writeFile("Fonts/test.fnt", kFont);
    BitmapFont* font = BitmapFont::createWithFile("Fonts/test.fnt");
    ASSERT_NE(font, nullptr);
    // The same pointer comes back, so the second call was answered from the cache.
    EXPECT_EQ(BitmapFont::createWithFile("Fonts/test.fnt"), font);
    EXPECT_EQ(font->getPageFiles().at(0), "Fonts/test_0.png");

    // The image is written only after the font was loaded, which shows that a page is read on its
    // first request. A page number that the font does not have gives null.
    writePng("Fonts/test_0.png", 16, 8);
    Texture2D* page = font->getPageTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 16);
    EXPECT_EQ(font->getPageTexture(7), nullptr);
}

TEST_F(BitmapFontTest, MissingFileIsLoggedAndGivesNoFont) {
    EXPECT_EQ(BitmapFont::createWithFile("Fonts/none.fnt"), nullptr);
    EXPECT_TRUE(logContains("BitmapFont: cannot read Fonts/none.fnt"));
}

}  // namespace
}  // namespace hx::test
