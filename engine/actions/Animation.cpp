/*
 * Holds an ordered list of sprite frames with one delay for all of them, a loop count and the
 * restore setting. Each factory starts from create() and adds frames through addSpriteFrame(),
 * which drops null ones, so frames_ holds no null. The copying methods return new objects and
 * leave this one unchanged.
 */
#include "engine/actions/Animation.h"

#include <cmath>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"

namespace hx {

Animation* Animation::create() {
    return makeAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops) {
    Animation* animation = createWithSpriteFrames({}, delayPerUnit, loops);
    for (const std::string& name : names) {
        animation->addSpriteFrameWithName(name);
    }
    return animation;
}

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame != nullptr) {
        frames_.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

void Animation::setDelayPerUnit(float delay) {
    // Infinity is refused as well: multiplied by a frame count of 0 it would make the duration
    // NaN.
    delayPerUnit_ = delay > 0 && std::isfinite(delay) ? delay : 0;
}

float Animation::getDuration() const {
    // Loops are not counted here: 3 frames at 0.5 s give 1.5 s whatever the loop count, and no
    // frames give 0.
    return delayPerUnit_ * static_cast<float>(frames_.size());
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list of references, so both animations show the same SpriteFrame objects.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

Animation* Animation::reversed() const {
    Animation* copy = clone();
    // Reads from this object's list, not the copy's, since assign() must not be given iterators
    // into the vector it is replacing. Frames A, B, C become C, B, A.
    copy->frames_.assign(frames_.rbegin(), frames_.rend());
    return copy;
}

}  // namespace hx
