/*
 * Builds a button from three nested nodes, base, face and caption, and runs its fades and press
 * effect. The frames come from a table indexed by the type. If init stops early, the face and
 * caption stay null, which is why the other methods test for them. The fades and setInvisible set
 * the opacity of the three nodes one by one, so a change to one must be matched on the others.
 */
#include "game/widgets/HXButton.h"

#include <array>

#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "game/app/HXGlobals.h"
#include "game/state/HXGameManager.h"

namespace {

struct ButtonLook {
    const char* baseFrame;
    const char* faceFrame;
    float faceHeightFactor;  // the face's centre, as a fraction of the base's height
};

// Rows follow the numeric values of HXButtonType, so a new type needs its row at the same
// position. The array's size is also the upper limit that lookOf checks.
constexpr std::array<ButtonLook, 6> kLooks = {{
    {"button-1-1.png", "button-1-2.png", 0.5f},
    {"button-2-1.png", "button-2-2.png", 0.5f},
    {"button-3-1.png", "button-3-2.png", 0.52f},
    {"button-4-1.png", "button-4-2.png", 0.52f},
    {"button-5-1.png", "button-5-2.png", 0.5f},
    {"button-6-1.png", "button-6-2.png", 0.5f},
}};

constexpr float kCaptionWidthFactor = 0.85f;
constexpr float kCaptionScale = 0.5f;
constexpr int kCaptionZOrder = 10;
constexpr float kPushHalfSeconds = 0.1f;
constexpr uint8_t kPushShade = 150;
constexpr float kPushScale = 0.98f;
constexpr const char* kPushSound = "matches_hit";

const ButtonLook* lookOf(HXButtonType type) {
    const auto index = static_cast<int>(type);
    // The enum can carry any int, its underlying type, so values such as -1 or 6 give null here
    // instead of an access outside the table.
    if (index < 0 || index >= static_cast<int>(kLooks.size())) {
        return nullptr;
    }
    return &kLooks[static_cast<std::size_t>(index)];
}

bool hasRunningActions(const hx::Node* node) {
    // A null node counts as idle, so isMoving can pass the caption without testing it first.
    return node != nullptr && node->getNumberOfRunningActions() > 0;
}

}  // namespace

HXButton* HXButton::create(HXButtonType type, const std::string& text, const std::string& fontFile) {
    auto* button = new HXButton();
    // The result is not tested: even when init fails the caller gets a node, one without face and
    // caption.
    button->init(type, text, fontFile);
    button->autorelease();
    return button;
}

HXButton* HXButton::createInvisible(HXButtonType type, const std::string& text, float labelScale) {
    HXButton* button = create(type, text, interfaceFontName);
    // This replaces the scale the caption got in init.
    button->setLabelScale(labelScale);
    button->setInvisible();
    return button;
}

HXButton::~HXButton() = default;

bool HXButton::init(HXButtonType type, const std::string& text, const std::string& fontFile) {
    const ButtonLook* look = lookOf(type);
    if (look == nullptr) {
        hx::logWarning("HXButton: no look of type %d", static_cast<int>(type));
        return false;
    }
    if (!initWithSpriteFrame(hx::SpriteFrameCache::shared().spriteFrameByName(look->baseFrame))) {
        return false;
    }
    // The base frame must be set before this, since the face's position comes from the base's
    // size. With a base of 200 x 80 and a factor of 0.52, the face goes to (100, 41.6).
    const hx::Size base = getContentSize();
    buttonFace_ = hx::Sprite::createWithSpriteFrameName(look->faceFrame);
    buttonFace_->setPosition(0.5f * base.width, look->faceHeightFactor * base.height);
    addChild(buttonFace_);

    const hx::Size face = buttonFace_->getContentSize();
    buttonLabel_ =
        hx::Label::create(text, fontFile, kCaptionWidthFactor * face.width, hx::TextAlignment::Center, kCaptionScale);
    buttonLabel_->setPosition(0.5f * face.width, 0.5f * face.height);
    checkLabel();
    buttonLabel_->setOpacity(kCaptionRestingOpacity);
    buttonFace_->addChild(buttonLabel_, kCaptionZOrder);
    return true;
}

