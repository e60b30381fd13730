#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class BitmapFont;
class Texture2D;

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// One glyph of laid-out text.
struct PlacedGlyph {
    uint32_t codePoint = 0;
    Rect rect;         // in the text box, points, origin bottom left
    Rect textureRect;  // in the font page, pixels from the top left
    int page = 0;
    int line = 0;
};

// Text laid out in a font: the glyphs that have a picture, the size of the text box (the widest
// line by the number of lines times the line height) and the code points the font lacks.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;
    int lineCount = 0;
    std::vector<uint32_t> missingCodePoints;  // in order of appearance, once each
};

// A bitmap-font label: UTF-8 text with line feeds, wrapped at spaces to a line width (0 or less:
// no wrap; a word longer than the line breaks between characters), each line aligned inside the
// text box. The line width is measured in the parent's space, as positions are: a label scaled by
// s wraps its unscaled text at width / s, so its box stays inside the width on every screen. Anchor (0.5, 0.5); the
// content size is the text box. Colour and opacity tint the glyphs; the glyphs of one font page draw in one draw call.
// Characters the font lacks are skipped with one log line per text.
class Label : public Node {
public:
    // Autoreleased. A font that cannot be read is logged and gives a label that draws nothing.
    // `scale` is set before the text is laid out: a wrapped label scaled after it is made lays its
    // text out twice.
    static Label* create(const std::string& text, const std::string& fontFile, float width = 0,
                         TextAlignment alignment = TextAlignment::Left, float scale = 1);

    Label();
    ~Label() override;

    bool initWithString(const std::string& text, const std::string& fontFile, float width = 0,
                        TextAlignment alignment = TextAlignment::Left);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    // The line width to wrap at, in points of the parent's space; 0 or less turns wrapping off.
    void setWidth(float width);
    [[nodiscard]] float getWidth() const { return width_; }
    void setAlignment(TextAlignment alignment);
    [[nodiscard]] TextAlignment getAlignment() const { return alignment_; }
    void setFontFile(const std::string& fontFile);
    [[nodiscard]] BitmapFont* getFont() const { return font_.get(); }

    [[nodiscard]] const TextLayout& getLayout() const { return layout_; }
    // Lays out `text` without drawing: what the label shows, in its own space.
    static TextLayout layoutText(const BitmapFont& font, const std::string& text, float width, TextAlignment alignment);

    // A new horizontal scale wraps the text again, at the same width in the parent's space.
    using Node::setScale;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;

    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    // The quads of one font page, in the label's space.
    struct PageQuads {
        RefPtr<Texture2D> texture;
        std::vector<TexturedQuad> quads;
    };

    // The line width in the label's own, unscaled space.
    [[nodiscard]] float unscaledWidth() const;
    void relayout();
    // The quads wait for the first draw: a label that never shows (a closed dialog's) builds none.
    void buildQuads();
    void updateQuadColors();

    RefPtr<BitmapFont> font_;
    std::string text_;
    float width_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
    TextLayout layout_;
    std::vector<PageQuads> pages_;
    bool quadsStale_ = true;
    std::vector<TexturedQuad> worldQuads_;
};

}  // namespace hx
