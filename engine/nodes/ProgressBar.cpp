#include "engine/nodes/ProgressBar.h"

#include <algorithm>

#include "engine/nodes/QuadGeometry.h"
#include "engine/nodes/Sprite.h"

namespace hx {

namespace {

Vec2 clampedToUnit(Vec2 value) {
    return {std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f)};
}

// One axis of the bar: the covered span [min, max] of half-width `halfSpan` around `mid`,
// shifted back inside [0, 1].
void spanAround(float mid, float halfSpan, float& min, float& max) {
    min = mid - halfSpan;
    max = mid + halfSpan;
    if (min < 0) {
        max -= min;
        min = 0;
    }
    if (max > 1) {
        min -= max - 1;
        max = 1;
    }
    min = std::max(min, 0.0f);
}

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return makeAutoreleased<ProgressBar>(sprite);
}

ProgressBar::ProgressBar(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size());
    updateQuads();
}

void ProgressBar::setPercentage(float percentage) {
    const float clamped = std::clamp(percentage, 0.0f, 100.0f);
    if (clamped != percentage_) {
        percentage_ = clamped;
        updateQuads();
    }
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
    midpoint_ = clampedToUnit(midpoint);
    updateQuads();
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = clampedToUnit(rate);
    updateQuads();
}

Rect ProgressBar::barRect(Vec2 midpoint, Vec2 barChangeRate, float percentage) {
    const float alpha = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    // A rate component of 0 keeps that direction whole; 1 makes it follow the percentage.
    const float halfX = 0.5f * ((1 - barChangeRate.x) + alpha * barChangeRate.x);
    const float halfY = 0.5f * ((1 - barChangeRate.y) + alpha * barChangeRate.y);
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    spanAround(midpoint.x, halfX, minX, maxX);
    spanAround(midpoint.y, halfY, minY, maxY);
    return {minX, minY, maxX - minX, maxY - minY};
}

void ProgressBar::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) {
        sprite_->setOpacity(opacity);
    }
    updateQuads();
}

void ProgressBar::setColor(Color3B color) {
    Node::setColor(color);
    if (sprite_) {
        sprite_->setColor(color);
    }
    updateQuads();
}

void ProgressBar::updateQuads() {
    quads_.clear();
    if (!sprite_ || !sprite_->hasPicture()) {
        return;
    }
    const Rect unit = barRect(midpoint_, barChangeRate_, percentage_);
    if (unit.size.width <= 0 || unit.size.height <= 0) {
        return;
    }
    quads_.push_back(sliceQuad(sprite_->getQuad(), unit));
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (sprite_) {
        drawLocalQuads(renderer, sprite_->getTexture(), quads_, nodeToWorld, sprite_->getBlendFunc(), worldQuads_);
    }
}

}  // namespace hx