void HXButton::checkLabel() {
    // The caption is created after the face, so where there is a caption there is also a face to
    // measure.
    if (buttonLabel_ != nullptr) {
        buttonLabel_->setWidth(kCaptionWidthFactor * buttonFace_->getContentSize().width);
    }
}

void HXButton::setString(const std::string& text) {
    if (buttonLabel_ != nullptr) {
        buttonLabel_->setString(text);
        // The wrap width is applied again for the new text.
        checkLabel();
    }
}

std::string HXButton::getString() const {
    return buttonLabel_ != nullptr ? buttonLabel_->getString() : std::string();
}

void HXButton::setLabelScale(float scale) {
    if (buttonLabel_ != nullptr) {
        buttonLabel_->setScale(scale);
    }
}

float HXButton::getLabelScale() const {
    return buttonLabel_ != nullptr ? buttonLabel_->getScale() : 0;
}

void HXButton::fadeTo(float seconds, unsigned short opacity) {
    // Values past 255 wrap around instead of stopping at full opacity: 256 becomes 0 and 300
    // becomes 44.
    hx::FadeTo* fade = hx::FadeTo::create(seconds, static_cast<uint8_t>(opacity % 256));
    runAction(fade);
    if (buttonFace_ != nullptr) {
        // The face and the caption each run their own copy, so all three fades share one length
        // and one end value.
        buttonFace_->runAction(fade->clone());
        buttonLabel_->runAction(fade->clone());
    }
}

// At once rather than a fade of no length: a fade still pending on the next frame would make a
// button built and shown in one frame (a close-up a "start" script opens) refuse to appear.
void HXButton::setInvisible() {
    setOpacity(0);
    if (buttonFace_ != nullptr) {
        buttonFace_->setOpacity(0);
        buttonLabel_->setOpacity(0);
    }
}

bool HXButton::isMoving() const {
    // A fade runs on the button and the caption, so it is noticed here. The press effect runs on
    // the face alone, so it holds up neither appear nor another push.
    return hasRunningActions(this) || hasRunningActions(buttonLabel_);
}

void HXButton::appear() {
    // The call is dropped, not queued: during a fade out the owner has to call again once the fade
    // is over.
    if (isMoving()) {
        return;
    }
    runAction(hx::FadeTo::create(kFadeSeconds, 255));
    if (buttonFace_ != nullptr) {
        buttonFace_->runAction(hx::FadeTo::create(kFadeSeconds, 255));
        buttonLabel_->runAction(hx::FadeTo::create(kFadeSeconds, kCaptionRestingOpacity));
    }
}

void HXButton::disappear() {
    stopAllActions();
    if (hasRunningActions(buttonLabel_)) {
        return;
    }
    fadeTo(kFadeSeconds, 0);
}

void HXButton::push() {
    if (isMoving()) {
        return;
    }
    // The sound is requested before the face is tested, so a button without a face still asks for
    // it.
    HXGameManager::sharedGameManager()->playEffect(kPushSound);
    if (buttonFace_ == nullptr) {
        return;
    }
    // The tint and the scale run side by side, each taking 0.1 s + 0.1 s = 0.2 s. Both end at
    // fixed values, full white and scale 1, not at whatever the face had when the push began.
    buttonFace_->runAction(
        hx::Sequence::create(hx::TintTo::create(kPushHalfSeconds, kPushShade, kPushShade, kPushShade),
                             hx::TintTo::create(kPushHalfSeconds, 255, 255, 255)));
    buttonFace_->runAction(hx::Sequence::create(hx::ScaleTo::create(kPushHalfSeconds, kPushScale),
                                                hx::ScaleTo::create(kPushHalfSeconds, 1.0f)));
}
