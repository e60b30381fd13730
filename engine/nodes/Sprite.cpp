#include "engine/nodes/Sprite.h"

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"

namespace hx {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}
Sprite* Sprite::create(const std::string& /*file*/) {
    return create();
}
Sprite* Sprite::create(const std::string& /*file*/, const Rect& /*rect*/) {
    return create();
}
Sprite* Sprite::createWithTexture(Texture2D* /*texture*/) {
    return create();
}
Sprite* Sprite::createWithTexture(Texture2D* /*texture*/, const Rect& /*rect*/, bool /*rotated*/) {
    return create();
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* /*frame*/) {
    return create();
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& /*name*/) {
    return create();
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
Sprite::~Sprite() = default;

bool Sprite::initWithTexture(Texture2D* /*texture*/) {
    return true;
}
bool Sprite::initWithTexture(Texture2D* /*texture*/, const Rect& /*rect*/, bool /*rotated*/) {
    return true;
}
bool Sprite::initWithSpriteFrame(SpriteFrame* /*frame*/) {
    return true;
}
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
}
void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
}
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size /*untrimmedSize*/) {
    rect_ = rect;
    rectRotated_ = rotated;
}
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
}
void Sprite::setSpriteFrame(const std::string& frameName) {
    frameName_ = frameName;
}
SpriteFrame* Sprite::getSpriteFrame() const {
    return frame_.get();
}
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame == frame_.get();
}
void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
}
void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
}
void Sprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
}
void Sprite::setColor(Color3B color) {
    Node::setColor(color);
}
SpriteBatch* Sprite::getBatchNode() const {
    return nullptr;
}
void Sprite::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
}
TexturedQuad Sprite::worldQuad(const AffineTransform& /*nodeToWorld*/) const {
    return quad_;
}
bool Sprite::hasPicture() const {
    return texture_ != nullptr;
}
void Sprite::draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

}  // namespace hx
