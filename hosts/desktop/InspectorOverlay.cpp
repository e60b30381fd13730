/*
 * Turns an inspector report into coloured quads and queued texts, then draws them in two passes.
 * draw() empties both queues, the add methods fill them, and the quads go out in one call before
 * the texts, so text lies on top. The labels outlive the frame and are matched to texts by index,
 * which saves laying out text that has not changed.
 */
#include "hosts/desktop/InspectorOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/BitmapFont.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/QuadGeometry.h"
#include "game/app/HXGlobals.h"
#include "hosts/desktop/InspectorPanel.h"

namespace hx::desktop {

namespace {

// These colours are opaque, so premultiplying by alpha leaves them as they are.
constexpr Color4B kReachable{90, 220, 120, 255};
constexpr Color4B kBehindCloseup{130, 130, 130, 255};
constexpr Color4B kCloseButton{90, 200, 255, 255};
constexpr Color4B kReached{255, 215, 60, 255};
constexpr Color4B kPassedOver{235, 70, 70, 255};
constexpr Color4B kPointer{255, 90, 255, 255};
constexpr Color4B kPanel{24, 24, 30, 255};
constexpr Color4B kPanelText{235, 235, 235, 255};
constexpr float kOutlineWidth = 1.5f;
constexpr float kReachedWidth = 3.5f;
constexpr float kPointerArm = 14;
constexpr float kMarkArm = 16;

// The order of the tests sets the priority: a reached object whose name starts with "closeup."
// gets the reached colour, and such a name wins over the reachable test.
Color4B colourOf(const InspectedObject& object, const std::string& reached) {
    if (object.name == reached) {
        return kReached;
    }
    if (object.name.starts_with("closeup.")) {
        return kCloseButton;
    }
    return object.reachable ? kReachable : kBehindCloseup;
}

// The box's top left corner as drawn: the least x and the greatest y of its corners.
Vec2 topLeft(const std::array<Vec2, 4>& corners) {
    // For a rotated box the result need not be one of its corners: (0,5), (5,0), (10,5), (5,10)
    // give (0,10).
    Vec2 corner = corners[0];
    for (Vec2 c : corners) {
        corner.x = std::min(corner.x, c.x);
        corner.y = std::max(corner.y, c.y);
    }
    return corner;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

InspectorOverlay::InspectorOverlay() = default;
InspectorOverlay::~InspectorOverlay() = default;

void InspectorOverlay::draw(Renderer& renderer, Size view, const InspectorReport& report,
                            const std::vector<InspectorMark>& marks) {
    quads_.clear();
    texts_.clear();
    // Queued first, so that outlines reaching past the picture's right edge are drawn over the
    // panel.
    quads_.push_back(colorQuad(Rect(view.width, 0, kPanelWidth, view.height), kPanel));
    addObjects(report);
    addPointerAndMarks(report, marks);
    // The wrap width leaves a margin on both sides: 420 - 2 * 10 = 400.
    addText(joinedLines(InspectorPanel::lines(report)), {view.width + kMargin, view.height - kMargin}, {0, 1},
            kPanelText, kPanelWidth - 2 * kMargin);
    renderer.drawQuads(nullptr, quads_.data(), quads_.size(), BlendFunc::alphaPremultiplied());
    drawTexts(renderer);
}

void InspectorOverlay::addLine(Vec2 from, Vec2 to, float width, Color4B color) {
    const Vec2 along = to - from;
    const float length = along.length();
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0) {
        return;
    }
    // The perpendicular, scaled to half the width. From (0,0) to (10,0) with width 2, along is
    // (10,0) and side is (0,10) * 0.1 = (0,1), so the quad spans y from -1 to 1.
    const Vec2 side = Vec2(-along.y, along.x) * (width / 2 / length);
    TexturedQuad quad = colorQuad(Rect(), color);
    // The corners go in pairs, one side of the line and then the other, not around the quad.
    quad.position[0] = from - side;
    quad.position[1] = to - side;
    quad.position[2] = from + side;
    quad.position[3] = to + side;
    quads_.push_back(quad);
}

void InspectorOverlay::addOutline(const std::array<Vec2, 4>& corners, float width, Color4B color) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the outline: after corner 3 comes corner 0. The corners must therefore
        // be given in order around the box.
        addLine(corners[i], corners[(i + 1) % corners.size()], width, color);
    }
}

