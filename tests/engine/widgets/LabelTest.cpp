/*
 * Checks how Label turns text into placed glyphs, and how a label node sizes, wraps and draws
 * them. Most layout tests call Label::layoutText on a font parsed from generated text, so they
 * need no files and can be checked by simple arithmetic; the label tests write the same font to
 * disk first, because a label loads its font by path. Rectangles are measured from the bottom left
 * of the text box, while the font's vertical offsets count down from the top of a line.
 */
#include <gtest/gtest.h>
#include <utf8.h>

#include <map>

#include "engine/assets/BitmapFont.h"
#include "engine/nodes/Label.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

// A monospaced font: every glyph 8 x 12, drawn 1 right and 2 down from the pen, advance 10;
// line height 20. "a" followed by "v" kerns by -2.
constexpr float kLineHeight = 20;
// The index of a character here decides its cell in the font page, so inserting one shifts the
// texture rectangles of those after it. Capitals are left out on purpose of the tests that need
// unknown characters.
const std::u32string kGlyphs = U"abcdefghijklmnopqrstuvwxyz\u00e9\u20ac\U0001F600";

std::string fontText() {
    std::string text = "info face=\"Mono\" size=12\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n";
    // The count is the 29 characters of kGlyphs plus the space.
    text += "page id=0 file=\"mono.png\"\nchars count=30\n";
    text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n";
    for (std::size_t i = 0; i < kGlyphs.size(); ++i) {
        // Cells of 8 x 12 fill the page in rows of eight. The last character has index 28 and so
        // sits at x = 28 % 8 * 8 = 32, y = 28 / 8 * 12 = 36.
        text += "char id=" + std::to_string(static_cast<uint32_t>(kGlyphs[i])) + " x=" + std::to_string(i % 8 * 8) +
                " y=" + std::to_string(i / 8 * 12) + " width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n";
    }
    text += "kerning first=97 second=118 amount=-2\n";
    return text;
}

// The glyphs of each line as UTF-8 (spaces have no picture, so they do not show).
std::vector<std::string> linesOf(const TextLayout& layout) {
    // Sized by the line count rather than by the glyphs, so a line without glyphs still shows as
    // an empty string.
    std::vector<std::string> lines(static_cast<std::size_t>(layout.lineCount));
    for (const PlacedGlyph& glyph : layout.glyphs) {
        utf8::append(static_cast<char32_t>(glyph.codePoint),
                     std::back_inserter(lines[static_cast<std::size_t>(glyph.line)]));
    }
    return lines;
}

std::vector<float> xsOf(const TextLayout& layout) {
    std::vector<float> xs;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        xs.push_back(glyph.rect.origin.x);
    }
    return xs;
}

class LabelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        font_ = BitmapFont::parse(fontText(), "mono.fnt");
        ASSERT_NE(font_, nullptr);
    }

    [[nodiscard]] TextLayout layout(const std::string& text, float width = 0,
                                    TextAlignment alignment = TextAlignment::Left) const {
        return Label::layoutText(*font_, text, width, alignment);
    }

    // A font file with its page, for labels.
    void writeFontFiles() {
        // Call this before creating a label. The page is 64 x 64, as the font's common line says,
        // so texture coordinates come out as pixels over 64.
        writeFile("Fonts/mono.fnt", fontText());
        writePng("Fonts/mono.png", 64, 64);
    }

    RefPtr<BitmapFont> font_;
};

TEST_F(LabelTest, PlacesGlyphsOnTheLineFromTheTop) {
    const TextLayout text = layout("ab");
    ASSERT_EQ(text.glyphs.size(), 2u);
    // The glyph's top is 2 below the line's top and it is 12 high, so its bottom lies at 20 - 2 -
    // 12 = 6.
    EXPECT_EQ(text.glyphs[0].rect, Rect(1, kLineHeight - 2 - 12, 8, 12));
    EXPECT_EQ(text.glyphs[1].rect, Rect(11, 6, 8, 12));
    EXPECT_EQ(text.glyphs[1].textureRect, Rect(8, 0, 8, 12));
    // The width is the sum of the advances, 2 * 10, not the right edge of the last picture, which
    // is at 19.
    EXPECT_EQ(text.size, Size(20, kLineHeight));
    EXPECT_EQ(text.lineCount, 1);
}

