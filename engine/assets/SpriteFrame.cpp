/*
 * Builds sprite frames that describe one picture inside a shared texture; the short create passes
 * a zero offset and the rect's own size, which means untrimmed.
 */
#include "engine/assets/SpriteFrame.h"

#include "engine/assets/Texture2D.h"

namespace hx {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    return makeAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

SpriteFrame::~SpriteFrame() = default;

void SpriteFrame::setTexture(Texture2D* texture) {
    texture_ = texture;
}

// The copy shares the texture but has its own rect, offset and name; changing those leaves this
// frame alone.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = create(texture_.get(), rect_, rotated_, offset_, originalSize_);
    copy->setName(name_);
    return copy;
}

}  // namespace hx
