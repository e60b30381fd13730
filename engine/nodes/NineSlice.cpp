/*
 * Stretches a picture by cutting its quad into a 3 x 3 grid and giving each part its own size in
 * the node. The borders around the centre rectangle fix the cuts, which cutsAlong() works out for
 * each axis both in the picture and in the node. An inner Sprite supplies the texture, its
 * coordinates and the tint. Changes of centre, size, colour or opacity rebuild the parts at once,
 * so draw() just hands them on.
 */
#include "engine/nodes/NineSlice.h"

#include <algorithm>
#include <array>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/nodes/Sprite.h"

namespace hx {

namespace {

enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

// Edges of the three parts along one axis: in the picture (unit, 0 to 1) and in the node.
struct Cuts {
    std::array<float, 4> unit{};
    std::array<float, 4> node{};
};

// `low` and `high` are the border sizes in the picture, `picture` its size, `target` the size to fill.
Cuts cutsAlong(float low, float high, float picture, float target) {
    Cuts cuts;
    cuts.unit = {0, low / picture, (picture - high) / picture, 1};
    const float borders = low + high;
    // For a target of 15 the same borders shrink by 0.5 and node becomes 0, 5, 5, 15: the middle
    // part vanishes and the borders meet.
    const float shrink = borders > target && borders > 0 ? target / borders : 1;
    cuts.node = {0, low * shrink, target - high * shrink, target};
    return cuts;
}

}  // namespace

NineSlice* NineSlice::create(SpriteFrame* frame, const Rect& centre) {
    return makeAutoreleased<NineSlice>(frame, centre);
}

NineSlice* NineSlice::createWithSpriteFrameName(const std::string& frameName, const Rect& centre) {
    return create(SpriteFrameCache::shared().spriteFrameByName(frameName), centre);
}

NineSlice::NineSlice(SpriteFrame* frame, const Rect& centre) : picture_(Sprite::create()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    picture_->initWithSpriteFrame(frame);
    // Node's version skips the rebuild, which setCentre() does below once the centre is known.
    Node::setContentSize(getPictureSize());
    setCentre(centre);
}

NineSlice::~NineSlice() = default;

Size NineSlice::getPictureSize() const {
    return picture_->hasPicture() ? picture_->getTextureRect().size : Size();
}

void NineSlice::setCentre(const Rect& centre) {
    const Size picture = getPictureSize();
    const float x = std::clamp(centre.origin.x, 0.0f, picture.width);
    const float y = std::clamp(centre.origin.y, 0.0f, picture.height);
    // The limit is what remains beyond the origin: in a picture 100 wide, x = 80 and width = 50
    // give a width of 20. It cannot be negative, as std::clamp needs, because x is clamped first.
    const float width = std::clamp(centre.size.width, 0.0f, picture.width - x);
    const float height = std::clamp(centre.size.height, 0.0f, picture.height - y);
    centre_ = Rect(x, y, width, height);
    updateQuads();
}

void NineSlice::setContentSize(Size size) {
    Node::setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    updateQuads();
}

void NineSlice::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The parts are cut from the picture's quad, so the sprite takes the tint before they are
    // rebuilt.
    picture_->setOpacity(opacity);
    updateQuads();
}

void NineSlice::setColor(Color3B color) {
    Node::setColor(color);
    picture_->setColor(color);
    updateQuads();
}

void NineSlice::updateQuads() {
    quads_.clear();
    const Size picture = getPictureSize();
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    const Size target = getContentSize();
    const float left = centre_.origin.x;
    const float right = picture.width - centre_.getMaxX();
    const float top = centre_.origin.y;  // the centre is measured from the top
    const float bottom = picture.height - centre_.getMaxY();
    const Cuts columns = cutsAlong(left, right, picture.width, target.width);
    // Rows are built from the bottom up, so the bottom border is the low side here although the
    // centre is measured from the top.
    const Cuts rows = cutsAlong(bottom, top, picture.height, target.height);
    const TexturedQuad& whole = picture_->getQuad();
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const float x0 = columns.node[column];
            const float x1 = columns.node[column + 1];
            const float y0 = rows.node[row];
            const float y1 = rows.node[row + 1];
            // Skips parts without area, such as the middle ones when the borders fill the node.
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            const Rect unit(columns.unit[column], rows.unit[row], columns.unit[column + 1] - columns.unit[column],
                            rows.unit[row + 1] - rows.unit[row]);
            TexturedQuad part = sliceQuad(whole, unit);
            // The slice gives the part its texture coordinates; its corners are then moved to the
            // stretched grid.
            part.position[kBottomLeft] = {x0, y0};
            part.position[kBottomRight] = {x1, y0};
            part.position[kTopLeft] = {x0, y1};
            part.position[kTopRight] = {x1, y1};
            quads_.push_back(part);
        }
    }
}

void NineSlice::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    drawLocalQuads(renderer, picture_->getTexture(), quads_, nodeToWorld, picture_->getBlendFunc(), worldQuads_);
}

}  // namespace hx
