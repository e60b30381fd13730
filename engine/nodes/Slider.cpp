/*
 * Turns touches into a value and the value into the positions of the slider's parts. A touch is
 * tracked by its id from the moment it lands inside; each of its moves goes through moveThumbTo
 * and valueForLocation to setValue, which stores the value, lays out the parts and calls the
 * callback. Thumb and progress are placed from value_ alone, so setting it from code and dragging
 * end in the same layout.
 */
#include "engine/nodes/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Touch.h"

namespace hx {

namespace {

// An empty sprite in place of a missing part keeps the slider usable.
Sprite* orEmpty(Sprite* sprite) {
    return sprite != nullptr ? sprite : Sprite::create();
}

}  // namespace

Slider* Slider::create(const std::string& trackFrame, const std::string& progressFrame, const std::string& thumbFrame) {
    return create(Sprite::createWithSpriteFrameName(trackFrame), Sprite::createWithSpriteFrameName(progressFrame),
                  Sprite::createWithSpriteFrameName(thumbFrame));
}

Slider* Slider::create(Sprite* track, Sprite* progress, Sprite* thumb) {
    return makeAutoreleased<Slider>(track, progress, thumb);
}

Slider::Slider(Sprite* track, Sprite* progress, Sprite* thumb)
    : track_(orEmpty(track)), progress_(ProgressBar::create(orEmpty(progress))), thumb_(orEmpty(thumb)) {
    // The slider is placed by its centre, which needs the anchor point to count for its position.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size trackSize = track_->getContentSize();
    const Size thumbSize = thumb_->getContentSize();
    // A 200 x 10 track with a 40 x 40 thumb gives a 200 x 40 slider with its middle at 20.
    setContentSize(Size(trackSize.width, std::max(trackSize.height, thumbSize.height)));
    const float middle = getContentSize().height / 2;

    track_->setAnchorPoint(Vec2(0.5f, 0.5f));
    track_->setPosition(Vec2(trackSize.width / 2, middle));
    // The left edge sits at x 0 and the bar fills from there, so its end can follow the thumb.
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    progress_->setPosition(Vec2(0, middle));
    progress_->setMidpoint(Vec2(0, 0.5f));
    progress_->setBarChangeRate(Vec2(1, 0));
    thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(track_.get(), 0);
    addChild(progress_.get(), 1);
    addChild(thumb_.get(), 2);
    setTouchEnabled(true);
    layoutParts();
}

Slider::~Slider() = default;

void Slider::setMinimumValue(float value) {
    minimum_ = value;
    minimumAllowed_ = value;
    // The other bound gives way so that the range never turns round, which std::clamp in setValue
    // relies on: minimum 5 with maximum 1 gives 5 to 6.
    if (minimum_ >= maximum_) {
        maximum_ = minimum_ + 1;
    }
    setValue(value_);
}

void Slider::setMaximumValue(float value) {
    maximum_ = value;
    maximumAllowed_ = value;
    if (maximum_ <= minimum_) {
        minimum_ = maximum_ - 1;
    }
    // Brings the current value into the new range, and reports it if that changes it.
    setValue(value_);
}

void Slider::setValue(float value) {
    const float clamped = std::clamp(value, minimum_, maximum_);
    // An unchanged value still needs a layout because the range may have moved around it. NaN
    // passes through std::clamp and is dropped here, so the old value stays.
    if (clamped == value_ || std::isnan(clamped)) {
        layoutParts();
        return;
    }
    value_ = clamped;
    // Value and layout are both up to date before the callback runs, so it can read the slider or
    // set it again.
    layoutParts();
    if (onValueChanged_) {
        onValueChanged_(this);
    }
}

// Maps x along the track onto the range: x 50 on a 200 wide track with range 0 to 10 gives 2.5.
// Points beyond the ends give values outside the range, which the limits then cut off.
float Slider::valueForLocation(Vec2 nodePoint) const {
    const float width = track_->getContentSize().width;
    const float fraction = width > 0 ? nodePoint.x / width : 0;
    const float value = minimum_ + fraction * (maximum_ - minimum_);
    return std::max(std::min(value, maximumAllowed_), minimumAllowed_);
}

bool Slider::isTouchInside(Vec2 worldPoint) const {
    const Vec2 point = convertToNodeSpace(worldPoint);
    const float halfThumb = thumb_->getContentSize().width / 2;
    // At either end half of the thumb hangs over the track, so the area is widened by that much: a
    // 40 wide thumb on a 200 wide track can be touched from -20 to 220.
    const Rect area(-halfThumb, 0, getContentSize().width + 2 * halfThumb, getContentSize().height);
    return area.containsPoint(point);
}

void Slider::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    track_->setOpacity(opacity);
    progress_->setOpacity(opacity);
    thumb_->setOpacity(opacity);
}

void Slider::setColor(Color3B color) {
    Layer::setColor(color);
    track_->setColor(color);
    progress_->setColor(color);
    thumb_->setColor(color);
}

void Slider::onTouchesBegan(const std::vector<Touch*>& touches) {
    // One finger drives the slider at a time; others are ignored until it is released.
    if (isDragging() || !isVisible()) {
        return;
    }
    for (Touch* touch : touches) {
        if (isTouchInside(touch->getLocation())) {
            trackedTouch_ = touch->getId();
            moveThumbTo(touch->getLocation());
            return;
        }
    }
}

void Slider::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (Touch* touch = trackedTouchIn(touches)) {
        moveThumbTo(touch->getLocation());
    }
}

void Slider::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (Touch* touch = trackedTouchIn(touches)) {
        // The final move comes before the id is dropped, so a callback it causes still runs within
        // the drag.
        moveThumbTo(touch->getLocation());
        trackedTouch_ = -1;
    }
}

void Slider::onTouchesCancelled(const std::vector<Touch*>& touches) {
    if (trackedTouchIn(touches) != nullptr) {
        // The thumb keeps its last place; the value from before the drag is not restored.
        trackedTouch_ = -1;
    }
}

Touch* Slider::trackedTouchIn(const std::vector<Touch*>& touches) const {
    const auto found = std::find_if(touches.begin(), touches.end(),
                                    [this](const Touch* touch) { return touch->getId() == trackedTouch_; });
    return isDragging() && found != touches.end() ? *found : nullptr;
}

void Slider::moveThumbTo(Vec2 worldPoint) {
    setValue(valueForLocation(convertToNodeSpace(worldPoint)));
}

// The progress bar gets the thumb's x as a share of its own width, so its end stays under the
// thumb's centre when track and bar differ: halfway along a 200 wide track, a 190 wide bar shows
// about 52.6 %. At the far end this exceeds 100 and setPercentage clamps it.
void Slider::layoutParts() {
    const float range = maximum_ - minimum_;
    const float fraction = range > 0 ? (value_ - minimum_) / range : 0;
    const float thumbX = fraction * track_->getContentSize().width;
    thumb_->setPosition(Vec2(thumbX, getContentSize().height / 2));
    const float progressWidth = progress_->getContentSize().width;
    progress_->setPercentage(progressWidth > 0 ? 100 * thumbX / progressWidth : 0);
}

}  // namespace hx
