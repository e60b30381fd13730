/*
 * Turns animation names into runnable actions and drives the ant's walk. init snapshots the
 * display globals and gives each catalogue row its position as id; getActionByName looks the id up
 * and lets that row build a fresh action. Some catalogue rows come back here for frame animations,
 * the ant's legs and the lightning sound, so the two depend on each other. The display globals
 * must be set before the singleton is first used, because init reads them once.
 */
#include "game/actions/HXActionManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Node.h"
#include "engine/runtime/MessageBox.h"
#include "game/actions/HXAnimationCatalog.h"
#include "game/app/HXGlobals.h"
#include "game/state/HXGameManager.h"

namespace {

// The repeat count that animateAction uses when it is asked for -1.
constexpr unsigned kEndless = 2147483647;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// A position in the catalogue, not a free number: it is right as long as "fadeIn" is the first row
// there.
constexpr uint32_t kFadeInId = 0;

// Returns the pointer by reference, so that creating and resetting the singleton both write to the
// same variable.
HXActionManager*& sharedInstance() {
    static HXActionManager* instance = nullptr;
    return instance;
}

// The walking speed of the ant: 200 x scaleFactor points per second.
float antWalkDuration(hx::Vec2 from, hx::Vec2 to) {
    // With scaleFactor 0.5 the speed is 100, so 300 points take 3 seconds. A speed of 0 gives
    // duration 0 instead of a division by zero.
    const float speed = 200 * scaleFactor;
    return speed > 0 ? from.distance(to) / speed : 0;
}

// The frame name of `format` for `number`: its first "%d" replaced by the number.
std::string frameName(const std::string& format, int64_t number) {
    // "door%d.png" with 3 becomes "door3.png". A format without "%d" yields the same name for
    // every number.
    std::string name = format;
    const std::size_t placeholder = name.find("%d");
    if (placeholder != std::string::npos) {
        name.replace(placeholder, 2, std::to_string(number));
    }
    return name;
}

// The frames `first` to `last` of `format` from the sprite-frame cache. A missing frame is held
// over from the one before it (the first found stands in for missing leading ones), so the
// animation keeps its length; empty when no frame is found at all.
std::vector<hx::SpriteFrame*> framesOf(const std::string& format, int first, int last) {
    std::vector<hx::SpriteFrame*> frames;
    std::size_t missingLeading = 0;
    // The 64-bit counter can step past `last` even when that is the largest int, so the loop ends.
    for (int64_t number = first; number <= last; ++number) {
        hx::SpriteFrame* frame = hx::SpriteFrameCache::shared().findSpriteFrame(frameName(format, number));
        if (frame == nullptr) {
            hx::logWarning("Frame animation %s: no frame %lld in the sprite-frame cache", format.c_str(),
                           static_cast<long long>(number));
            // Frames 1 to 4 with only 3 present: 1 and 2 are counted, 3 is stored, 4 repeats it,
            // and two copies go in front at the end, giving four frames.
            if (frames.empty()) {
                ++missingLeading;
            } else {
                frames.push_back(frames.back());
            }
        } else {
            frames.push_back(frame);
        }
    }
    if (!frames.empty()) {
        frames.insert(frames.begin(), missingLeading, frames.front());
    }
    return frames;
}

}  // namespace

HXActionManager* HXActionManager::sharedActionManager() {
    HXActionManager*& instance = sharedInstance();
    if (instance == nullptr) {
        instance = new HXActionManager();
        instance->init();
    }
    return instance;
}

void HXActionManager::resetShared() {
    HXActionManager*& instance = sharedInstance();
    if (instance != nullptr) {
        instance->release();
        instance = nullptr;
    }
}

bool HXActionManager::init() {
    storedSpriteScale_ = scaleFactor * spriteScale;
    // On a 1280 x 800 screen with scaleFactor 1 the centre is (640, 464), so the area spans x 240
    // to 1040 and y 164 to 764.
    const hx::Vec2 centre(0.5f * screenSize.width, 0.58f * screenSize.height);
    const hx::Size size(800 * scaleFactor, 600 * scaleFactor);
    walkingArea_ = hx::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);

    actionIds_.clear();
    const auto& entries = HXAnimationCatalog::entries();
    for (uint32_t id = 0; id < entries.size(); ++id) {
        // emplace keeps an existing entry, so of two rows with the same name the first one wins.
        actionIds_.emplace(entries[id].name, id);
    }
    return true;
}

