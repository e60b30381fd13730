/*
 * Turns UTF-8 text into textured quads in two stages. Layout decodes the text, splits it into
 * paragraphs, wraps them into lines, places the glyphs and shifts each line for its alignment; it
 * runs in relayout() whenever text, font, wrap width, alignment or, for a wrapped label,
 * horizontal scale changes. Quads are made from that layout in the next draw, grouped by font
 * page. The flag quadsStale_ links the stages: relayout() sets it, buildQuads() clears it, and
 * colour changes touch the quads only while it is clear.
 */
#include "engine/nodes/Label.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "engine/assets/BitmapFont.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/nodes/QuadGeometry.h"

namespace hx {

namespace {

using CodePoints = std::vector<uint32_t>;

constexpr uint32_t kSpace = ' ';
constexpr uint32_t kLineFeed = '\n';
constexpr uint32_t kCarriageReturn = '\r';

// Code points of UTF-8 text; malformed sequences become U+FFFD.
CodePoints decodeUtf8(const std::string& text) {
    CodePoints codePoints;
    try {
        std::string valid;
        // The conversion to code points throws on malformed input, so the text is repaired first.
        // If an exception still comes, the code points gathered so far are returned.
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
        utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(codePoints));
    } catch (const utf8::exception& error) {
        logWarning("Label: cannot decode text: %s", error.what());
    }
    return codePoints;
}

// Splits at line feeds (a carriage return before one is dropped).
std::vector<CodePoints> splitParagraphs(const CodePoints& text) {
    // Starting with one empty paragraph means the result is never empty. "a\n\nb" gives three
    // paragraphs, the middle one empty, and a line feed at the end adds an empty last one.
    std::vector<CodePoints> paragraphs(1);
    for (const uint32_t codePoint : text) {
        if (codePoint == kLineFeed) {
            if (!paragraphs.back().empty() && paragraphs.back().back() == kCarriageReturn) {
                paragraphs.back().pop_back();
            }
            paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(codePoint);
        }
    }
    return paragraphs;
}

// The width of a run of text as it grows: pen advances and kerning, or the right edge of the
// last glyph when that reaches further; characters the font lacks count 0.
class RunWidth {
public:
    explicit RunWidth(const BitmapFont& font) : font_(&font) {}

    // A character the font lacks leaves previous_ alone, so kerning is looked up between its two
    // neighbours, as placeLine() does.
    void add(uint32_t codePoint) {
        const BitmapGlyph* glyph = font_->glyph(codePoint);
        if (glyph == nullptr) {
            return;
        }
        pen_ += font_->kerning(previous_, codePoint);
        // A glyph may reach past its own advance. With the pen at 10, an offset of 1, a width of
        // 12 and an advance of 11, the right edge is 23 but the pen stops at 21, so the run is 23
        // wide.
        right_ = std::max(right_, pen_ + glyph->xOffset + glyph->rect.size.width);
        pen_ += glyph->xAdvance;
        previous_ = codePoint;
    }

    [[nodiscard]] float width() const { return std::max(pen_, right_); }

private:
    const BitmapFont* font_;
    float pen_ = 0;
    float right_ = 0;
    uint32_t previous_ = 0;
};

float measure(const BitmapFont& font, const CodePoints& text) {
    RunWidth run(font);
    for (const uint32_t codePoint : text) {
        run.add(codePoint);
    }
    return run.width();
}

CodePoints trimmedRight(CodePoints line) {
    while (!line.empty() && line.back() == kSpace) {
        line.pop_back();
    }
    return line;
}

bool isNotSpace(uint32_t codePoint) {
    return codePoint != kSpace;
}

// Greedy word wrap of one paragraph: a line breaks at its last space run before the character
// that overflows it; a line without a usable space breaks before that character.
class LineWrapper {
public:
    LineWrapper(const BitmapFont& font, float width) : font_(font), width_(width) {}

