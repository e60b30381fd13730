/*
 * Builds the sprites, labels, windows and buttons of the HUD at a common scale, and answers
 * whether a node is shown or hit. Windows and their parts are created transparent or hidden, added
 * to their parent, and later opened and closed together by showWindowParts. Parts are placed in
 * the window's own content space, so the window has to exist before them. Nothing is stored
 * between calls; the scales come from the globals scaleFactor and spriteScale.
 */
#include "game/hud/HXHUDNodes.h"

#include "engine/actions/FadeTo.h"
#include "engine/nodes/Sprite.h"
#include "game/app/HXGlobals.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr float kWindowScaleBoost = 1.5f;
constexpr float kWindowTextScale = 0.5f;  // divided by the sprite scale
constexpr float kWindowFadeSeconds = 0.1f;

}  // namespace

float HXHUDNodes::standardScale() {
    return scaleFactor * spriteScale;
}

float HXHUDNodes::windowScale() {
    // With spriteScale 0.5 and scaleFactor 1 this gives 0.5 x 1 x 1.5 = 0.75; with spriteScale 1
    // the boost is left out and the result is 1.
    return spriteScale == 1 ? scaleFactor : spriteScale * scaleFactor * kWindowScaleBoost;
}

hx::Sprite* HXHUDNodes::sprite(const std::string& frame, const Placement& placement, float scale) {
    hx::Sprite* node = hx::Sprite::createWithSpriteFrameName(frame);
    node->setAnchorPoint(placement.anchor);
    node->setPosition(placement.position);
    node->setScale(scale);
    node->setOpacity(placement.opacity);
    return node;
}

hx::Sprite* HXHUDNodes::addSprite(hx::Node* parent, const std::string& frame, const Placement& placement, int z) {
    hx::Sprite* node = sprite(frame, placement, standardScale());
    parent->addChild(node, z);
    return node;
}

hx::Label* HXHUDNodes::label(const std::string& text, float width, hx::TextAlignment alignment, float scale) {
    return hx::Label::create(text, interfaceFontName, width, alignment, scale);
}

hx::Sprite* HXHUDNodes::addWindow(hx::Node* parent, const std::string& frame, hx::Size layerSize, int z) {
    hx::Sprite* window =
        sprite(frame, {.position = {0.5f * layerSize.width, 0.5f * layerSize.height}, .opacity = 0}, windowScale());
    parent->addChild(window, z);
    return window;
}

HXButton* HXHUDNodes::addWindowButton(hx::Node* window, HXButtonType type, const std::string& key, float labelScale,
                                      hx::Vec2 fraction, int z) {
    HXButton* button =
        HXButton::createInvisible(type, HXGameManager::sharedGameManager()->stringByName(key), labelScale);
    button->setPosition(pointInContent(window, fraction));
    window->addChild(button, z);
    return button;
}

hx::Vec2 HXHUDNodes::pointInContent(const hx::Node* node, hx::Vec2 fraction) {
    const hx::Size size = node->getContentSize();
    return {fraction.x * size.width, fraction.y * size.height};
}

hx::Label* HXHUDNodes::addWindowLabel(hx::Node* window, const std::string& text, const WindowText& layout) {
    // The label inherits the window's scale, so dividing by spriteScale cancels that factor of
    // windowScale(): at spriteScale 0.5 the label gets 1 and appears at 0.75 x scaleFactor, at
    // spriteScale 1 it gets 0.5 and appears at 0.5 x scaleFactor.
    hx::Label* node = label(text, layout.widthFraction * window->getContentSize().width, layout.alignment,
                            kWindowTextScale / spriteScale);
    node->setAnchorPoint(layout.anchor);
    node->setPosition(pointInContent(window, layout.fraction));
    node->setOpacity(0);
    window->addChild(node);
    return node;
}

void HXHUDNodes::showWindowParts(std::initializer_list<hx::Node*> nodes, std::initializer_list<HXButton*> buttons,
                                 bool shown) {
    for (hx::Node* node : nodes) {
        if (node != nullptr) {
            fadeTo(node, kWindowFadeSeconds, shown ? kOpaque : 0);
        }
    }
    for (HXButton* button : buttons) {
        if (button == nullptr) {
            continue;
        }
        if (shown) {
            button->appear();
        } else {
            button->disappear();
        }
    }
}

// Leaves actions already running on the node alone, so a caller that must replace one stops it
// first. The node must not be null.
void HXHUDNodes::fadeTo(hx::Node* node, float seconds, uint8_t opacity) {
    node->runAction(hx::FadeTo::create(seconds, opacity));
}

bool HXHUDNodes::isShown(const hx::Node* node) {
    // A node still fading in is below 255 and does not count yet.
    return node != nullptr && node->getOpacity() == kOpaque;
}

bool HXHUDNodes::containsWorldPoint(const hx::Node* node, hx::Vec2 worldPoint) {
    if (node == nullptr) {
        return false;
    }
    const hx::Node* parent = node->getParent();
    // A node without a parent is tested against the world point as it is.
    const hx::Vec2 local = parent != nullptr ? parent->convertToNodeSpace(worldPoint) : worldPoint;
    return node->getBoundingBox().containsPoint(local);
}

bool HXHUDNodes::containsInSpace(const hx::Node* space, const hx::Node* node, hx::Vec2 worldPoint) {
    // The null tests come first, since && stops before either pointer is used.
    return space != nullptr && node != nullptr &&
           node->getBoundingBox().containsPoint(space->convertToNodeSpace(worldPoint));
}
