/*
 * Keeps one textured quad in step with the picture, the flips and the tint, so that drawing only
 * has to transform its corners. Each way of giving a picture ends in the three-argument
 * setTextureRect, which cancels a pending file load, forgets the frame and rebuilds positions and
 * texture coordinates. texture_ has to be set before that call, because the coordinates are
 * divided by the texture's size. The quad stays in node space; worldQuad maps it for the sprite's
 * own draw and for a SpriteBatch that gathers it.
 */
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteBatch.h"

namespace hx {

namespace {

// Indexes the quad's position and texCoord arrays: bit 0 set means right, bit 1 set means top, so
// kTopRight is 3.
enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

// A null texture gives a default Rect, so setTexture(nullptr) still goes through the full reset
// without reading a size from null.
Rect wholeTexture(const Texture2D* texture) {
    return texture != nullptr ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

Texture2D* textureOfFile(const std::string& file) {
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (texture == nullptr) {
        logWarning("Sprite: no texture %s; the sprite is empty", file.c_str());
    }
    return texture;
}

}  // namespace

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(textureOfFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = textureOfFile(file);
    // Without a texture the rect is dropped too; createWithTexture would have given the empty
    // sprite the rect's size.
    return texture != nullptr ? createWithTexture(texture, rect) : create();
}

Sprite* Sprite::createWithFileAsync(const std::string& file) {
    Sprite* sprite = create();
    sprite->setTextureFileAsync(file);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->initWithSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name)) {
        sprite->initWithSpriteFrame(frame);
        // Set after the frame, which stored its own name: the sprite reports the name it was
        // looked up by.
        sprite->frameName_ = name;
    }
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // quad_ starts zeroed, so the node's colour and opacity have to be copied in before the first
    // draw.
    updateQuadColors();
}

Sprite::~Sprite() = default;

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeTexture(texture), false);
}

// The result tells whether there is a texture, but the rect is applied either way, so the content
// size follows rect.size even with null.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    initWithTexture(texture);
}

void Sprite::setTextureFileAsync(const std::string& file) {
    TextureCache& cache = TextureCache::shared();
    if (Texture2D* cached = cache.textureForKey(file)) {
        initWithTexture(cached);
        return;
    }
    const std::optional<Image::PixelSize> size = Image::sizeOfFile(FileUtils::shared().fullPathForFilename(file));
    // The old picture goes at once, so nothing is drawn while the new one loads. The reset must
    // come before pictureRequest_.start, since setTextureRect cancels whatever request is pending.
    texture_ = nullptr;
    setTextureRect(size ? Rect(0, 0, static_cast<float>(size->width), static_cast<float>(size->height)) : Rect());
    if (!size) {
        log("Sprite: no picture %s; the sprite is empty", file.c_str());
        return;
    }
    pictureRequest_.start(file, [this, file](Texture2D* texture) {
        if (texture != nullptr) {
            // The rect is now taken from the texture itself; the size read from the file's header
            // holds only until here.
            initWithTexture(texture);
        } else {
            // texture_ is still null, so nothing is drawn, but the content size from the header
            // remains.
            log("Sprite: no texture %s; the sprite is empty", file.c_str());
        }
    });
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    pictureRequest_.cancel();
    frame_ = nullptr;
    frameName_.clear();
    rect_ = rect;
    rectRotated_ = rotated;
    unflippedOffset_ = Vec2();
    setContentSize(untrimmedSize);
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    const SpriteBatch* batch = getBatchNode();
    if (batch != nullptr && frame->getTexture() != batch->getTexture()) {
        logWarning("Sprite: frame \"%s\" is not in its batch's texture; the sprite will not be drawn",
                   frame->getName().c_str());
    }
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the one we hold
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // setTextureRect has just zeroed the offset and cleared frame and name, so all three are set
    // after it. The positions are built a second time because the first pass used a zero offset.
    unflippedOffset_ = frame->getOffset();
    updateQuadPositions();
    frame_ = frame;
    frameName_ = frame->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName)) {
        setSpriteFrame(frame);
        frameName_ = frameName;
    }
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built on first request and kept until the next setTextureRect. The offset goes in unflipped,
    // as flips belong to the sprite and not to the frame.
    if (!frame_) {
        frame_ = SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, getContentSize());
    }
    return frame_.get();
}

// Compares what the frames describe, not the pointers, so two frame objects for the same area
// match. The untrimmed size is not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ != flip) {
        flipX_ = flip;
        // Swapped coordinates mirror the picture itself; the new positions mirror where a trimmed
        // picture sits in its untrimmed area.
        updateQuadTexCoords();
        updateQuadPositions();
    }
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ != flip) {
        flipY_ = flip;
        updateQuadTexCoords();
        updateQuadPositions();
    }
}

void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The quad holds its own copy of colour and opacity, refreshed only after the node has taken
    // the new value.
    updateQuadColors();
}