TEST_F(LabelTest, KerningMovesTheSecondGlyph) {
    // The pen stands at 10 after "a", kerning takes it back to 8, and the glyph's own offset of 1
    // gives 9. The total width shrinks with it, to 18.
    EXPECT_EQ(xsOf(layout("av")), (std::vector<float>{1, 9}));
    EXPECT_EQ(layout("av").size.width, 18);
    EXPECT_EQ(xsOf(layout("va")), (std::vector<float>{1, 11}));
}

TEST_F(LabelTest, LineFeedsStartNewLinesDownwards) {
    // The carriage return leaves no glyph. The final line feed opens a third, empty line that
    // counts towards the height, so the first line's glyphs sit at 60 - 14 = 46 and the second
    // line's at 26.
    const TextLayout text = layout("ab\r\ncd\n");
    EXPECT_EQ(text.lineCount, 3);
    EXPECT_EQ(text.size, Size(20, 3 * kLineHeight));
    ASSERT_EQ(text.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(text.glyphs[0].rect.origin.y, 3 * kLineHeight - 14);
    EXPECT_FLOAT_EQ(text.glyphs[2].rect.origin.y, 2 * kLineHeight - 14);
    EXPECT_FLOAT_EQ(text.glyphs[2].rect.origin.x, 1);
    EXPECT_EQ(linesOf(text), (std::vector<std::string>{"ab", "cd", ""}));
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class LabelWrapTest : public LabelTest, public ::testing::WithParamInterface<WrapCase> {};

// A word that does not fit moves to the next line whole, and is cut only if it is longer than a
// line by itself. In "a bcdefg" the long word therefore starts on a new line instead of filling up
// the one with "a".
TEST_P(LabelWrapTest, BreaksAtSpacesOrInsideOverlongWords) {
    const WrapCase& wrap = GetParam();
    EXPECT_EQ(linesOf(layout(wrap.text, wrap.width)), wrap.lines) << wrap.text << " at " << wrap.width;
}

// A line of n characters is 10n wide, spaces included: "ab cd" needs 50 and fits in 55, and all of
// "ab cd ef" needs 80 and just fits in 80, as the limit is inclusive. A width of 1 still places
// one glyph on each line, so the text gets through.
INSTANTIATE_TEST_SUITE_P(Cases, LabelWrapTest,
                         ::testing::Values(WrapCase{"ab cd ef", 0, {"abcdef"}},           //
                                           WrapCase{"ab cd ef", 35, {"ab", "cd", "ef"}},  //
                                           WrapCase{"ab cd ef", 55, {"abcd", "ef"}},      //
                                           WrapCase{"ab cd ef", 80, {"abcdef"}},          //
                                           WrapCase{"ab    cd", 35, {"ab", "cd"}},        //
                                           WrapCase{"abcdefgh", 35, {"abc", "def", "gh"}},
                                           WrapCase{"ab\ncd ef", 35, {"ab", "cd", "ef"}},
                                           WrapCase{"a bcdefg", 35, {"a", "bcd", "efg"}},
                                           WrapCase{"abc", 1, {"a", "b", "c"}}));

TEST_F(LabelWrapTest, TrailingSpacesDoNotCountAndBrokenLinesLoseTheirSpaces) {
    const TextLayout text = layout("ab cd", 35);
    ASSERT_EQ(text.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(text.glyphs[2].rect.origin.x, 1);  // "cd" starts at the left edge
    // With the space at the break the first line would measure 30; only "ab" counts.
    EXPECT_FLOAT_EQ(text.size.width, 20);
    // Two spaces of 10 each come before "a", and its offset adds 1.
    EXPECT_FLOAT_EQ(xsOf(layout("  ab", 100))[0], 21);  // leading spaces of a paragraph stay
}

struct AlignCase {
    TextAlignment alignment;
    float shortLineX;
};

class LabelAlignTest : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignTest, AlignsLinesInsideTheWidestLine) {
    // With no width given, the widest line sets the box: 40 for "abcd". The 20 left over beside
    // "ab" are split for the centre, 10 + 1 = 11, and go wholly to the left for right alignment,
    // 20 + 1 = 21.
    const TextLayout text = layout("abcd\nab", 0, GetParam().alignment);
    ASSERT_EQ(text.glyphs.size(), 6u);
    EXPECT_FLOAT_EQ(text.size.width, 40);
    EXPECT_FLOAT_EQ(text.glyphs[0].rect.origin.x, 1);
    EXPECT_FLOAT_EQ(text.glyphs[4].rect.origin.x, GetParam().shortLineX);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelAlignTest,
                         ::testing::Values(AlignCase{TextAlignment::Left, 1}, AlignCase{TextAlignment::Center, 11},
                                           AlignCase{TextAlignment::Right, 21}));

TEST_F(LabelTest, MultiByteCharactersAreOneGlyphEach) {
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8, so counting bytes would give ten
    // glyphs.
    const TextLayout text = layout("a\u00e9\u20ac\U0001F600");
    ASSERT_EQ(text.glyphs.size(), 4u);
    EXPECT_EQ(text.glyphs[1].codePoint, 0xE9u);
    EXPECT_EQ(text.glyphs[2].codePoint, 0x20ACu);
    EXPECT_EQ(text.glyphs[3].codePoint, 0x1F600u);
    EXPECT_EQ(xsOf(text), (std::vector<float>{1, 11, 21, 31}));
    EXPECT_EQ(text.glyphs[3].textureRect, Rect(8 * 4, 12 * 3, 8, 12));
}

TEST_F(LabelTest, UnknownAndMalformedCharactersAreSkipped) {
    const TextLayout unknown = layout("aXZXb");
    // An unknown character takes up no room: "b" follows "a" directly at 11. Each is reported
    // once, in order of first appearance, although "X" occurs twice.
    EXPECT_EQ(xsOf(unknown), (std::vector<float>{1, 11}));
    EXPECT_EQ(unknown.missingCodePoints, (std::vector<uint32_t>{'X', 'Z'}));

    // One byte that can never occur in UTF-8 and one lead byte cut off by the end of the text.
    // Both read as the replacement character U+FFFD, which the font lacks, so they are reported
    // once together.
    const TextLayout malformed = layout("a\xff\xc3");
    EXPECT_EQ(malformed.glyphs.size(), 1u);
    EXPECT_EQ(malformed.missingCodePoints, (std::vector<uint32_t>{0xFFFD}));
}

TEST_F(LabelTest, EmptyTextHasNoSize) {
    const TextLayout text = layout("");
    EXPECT_TRUE(text.glyphs.empty());
    // The height is 0 too, not one line, unlike the empty line after a final line feed.
    EXPECT_EQ(text.size, Size());
}

TEST_F(LabelTest, LabelLogsUnknownCharactersOncePerText) {
    writeFontFiles();
    Label* label = Label::create("aXYb", "Fonts/mono.fnt");
    std::size_t lines = 0;
    for (const std::string& line : Log::recentLines()) {
        lines += line.find("lacks") != std::string::npos ? 1 : 0;
    }
    // Both unknown characters share one log line, which gives their number and the first of them,
    // "X" being U+0058.
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(logContains("lacks 2 character(s), first U+0058"));
    EXPECT_EQ(label->getContentSize(), Size(20, kLineHeight));
}

TEST_F(LabelTest, LabelSizesToItsTextAndDrawsInOneCall) {
    writeFontFiles();
    RefPtr<Label> label = Label::create("ab c", "Fonts/mono.fnt");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getContentSize(), Size(40, kLineHeight));
    label->setPosition(Vec2(100, 50));
    label->setColor({10, 20, 30});
    label->setOpacity(128);

    CapturingRenderer renderer;
    renderer.beginFrame({}, {});
    label->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    ASSERT_EQ(renderer.calls.size(), 1u);
    // The space widens the label to 40 but has no picture, so it adds no quad.
    ASSERT_EQ(renderer.calls[0].quads.size(), 3u);
    EXPECT_EQ(renderer.calls[0].texture, label->getFont()->getPageTexture(0));
    const TexturedQuad& first = renderer.calls[0].quads[0];
    // The anchor (the text box's centre) sits at the position.
    expectRectNear(quadBounds(first), Rect(100 - 20 + 1, 50 - 10 + 6, 8, 12));
    EXPECT_EQ(first.color[0], (Color4B{10, 20, 30, 128}));
    // Texture coordinates run downwards from the top of the image, so the glyph's bottom edge has
    // the larger y.
    EXPECT_NEAR(first.texCoord[kBottomLeft].y, 12.0f / 64, 1e-6);
    EXPECT_NEAR(first.texCoord[kTopRight].x, 8.0f / 64, 1e-6);
    EXPECT_NEAR(first.texCoord[kTopRight].y, 0, 1e-6);
}

TEST_F(LabelTest, SettersLayOutAgain) {
    writeFontFiles();
    Label* label = Label::create("ab cd", "Fonts/mono.fnt", 0, TextAlignment::Left);
    EXPECT_EQ(label->getContentSize(), Size(50, kLineHeight));
    // Each setter takes effect at once: the new line count and size can be read without drawing a
    // frame in between.
    label->setWidth(35);
    EXPECT_EQ(label->getLayout().lineCount, 2);
    EXPECT_EQ(label->getContentSize(), Size(20, 2 * kLineHeight));
    label->setWidth(0);
    label->setString("abcd\nab");
    label->setAlignment(TextAlignment::Right);
    EXPECT_EQ(label->getString(), "abcd\nab");
    EXPECT_FLOAT_EQ(label->getLayout().glyphs[4].rect.origin.x, 21);
}

struct ScaledWrapCase {
    float scaleX;
    float width;  // in the parent's space
    std::vector<std::string> lines;
};

class LabelScaledWrapTest : public LabelTest, public ::testing::WithParamInterface<ScaledWrapCase> {};

// The line width is the parent's: a scaled label wraps so that its box, not its unscaled text,
// fits the width, whether the scale comes before or after the width.
TEST_P(LabelScaledWrapTest, WrapsWhereTheScaledBoxReachesTheWidth) {
    const ScaledWrapCase& wrap = GetParam();
    writeFontFiles();
    Label* scaledLater = Label::create("ab cd ef", "Fonts/mono.fnt", wrap.width, TextAlignment::Left);
    // Only the horizontal scale differs from 1 here while the other label scales both ways, so
    // equal lines also show that the vertical scale has no part in wrapping.
    scaledLater->setScale(wrap.scaleX, 1);
    Label* scaledFirst = Label::create("ab cd ef", "Fonts/mono.fnt", 0, TextAlignment::Left);
    scaledFirst->setScale(wrap.scaleX);
    scaledFirst->setWidth(wrap.width);
    for (const Label* label : {scaledLater, scaledFirst}) {
        EXPECT_EQ(linesOf(label->getLayout()), wrap.lines) << "scale " << wrap.scaleX << " at " << wrap.width;
        // The text is measured unscaled but the box is not: at scale 0.5 the widest line, "ab cd",
        // is 50 and its box 25, within 35.
        EXPECT_LE(label->getBoundingBox().size.width, wrap.width);
    }
}

// The text wraps at the width divided by the size of the scale: 35 / 0.5 = 70 holds "ab cd" (50)
// but not the whole text (80), 35 / 0.25 = 140 holds it all, and 70 / 2 = 35 takes one word a
// line. A mirrored label wraps like an unmirrored one, so the sign drops out.
INSTANTIATE_TEST_SUITE_P(Cases, LabelScaledWrapTest,
                         ::testing::Values(ScaledWrapCase{1, 35, {"ab", "cd", "ef"}},  //
                                           ScaledWrapCase{0.5f, 35, {"abcd", "ef"}},   //
                                           ScaledWrapCase{0.25f, 35, {"abcdef"}},      //
                                           ScaledWrapCase{2, 70, {"ab", "cd", "ef"}},  //
                                           ScaledWrapCase{-0.5f, 35, {"abcd", "ef"}}));

TEST_F(LabelTest, ScaleWithoutAWidthOrToNothingDoesNotWrap) {
    writeFontFiles();
    Label* unwrapped = Label::create("ab cd ef", "Fonts/mono.fnt", 0, TextAlignment::Left);
    unwrapped->setScale(0.1f);
    EXPECT_EQ(unwrapped->getLayout().lineCount, 1);
    Label* squeezed = Label::create("ab cd ef", "Fonts/mono.fnt", 35, TextAlignment::Left);
    // Dividing the width by this scale has no usable result, so the text stays on one line. The
    // width is kept, and setting the scale back to 1 wraps at 35 again.
    squeezed->setScale(0);
    EXPECT_EQ(squeezed->getLayout().lineCount, 1);
    squeezed->setScale(1);
    EXPECT_EQ(squeezed->getLayout().lineCount, 3);
}

// A font that cannot be loaded still gives a label object, so callers need no null check on it. It
// keeps a null font and no size, and changing its text afterwards has to work without a font.
TEST_F(LabelTest, MissingFontGivesALabelThatDrawsNothing) {
    Label* label = Label::create("abc", "Fonts/none.fnt");
    EXPECT_EQ(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size());
    label->setString("other");
    CapturingRenderer renderer;
    label->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace hx::test
