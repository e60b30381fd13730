/*
 * Cuts the uncovered part out of a sprite's quad and keeps it in quads_, so drawing only has to
 * move ready-made quads to world space. The setters store their value and then call updateQuads,
 * which picks the bar or the radial path. Both paths first work out a shape in the unit square and
 * then map it onto the sprite's quad. The sprite is held by reference but not added as a child, so
 * the bar draws in its place. Since quads_ are copies, a change made directly on the sprite
 * reaches them only at the next updateQuads.
 */
#include "engine/nodes/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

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
    // With mid 0 and halfSpan 0.25 the span starts as -0.25 to 0.25 and is shifted to 0 to 0.5, so
    // its length is kept and the bar grows away from that edge.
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
    // The shift down from 1 can push min below 0 by a rounding error when the span covers the
    // whole axis.
    min = std::max(min, 0.0f);
}

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// The clockwise angle from twelve o'clock of `point` seen from `centre`, in [0, 2 pi).
float clockAngle(Vec2 centre, Vec2 point) {
    // Passing x before y to atan2 puts zero at the top and makes the angle grow clockwise: a point
    // straight to the right gives pi / 2.
    const float angle = std::atan2(point.x - centre.x, point.y - centre.y);
    return angle < 0 ? angle + kTurn : angle;
}

// Where the ray from `centre` (inside the unit square) at `angle` leaves the square.
Vec2 edgePoint(Vec2 centre, float angle) {
    // The ray leaves at the nearer of the two sides it heads for, hence the smaller distance.
    // Directions within 1e-6 of zero are skipped because dividing by them would give useless
    // distances. From (0.5, 0.5) at pi / 2 only the right side counts, at distance 0.5, which
    // gives (1, 0.5).
    const Vec2 direction(std::sin(angle), std::cos(angle));
    float distance = std::numeric_limits<float>::max();
    if (direction.x > 1e-6f) {
        distance = std::min(distance, (1 - centre.x) / direction.x);
    } else if (direction.x < -1e-6f) {
        distance = std::min(distance, -centre.x / direction.x);
    }
    if (direction.y > 1e-6f) {
        distance = std::min(distance, (1 - centre.y) / direction.y);
    } else if (direction.y < -1e-6f) {
        distance = std::min(distance, -centre.y / direction.y);
    }
    return clampedToUnit(centre + direction * distance);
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

void ProgressBar::setType(Type type) {
    type_ = type;
    updateQuads();
}

void ProgressBar::setPercentage(float percentage) {
    // std::clamp lets NaN through, and NaN differs from every number, so it is replaced before the
    // comparison.
    const float clamped = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.0f, 100.0f);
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

// Each half-width blends the whole axis with the percentage: at 50 %, a rate of 1 gives 0.25, a
// rate of 0.5 gives 0.375 and a rate of 0 gives 0.5, which is the full axis.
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

// At 25 % around (0.5, 0.5) the outline is the centre, (0.5, 1), the corner (1, 1) and the end
// point (1, 0.5), which makes two triangles.
std::vector<Vec2> ProgressBar::radialOutline(Vec2 midpoint, float percentage) {
    const Vec2 centre = clampedToUnit(midpoint);
    const float sweep = kTurn * std::clamp(percentage, 0.0f, 100.0f) / 100;
    if (sweep <= 0) {
        return {};
    }
    std::vector<Vec2> outline = {centre, Vec2(centre.x, 1)};
    // The square's corners the sweep passes, in clockwise order from twelve o'clock.
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        const float angle = clockAngle(centre, corner);
        // A corner at angle 0 lies straight above the centre and is already the outline's second
        // point. A corner that coincides with the centre has no direction and would add an empty
        // triangle.
        if (angle > 0 && angle < sweep && corner.distance(centre) > 0) {
            corners.emplace_back(angle, corner);
        }
    }
    // The fan joins neighbouring points, so the corners must follow the sweep.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& corner : corners) {
        outline.push_back(corner.second);
    }
    outline.push_back(edgePoint(centre, sweep));
    return outline;
}

void ProgressBar::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) {
        sprite_->setOpacity(opacity);
    }
    // The quads carry copies of the sprite's corner colours, so they are rebuilt after the sprite
    // has taken the new value.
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
    // Clearing comes first so that a bar without a picture keeps no quads from an earlier sprite.
    quads_.clear();
    if (!sprite_ || !sprite_->hasPicture()) {
        return;
    }
    if (type_ == Type::Bar) {
        updateBarQuad();
    } else {
        updateRadialQuads();
    }
}

void ProgressBar::updateBarQuad() {
    const Rect unit = barRect(midpoint_, barChangeRate_, percentage_);
    if (unit.size.width > 0 && unit.size.height > 0) {
        quads_.push_back(sliceQuad(sprite_->getQuad(), unit));
    }
}

void ProgressBar::updateRadialQuads() {
    const std::vector<Vec2> outline = radialOutline(midpoint_, percentage_);
    // Outline points 0, 1, 2 make the first triangle and 0, 2, 3 the next. An empty outline adds
    // nothing.
    for (std::size_t i = 2; i < outline.size(); ++i) {
        quads_.push_back(triangleOfQuad(sprite_->getQuad(), outline[0], outline[i - 1], outline[i]));
    }
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (sprite_) {
        drawLocalQuads(renderer, sprite_->getTexture(), quads_, nodeToWorld, sprite_->getBlendFunc(), worldQuads_);
    }
}

}  // namespace hx