void Sprite::setColor(Color3B color) {
    Node::setColor(color);
    updateQuadColors();
}

SpriteBatch* Sprite::getBatchNode() const {
    for (Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        // Tested before the sprite check below, which would end the search at the batch, as at any
        // ancestor that is not a sprite.
        if (auto* batch = dynamic_cast<SpriteBatch*>(ancestor)) {
            return batch;
        }
        if (dynamic_cast<Sprite*>(ancestor) == nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

void Sprite::addChild(Node* child, int localZOrder, int tag) {
    const SpriteBatch* batch = getBatchNode();
    // The child's whole subtree is checked before it joins. A refused child is simply not added,
    // and the caller gets no result to test.
    if (batch != nullptr && !batch->accepts(child)) {
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

bool Sprite::hasPicture() const {
    return texture_ && rect_.size.width > 0 && rect_.size.height > 0;
}

void Sprite::updateQuadPositions() {
    const Size untrimmed = getContentSize();
    // The trimmed picture's bottom-left corner inside the untrimmed one; flips mirror the offset.
    const Vec2 offset(flipX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                      flipY_ ? -unflippedOffset_.y : unflippedOffset_.y);
    // The offset runs from centre to centre. Untrimmed 100 x 80, rect 60 x 40 and offset (5, -10)
    // give left 5 + 20 = 25, bottom -10 + 20 = 10, right 85, top 50; with flipX_ left is -5 + 20 =
    // 15.
    const float left = offset.x + (untrimmed.width - rect_.size.width) / 2;
    const float bottom = offset.y + (untrimmed.height - rect_.size.height) / 2;
    const float right = left + rect_.size.width;
    const float top = bottom + rect_.size.height;
    quad_.position[kBottomLeft] = {left, bottom};
    quad_.position[kBottomRight] = {right, bottom};
    quad_.position[kTopLeft] = {left, top};
    quad_.position[kTopRight] = {right, top};
}

void Sprite::updateQuadTexCoords() {
    // There is no size to divide by. The old coordinates stay but do not show, since hasPicture is
    // false without a texture.
    if (!texture_) {
        return;
    }
    const Size size = texture_->getContentSize();
    // A rotated picture is stored turned 90 degrees clockwise: it spans height x width texels.
    const float spanX = rectRotated_ ? rect_.size.height : rect_.size.width;
    const float spanY = rectRotated_ ? rect_.size.width : rect_.size.height;
    // Texture y grows downwards, so top is the smaller value. In a 200 x 100 texture, a rotated 60
    // x 40 rect at (20, 10) spans 40 x 60 texels: left 0.1, right 0.3, top 0.1, bottom 0.7.
    const float left = std::clamp(rect_.origin.x / size.width, 0.0f, 1.0f);
    const float right = std::clamp((rect_.origin.x + spanX) / size.width, 0.0f, 1.0f);
    const float top = std::clamp(rect_.origin.y / size.height, 0.0f, 1.0f);
    const float bottom = std::clamp((rect_.origin.y + spanY) / size.height, 0.0f, 1.0f);
    Vec2* uv = quad_.texCoord;
    // Turned clockwise, the picture's top edge lies along the right side of the stored area, so
    // its top-left corner reads (right, top) and its bottom-left reads (left, top).
    if (rectRotated_) {
        uv[kBottomLeft] = {left, top};
        uv[kBottomRight] = {left, bottom};
        uv[kTopLeft] = {right, top};
        uv[kTopRight] = {right, bottom};
    } else {
        uv[kBottomLeft] = {left, bottom};
        uv[kBottomRight] = {right, bottom};
        uv[kTopLeft] = {left, top};
        uv[kTopRight] = {right, top};
    }
    // Corners are named by where they show on the sprite, so the same swaps serve rotated and
    // upright storage, and both flips together give a half turn.
    if (flipX_) {
        std::swap(uv[kBottomLeft], uv[kBottomRight]);
        std::swap(uv[kTopLeft], uv[kTopRight]);
    }
    if (flipY_) {
        std::swap(uv[kBottomLeft], uv[kTopLeft]);
        std::swap(uv[kBottomRight], uv[kTopRight]);
    }
}

void Sprite::updateQuadColors() {
    const Color3B tint = getColor();
    const Color4B color{tint.r, tint.g, tint.b, getOpacity()};
    std::fill(std::begin(quad_.color), std::end(quad_.color), color);
}

// Works on a copy; only the positions change, while texture coordinates and colours pass through.
TexturedQuad Sprite::worldQuad(const AffineTransform& nodeToWorld) const {
    TexturedQuad world = quad_;
    for (Vec2& corner : world.position) {
        corner = nodeToWorld.apply(corner);
    }
    return world;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!hasPicture()) {
        return;
    }
    const TexturedQuad world = worldQuad(nodeToWorld);
    renderer.drawQuads(texture_.get(), &world, 1, blend_);
}

}  // namespace hx