// One emplace does both the lookup and the fallback: a known name keeps its id, a new one enters
// the table and also shows up in getActionIds from then on.
hx::FiniteTimeAction* HXActionManager::getActionByName(const std::string& name) {
    // An unlisted name is remembered as a fade-in.
    const auto [found, inserted] = actionIds_.emplace(name, kFadeInId);
    const HXAnimationCatalog::Entry& entry = HXAnimationCatalog::entries().at(found->second);
    if (!entry.build) {
        hx::MessageBox::show("Unknown action:" + name, "Action error");
        return nullptr;
    }
    return entry.build(HXAnimationCatalog::contextFor(*this, storedSpriteScale_));
}

hx::FiniteTimeAction* HXActionManager::frameAnimation(const std::string& format, int first, int last,
                                                      float secondsPerFrame, bool restoreOriginalFrame) {
    const std::vector<hx::SpriteFrame*> frames = framesOf(format, first, last);
    if (frames.empty()) {
        // A pause as long as the animation would have been: frames 1 to 6 at 0.07 s give 0.42 s.
        // The 64-bit count cannot overflow, and a reversed range gives 0.
        return hx::DelayTime::create(secondsPerFrame *
                                     static_cast<float>(std::max<int64_t>(int64_t{last} - first + 1, 0)));
    }
    hx::Animation* animation = hx::Animation::createWithSpriteFrames(frames, secondsPerFrame);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    return hx::Animate::create(animation);
}

hx::FiniteTimeAction* HXActionManager::animateAction(const std::string& format, int first, int last,
                                                     float secondsPerFrame, int repeatCount,
                                                     bool restoreOriginalFrame) {
    // Negative counts other than -1 become 0 rather than wrapping to a huge unsigned number.
    const unsigned times = repeatCount == -1 ? kEndless : static_cast<unsigned>(std::max(repeatCount, 0));
    return hx::Repeat::create(frameAnimation(format, first, last, secondsPerFrame, restoreOriginalFrame), times);
}

void HXActionManager::animateAnt(hx::Node* sprite) {
    if (sprite == nullptr) {
        return;
    }
    // The target lies at 20 to 79 percent of the area's width and 20 to 59 percent of its height,
    // which keeps it off the edges.
    const double targetX =
        walkingArea_.getMinX() + (hx::Random::shared().lrand48() % 60 + 20) * 0.01 * walkingArea_.size.width;
    const double targetY =
        walkingArea_.getMinY() + (hx::Random::shared().lrand48() % 40 + 20) * 0.01 * walkingArea_.size.height;
    const hx::Vec2 target(static_cast<float>(targetX), static_cast<float>(targetY));
    const hx::Vec2 from = sprite->getPosition();
    // x comes first in atan2, so the angle is measured from the positive y axis towards positive
    // x: a target straight along x gives 90, one straight along y gives 0.
    const double heading = std::atan2(target.x - from.x, target.y - from.y) * kDegreesPerRadian;
    // The last step starts the next leg, so the walk goes on until the sprite's actions are
    // stopped. The callback asks for the singleton when it fires and holds no pointer to this
    // instance.
    sprite->runAction(hx::Sequence::create({
        hx::RotateTo::create(0.2f, static_cast<float>(heading)),
        hx::MoveTo::create(antWalkDuration(from, target), target),
        hx::CallFuncN::create([](hx::Node* ant) { HXActionManager::sharedActionManager()->animateAnt(ant); }),
    }));
}

void HXActionManager::animateAntFinal(hx::Node* sprite) {
    if (sprite == nullptr) {
        return;
    }
    const double s = scaleFactor;
    // With the 1280 x 800 area and scaleFactor 1 this is the point (565, 554).
    const hx::Vec2 target(static_cast<float>(walkingArea_.getMinX() + 325 * s),
                          static_cast<float>(walkingArea_.getMaxY() - 210 * s));
    const hx::Vec2 from = sprite->getPosition();
    // Kept in radians for cos and sin below; the rotation converts it to degrees.
    const double theta = std::atan2(target.x - from.x, target.y - from.y);
    const hx::Vec2 end(static_cast<float>(target.x + 50 * s * std::cos(theta)),
                       static_cast<float>(target.y + 50 * s * std::sin(theta)));
    sprite->runAction(hx::Sequence::create({
        hx::RotateTo::create(0.2f, static_cast<float>(theta * kDegreesPerRadian)),
        hx::MoveTo::create(antWalkDuration(from, target), end),
    }));
}

void HXActionManager::playLightningSound() {
    HXGameManager::sharedGameManager()->playEffect("lab_lightning");
}