    // Appends at least one line to `lines`. With characters 10 wide and a width of 40, "aa bb"
    // overflows at the second b: the line is cut after the space, "aa" is stored and "bb" goes on
    // as the next line.
    void wrap(const CodePoints& paragraph, std::vector<CodePoints>& lines) const {
        CodePoints line;
        RunWidth run(font_);
        for (const uint32_t codePoint : paragraph) {
            line.push_back(codePoint);
            run.add(codePoint);
            // A space never forces a break, so spaces may hang past the width. The last test
            // demands a visible character before the current one; without it a single glyph wider
            // than the line would be cut off from nothing and yield an empty line.
            if (width_ <= 0 || codePoint == kSpace || run.width() <= width_ || !hasWordBefore(line, line.size() - 1)) {
                continue;
            }
            const auto breakAt = line.begin() + static_cast<long>(lastBreak(line));
            lines.push_back(trimmedRight(CodePoints(line.begin(), breakAt)));
            line.erase(line.begin(), std::find_if(breakAt, line.end(), isNotSpace));
            // The kept characters now start a line, so they are measured afresh, without the pen
            // position or kerning of the text cut off.
            run = RunWidth(font_);
            for (const uint32_t kept : line) {
                run.add(kept);
            }
        }
        // The rest is stored even when empty, which gives a blank paragraph its line. Spaces at
        // its end stay and count in its width, unlike those before a wrap.
        lines.push_back(line);
    }

private:
    // Where the overflowing line is cut: after its last space that follows a word, else before
    // the last character.
    static std::size_t lastBreak(const CodePoints& line) {
        // The line must not be empty, or size() - 1 would wrap around; wrap() has just pushed a
        // character when it calls this.
        for (std::size_t i = line.size() - 1; i > 0; --i) {
            if (line[i - 1] == kSpace && hasWordBefore(line, i - 1)) {
                return i;
            }
        }
        return line.size() - 1;
    }

    // Looks at the characters before `index`, not at the one there. Leading spaces are thus no
    // place to break, since cutting at them would leave a blank line.
    static bool hasWordBefore(const CodePoints& line, std::size_t index) {
        return std::any_of(line.begin(), line.begin() + static_cast<long>(index), isNotSpace);
    }

    const BitmapFont& font_;
    float width_;
};

void rememberMissing(TextLayout& layout, uint32_t codePoint) {
    auto& missing = layout.missingCodePoints;
    if (std::find(missing.begin(), missing.end(), codePoint) == missing.end()) {
        missing.push_back(codePoint);
    }
}

// Places the glyphs of one line with its top at `top`; returns the line's width.
float placeLine(const BitmapFont& font, const CodePoints& line, int lineIndex, float top, TextLayout& layout) {
    float pen = 0;
    uint32_t previous = 0;
    for (const uint32_t codePoint : line) {
        const BitmapGlyph* glyph = font.glyph(codePoint);
        if (glyph == nullptr) {
            rememberMissing(layout, codePoint);
            continue;
        }
        pen += font.kerning(previous, codePoint);
        previous = codePoint;
        const Size size = glyph->rect.size;
        // A glyph without a picture, such as a space usually is, places nothing but still moves
        // the pen below.
        if (size.width > 0 && size.height > 0) {
            // yOffset runs down from the top of the line while y grows upwards: with top 40,
            // offset 6 and height 20 the glyph's bottom edge is at 14.
            const Rect rect(pen + glyph->xOffset, top - glyph->yOffset - size.height, size.width, size.height);
            layout.glyphs.push_back({codePoint, rect, glyph->rect, glyph->page, lineIndex});
        }
        pen += glyph->xAdvance;
    }
    // Measured by the same rule as the wrapping, so a last glyph that sticks out beyond the pen is
    // counted.
    return measure(font, line);
}

float alignmentShift(TextAlignment alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
        case TextAlignment::Center:
            return (boxWidth - lineWidth) / 2;
        case TextAlignment::Right:
            return boxWidth - lineWidth;
        case TextAlignment::Left:
            break;
    }
    return 0;
}

