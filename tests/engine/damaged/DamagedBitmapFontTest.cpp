/*
 * Feeds damaged bitmap font text to the font reader and checks the glyph counts, layouts, drawing
 * and log lines that result. `read` installs the text under one fixed name and passes it to the
 * shared exercise, whose report the tests compare. Installing clears the caches and the recent
 * log, so a `logged` check after a `read` sees that font's lines alone. The input is either a seed
 * font put through the text variants or a few lines appended to the header from `font`. Two tests
 * go on to a label, to show what a bad font or page picture does to drawing.
 */
#include "DamagedFileFixture.h"

namespace hx::test {
namespace {

class DamagedBitmapFontTest : public DamagedFileTest {
protected:
    BitmapFontReport read(const std::string& bytes) const {
        return exerciseBitmapFont(install("Fonts/damaged.fnt", bytes), bytes);
    }

    // The header holds no char line, so the glyph count in a report comes from `lines` alone.
    // `lines` goes last, after a complete page line, and may itself be malformed.
    static std::string font(const std::string& lines) {
        return "info face=\"F\" size=10\ncommon lineHeight=12 base=10 scaleW=16 scaleH=16 pages=1\n"
               "page id=0 file=\"f.png\"\n" +
               lines;
    }
};

TEST_F(DamagedBitmapFontTest, DamagedCopiesOfEverySeedGiveFewerGlyphsOrNoFontAndFiniteLayouts) {
    for (const CorpusFile& seed : seedCorpus("fuzz_bitmap_font")) {
        // The intact seed has to read, place glyphs and draw first. Otherwise the checks on its
        // damaged copies, such as having no more glyphs than `whole`, could pass for a font that
        // never worked.
        const BitmapFontReport whole = read(seed.bytes);
        ASSERT_TRUE(whole.read) << seed.name;
        ASSERT_GT(whole.placedGlyphs, 0U) << seed.name;
        ASSERT_GT(whole.drawn.quads, 0U) << seed.name;
        for (const DamagedVariant& variant : textVariants(seed.bytes)) {
            SCOPED_TRACE(seed.name + ": " + variant.name);
            const BitmapFontReport damaged = read(variant.bytes);
            EXPECT_EQ(damaged.badLayouts, 0U);
            EXPECT_LE(damaged.glyphs, whole.glyphs);
            switch (variant.damage) {
                case Damage::Emptied:
                    EXPECT_FALSE(damaged.read);
                    EXPECT_TRUE(logged("BitmapFont: cannot read"));
                    break;
                case Damage::RandomBytes:
                    EXPECT_FALSE(damaged.read);
                    EXPECT_TRUE(logged("has no common line"));
                    break;
                case Damage::TextForNumbers:
                case Damage::HugeNumbers:
                case Damage::Negated:
                    // A bad number may cost a value or a glyph but not the whole font.
                    EXPECT_TRUE(damaged.read);
                    break;
                // Other damage may or may not leave a readable font, so just the two checks above
                // the switch apply.
                default:
                    break;
            }
        }
    }
}

struct FontCase {
    const char* name;
    std::string lines;
    std::size_t glyphs;
    const char* logLine;
};

TEST_F(DamagedBitmapFontTest, WrongValuesAreSkippedOrReadAsZero) {
    // 1114112 is 0x110000, one past the last Unicode code point 0x10FFFF, so that char is dropped;
    // 2^64 is one more than 64 bits can hold. A word as the id still yields a glyph, as does a
    // bare `char` with no keys. The unterminated quote must not swallow the next line, whose char
    // 66 is the one glyph expected.
    const std::vector<FontCase> cases = {
        {"negative id", "char id=-65 x=0 y=0 width=4 height=4 xadvance=5\n", 0, "has a char of id -65; skipped"},
        {"id beyond Unicode", "char id=1114112 width=4 height=4 xadvance=5\n", 0, "has a char of id 1114112"},
        {"id of 2^64", "char id=18446744073709551616 width=4\n", 0, "skipped"},
        {"id as a word", "char id=A width=4 height=4 xadvance=5\n", 1, ""},
        {"negative size", "char id=65 width=-4 height=-4 xadvance=5\n", 1, ""},
        {"kerning of huge ids", "char id=65 width=4 height=4 xadvance=5\nkerning first=-1 second=9999999999 amount=3\n",
         1, ""},
        {"a line of one word", "char\nkerning\npage\n", 1, ""},
        {"unterminated quote", "info face=\"never closed\nchar id=66 width=4\n", 1, ""},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapFontReport report = read(font(c.lines));
        EXPECT_TRUE(report.read);
        EXPECT_EQ(report.glyphs, c.glyphs);
        EXPECT_EQ(report.badLayouts, 0U);
        EXPECT_TRUE(logged(c.logLine));
    }
}

TEST_F(DamagedBitmapFontTest, InfiniteAndNaNMetricsReadAsZero) {
    // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it counts with the
    // infinities. Height is the one good value, which is why the rectangle expected below is (0,
    // 0, 0, 4). Id 65 is the 'A' looked up.
    const std::string path = install("Fonts/f.fnt", font("char id=65 x=inf y=nan width=1e39 height=4 xoffset=-inf "
                                                         "yoffset=nan xadvance=inf\n"));
    const BitmapFont* loaded = BitmapFont::createWithFile(path);
    ASSERT_NE(loaded, nullptr);
    const BitmapGlyph* glyph = loaded->glyph('A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->rect, Rect(0, 0, 0, 4));
    EXPECT_EQ(glyph->xOffset, 0);
    EXPECT_EQ(glyph->yOffset, 0);
    EXPECT_EQ(glyph->xAdvance, 0);
    // Each such number is said in the log with the file and the key.
    for (const char* pair : {"x=inf", "y=nan", "width=1e39", "xoffset=-inf", "yoffset=nan", "xadvance=inf"}) {
        EXPECT_TRUE(logged("BitmapFont: " + path + " has a char line with " + pair + ", no number a font holds"))
            << pair;
    }
    // A number that reads well must not be reported along with its bad neighbours on the same
    // line.
    EXPECT_FALSE(logged("height=4"));
}

TEST_F(DamagedBitmapFontTest, NumbersNoFontHoldsAreLoggedWithTheFileAndTheKey) {
    // 70000 is over 65535, the most 16 bits hold. In each case the char still counts as a glyph:
    // the bad value is logged, and the char line is not thrown away.
    const std::vector<FontCase> cases = {
        {"a word for a size", "char id=65 width=wide height=4 xadvance=5\n", 1, "char line with width=wide"},
        {"a size beyond 16 bits", "char id=65 width=4 height=70000 xadvance=5\n", 1, "char line with height=70000"},
        {"a huge page number", "char id=65 width=4 page=99999999999\n", 1, "char line with page=99999999999"},
        {"a huge kerning", "char id=65 width=4\nkerning first=65 second=65 amount=-1e30\n", 1,
         "kerning line with amount=-1e30"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapFontReport report = read(font(c.lines));
        EXPECT_EQ(report.glyphs, c.glyphs);
        EXPECT_TRUE(logged(c.logLine));
    }
}

TEST_F(DamagedBitmapFontTest, ALabelOfAFontThatCannotBeReadDrawsNothing) {
    install("Fonts/empty.fnt", "");
    RefPtr<Label> label(Label::create("Hello", "Fonts/empty.fnt"));
    EXPECT_EQ(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(drawOnce(*label).drawCalls, 0U);
    EXPECT_TRUE(logged("BitmapFont: cannot read Fonts/empty.fnt"));
}

// The page name climbs out of the data root to a device that never reaches an end of file. Layout
// needs only the metrics, so "AAA" still gives three glyphs, but without a picture there are no
// quads to draw.
TEST_F(DamagedBitmapFontTest, APageThatNamesADeviceGivesGlyphsWithoutPicture) {
    const std::string path = install("Fonts/dev.fnt", "common lineHeight=12 base=10\npage id=0 file=\"" +
                                                          std::string("../../../../../../../../dev/zero") +
                                                          "\"\nchar id=65 width=4 height=4 xadvance=5\n");
    RefPtr<Label> label(Label::create("AAA", path));
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_EQ(label->getLayout().glyphs.size(), 3U);
    EXPECT_EQ(drawOnce(*label).quads, 0U);
    EXPECT_TRUE(logged("TextureCache: cannot read"));
}

}  // namespace
}  // namespace hx::test