void InspectorOverlay::addObjects(const InspectorReport& report) {
    const std::string& reached = report.tap.object;
    for (const InspectedObject& object : report.objects) {
        const Color4B colour = colourOf(object, reached);
        addOutline(object.corners, object.name == reached ? kReachedWidth : kOutlineWidth, colour);
        addText(object.name, topLeft(object.corners), {0, 0}, colour);
    }
    // Added after the ordinary objects, so the red outline covers another one on the same box.
    for (const PassedOverObject& object : report.tap.passedOver) {
        addOutline(object.corners, kOutlineWidth, kPassedOver);
        addText(object.name + " (" + object.why + ")", topLeft(object.corners), {0, 0}, kPassedOver);
    }
}

void InspectorOverlay::addPointerAndMarks(const InspectorReport& report, const std::vector<InspectorMark>& marks) {
    const Vec2 p = report.pointer;
    addLine({p.x - kPointerArm, p.y}, {p.x + kPointerArm, p.y}, kOutlineWidth, kPointer);
    addLine({p.x, p.y - kPointerArm}, {p.x, p.y + kPointerArm}, kOutlineWidth, kPointer);
    for (const InspectorMark& mark : marks) {
        const Vec2 m = mark.point;
        // The two diagonals make a cross centred on the mark, with its text starting at the lower
        // right end.
        addLine({m.x - kMarkArm, m.y - kMarkArm}, {m.x + kMarkArm, m.y + kMarkArm}, kReachedWidth, kPassedOver);
        addLine({m.x - kMarkArm, m.y + kMarkArm}, {m.x + kMarkArm, m.y - kMarkArm}, kReachedWidth, kPassedOver);
        addText(mark.text, {m.x + kMarkArm, m.y - kMarkArm}, {0, 1}, kPassedOver, InspectorOverlay::kPanelWidth);
    }
}

void InspectorOverlay::addText(const std::string& text, Vec2 at, Vec2 anchor, Color4B color, float width) {
    texts_.push_back({text, at, anchor, color, width});
}

bool InspectorOverlay::fontReady() {
    // Looks the texture up by its key before any label is created, since creating one could load
    // the font.
    return !interfaceFontName.empty() && TextureCache::shared().textureForKey(interfaceFontPngName) != nullptr;
}

void InspectorOverlay::drawTexts(Renderer& renderer) {
    if (!fontReady()) {
        return;
    }
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const Text& text = texts_[i];
        // The index rises by one and each earlier pass left a label behind, so it can equal the
        // size but not exceed it. Labels beyond this frame's texts stay in the list unvisited,
        // ready for a longer frame.
        if (i == labels_.size()) {
            labels_.emplace_back(Label::create(text.text, interfaceFontName));
        }
        Label& label = *labels_[i];
        if (label.getFont() == nullptr) {
            // The labels share one font, so the remaining texts could not be drawn either.
            return;  // logged once by the label
        }
        // A new scale or width lays the text out again: only when they change.
        if (const float scale = kTextHeight / label.getFont()->getLineHeight(); label.getScaleX() != scale) {
            label.setScale(scale);
        }
        if (label.getString() != text.text) {
            label.setString(text.text);
        }
        if (label.getWidth() != text.width) {
            label.setWidth(text.width);
        }
        // Position, anchor and colour are set each time, because the label at this index may have
        // served another text in the previous frame.
        label.setAnchorPoint(text.anchor);
        label.setPosition(text.at);
        label.setColor({text.color.r, text.color.g, text.color.b});
        label.visit(renderer, AffineTransform::identity());
    }
}

}  // namespace hx::desktop