// Indices into the corner arrays of TexturedQuad; position and texCoord must use the same order.
enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

TexturedQuad glyphQuad(const PlacedGlyph& glyph, Size pageSize) {
    TexturedQuad quad{};
    const Rect& r = glyph.rect;
    quad.position[kBottomLeft] = {r.getMinX(), r.getMinY()};
    quad.position[kBottomRight] = {r.getMaxX(), r.getMinY()};
    quad.position[kTopLeft] = {r.getMinX(), r.getMaxY()};
    quad.position[kTopRight] = {r.getMaxX(), r.getMaxY()};
    const Rect& t = glyph.textureRect;
    const float left = t.getMinX() / pageSize.width;
    const float right = t.getMaxX() / pageSize.width;
    // Texture coordinates run down from the top of the page and positions run up, so the top
    // corners get the smaller vertical coordinate.
    const float top = t.getMinY() / pageSize.height;
    const float bottom = t.getMaxY() / pageSize.height;
    quad.texCoord[kBottomLeft] = {left, bottom};
    quad.texCoord[kBottomRight] = {right, bottom};
    quad.texCoord[kTopLeft] = {left, top};
    quad.texCoord[kTopRight] = {right, top};
    return quad;
}

}  // namespace

TextLayout Label::layoutText(const BitmapFont& font, const std::string& text, float width, TextAlignment alignment) {
    TextLayout layout;
    if (text.empty()) {
        // Empty text has no lines and a box of zero size, whereas a lone line feed has two lines.
        return layout;
    }
    std::vector<CodePoints> lines;
    const LineWrapper wrapper(font, width);
    for (const CodePoints& paragraph : splitParagraphs(decodeUtf8(text))) {
        wrapper.wrap(paragraph, lines);
    }
    const float lineHeight = font.getLineHeight();
    layout.lineCount = static_cast<int>(lines.size());
    layout.size.height = lineHeight * static_cast<float>(lines.size());
    std::vector<float> lineWidths;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line is at the top of the box: three lines of height 20 make a box of 60 with
        // line tops at 60, 40 and 20.
        const float top = layout.size.height - lineHeight * static_cast<float>(i);
        lineWidths.push_back(placeLine(font, lines[i], static_cast<int>(i), top, layout));
    }
    // There is at least one line here, because splitting gives at least one paragraph and wrapping
    // at least one line for each; max_element would otherwise return end().
    layout.size.width = *std::max_element(lineWidths.begin(), lineWidths.end());
    // Alignment needs a second pass, as the box width is known only once every line is placed. The
    // box is as wide as the widest line, not as the wrap width, so a single line does not move.
    for (PlacedGlyph& glyph : layout.glyphs) {
        const float lineWidth = lineWidths[static_cast<std::size_t>(glyph.line)];
        glyph.rect.origin.x += alignmentShift(alignment, layout.size.width, lineWidth);
    }
    return layout;
}

Label* Label::create(const std::string& text, const std::string& fontFile, float width, TextAlignment alignment,
                     float scale) {
    auto* label = makeAutoreleased<Label>();
    // Calls Node's version directly, since the layout is made by initWithString(), which reads
    // this scale through unscaledWidth().
    label->Node::setScale(scale);
    label->initWithString(text, fontFile, width, alignment);
    return label;
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() = default;

// Returns false when the font could not be loaded. Text, width and alignment are kept even then,
// so a later setFontFile() can lay them out.
bool Label::initWithString(const std::string& text, const std::string& fontFile, float width, TextAlignment alignment) {
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    font_ = BitmapFont::createWithFile(fontFile);
    relayout();
    return font_ != nullptr;
}

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void Label::setWidth(float width) {
    if (width != width_) {
        width_ = width;
        relayout();
    }
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        relayout();
    }
}

