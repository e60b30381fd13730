/*
 * Owns a picture's pixels in memory and shows them through a child sprite that shares the texture.
 * The constructor makes the transparent texture, and clear overwrites its pixels in place and then
 * marks them changed. With a refused size there is no texture and no child, and clear does
 * nothing.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace hx {

namespace {

float unit(float component) {
    return component > 0 ? std::min(component, 1.0f) : 0;  // NaN reads as 0
}

uint8_t toByte(float component) {
    // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(unit(component) * 255));
}

// Writes `pixel` over every whole pixel of `pixels`. The filled part is copied onto the rest in
// doubling blocks: a window-sized clear runs at memory speed, not pixel by pixel.
void fillWithPixel(std::vector<uint8_t>& pixels, const uint8_t (&pixel)[4]) {
    const std::size_t size = pixels.size() - pixels.size() % 4;
    if (size == 0) {
        return;
    }
    std::copy(std::begin(pixel), std::end(pixel), pixels.begin());
    // For 20 bytes the copies are 4, 8 and then the remaining 4. A block is never longer than the
    // part already filled, so source and target do not overlap, as memcpy requires.
    for (std::size_t filled = 4; filled < size; filled *= 2) {
        std::memcpy(pixels.data() + filled, pixels.data(), std::min(filled, size - filled));
    }
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return makeAutoreleased<RenderTexture>(width, height);
}

RenderTexture::RenderTexture(int width, int height) : sprite_(Sprite::create()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        logWarning("RenderTexture: cannot make a picture of %d x %d", width, height);
        // The sprite already exists here, so getSprite still returns one while getTexture returns
        // null.
        return;
    }
    // Four bytes per pixel: the largest picture, 8192 x 8192, takes 268435456 bytes.
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    texture_ = Texture2D::createWithPixels(width, height, std::vector<uint8_t>(bytes, 0));
    sprite_->initWithTexture(texture_.get());
    setContentSize(sprite_->getContentSize());
    sprite_->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(sprite_.get());
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::clear(Color4F color) {
    if (!texture_) {
        return;
    }
    // Texture pixels carry premultiplied alpha.
    const float alpha = unit(color.a);
    // Colour is clamped before it is multiplied: (1, 0, 0, 0.5) is stored as 128, 0, 0, 128, and
    // alpha 0 stores four zeros whatever the colour.
    const uint8_t pixel[4] = {toByte(unit(color.r) * alpha), toByte(unit(color.g) * alpha),
                              toByte(unit(color.b) * alpha), toByte(alpha)};
    std::vector<uint8_t>& pixels = texture_->getMutablePixels();
    fillWithPixel(pixels, pixel);
    texture_->markPixelsChanged();
}

}  // namespace hx