void Label::setFontFile(const std::string& fontFile) {
    font_ = BitmapFont::createWithFile(fontFile);
    relayout();
}

void Label::setScale(float scale) {
    // Read before Node::setScale() overwrites it. The vertical scale plays no part in wrapping, so
    // a change of the horizontal one alone decides.
    const float before = getScaleX();
    Node::setScale(scale);
    if (width_ > 0 && scale != before) {
        relayout();
    }
}

// Node::setScale(scaleX, scaleY) sets the horizontal scale through this virtual method, so that
// call wraps the text again too.
void Label::setScaleX(float scaleX) {
    const float before = getScaleX();
    Node::setScaleX(scaleX);
    if (width_ > 0 && scaleX != before) {
        relayout();
    }
}

void Label::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The layout does not depend on the tint, so existing quads are recoloured in place instead of
    // being rebuilt.
    updateQuadColors();
}

void Label::setColor(Color3B color) {
    Node::setColor(color);
    updateQuadColors();
}

// A width of 300 at scale 1.5 wraps at 200. The absolute value is taken because a mirrored label
// has a negative scale. A result of 0 turns wrapping off.
float Label::unscaledWidth() const {
    const float scale = std::abs(getScaleX());
    if (width_ <= 0 || scale == 0) {
        return 0;  // a label squeezed to nothing has no line to fill
    }
    return width_ / scale;
}

void Label::relayout() {
    // Without a font the layout is empty, and so is its list of missing characters, which keeps
    // the log call below from using a null font_.
    layout_ = font_ ? layoutText(*font_, text_, unscaledWidth(), alignment_) : TextLayout{};
    if (!layout_.missingCodePoints.empty()) {
        logWarning("Label: font %s lacks %zu character(s), first U+%04X, in \"%s\"; skipped",
                   font_->getSource().c_str(), layout_.missingCodePoints.size(), layout_.missingCodePoints.front(),
                   text_.c_str());
    }
    setContentSize(layout_.size);
    quadsStale_ = true;
}

void Label::buildQuads() {
    // Must be cleared before updateQuadColors() at the end, which returns early while it is set
    // and would leave the new quads uncoloured.
    quadsStale_ = false;
    pages_.clear();
    std::map<int, std::size_t> pageIndex;  // font page -> index in pages_
    for (const PlacedGlyph& glyph : layout_.glyphs) {
        // For a page seen for the first time, pages_.size() is the index the push_back below is
        // about to fill; for a known page try_emplace changes nothing and gives the stored index.
        const auto [entry, isNew] = pageIndex.try_emplace(glyph.page, pages_.size());
        if (isNew) {
            pages_.push_back({font_->getPageTexture(glyph.page), {}});
        }
        PageQuads& page = pages_[entry->second];
        // glyphQuad() divides by the page size. A page without a usable texture keeps its entry
        // with no quads, so the texture is fetched once per page and not for each glyph.
        if (page.texture && page.texture->getPixelsWide() > 0 && page.texture->getPixelsHigh() > 0) {
            page.quads.push_back(glyphQuad(glyph, page.texture->getContentSize()));
        }
    }
    updateQuadColors();
}

void Label::updateQuadColors() {
    if (quadsStale_) {
        return;  // the build colours them
    }
    const Color3B tint = getColor();
    const Color4B color{tint.r, tint.g, tint.b, getOpacity()};
    for (PageQuads& page : pages_) {
        for (TexturedQuad& quad : page.quads) {
            std::fill(std::begin(quad.color), std::end(quad.color), color);
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (quadsStale_) {
        buildQuads();
    }
    // Pages come in the order the text first uses them, not in that of their numbers.
    for (const PageQuads& page : pages_) {
        drawLocalQuads(renderer, page.texture.get(), page.quads, nodeToWorld, BlendFunc(), worldQuads_);
    }
}

}  // namespace hx
