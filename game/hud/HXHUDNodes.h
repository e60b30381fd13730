#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/Label.h"
#include "game/widgets/HXButton.h"

namespace hx {
class Node;
class Sprite;
}  // namespace hx

// The construction and look rules every part of the HUD shares: sprites from the interface atlas
// at the standard scale, labels in the interface font, buttons, windows, and the opacity rule for
// "shown". The frame, the inventory, the task lists, the journal and the dialogs all build their
// nodes through these, so a change of a rule happens in one place.
class HXHUDNodes {
public:
    static constexpr uint8_t kOpaque = 255;

    // Where and how a new node sits; the anchor defaults to the centre.
    struct Placement {
        hx::Vec2 position;
        hx::Vec2 anchor{0.5f, 0.5f};
        uint8_t opacity = kOpaque;
    };

    // scaleFactor x spriteScale: the scale of every atlas sprite unless stated otherwise.
    [[nodiscard]] static float standardScale();
    // The scale of a window sprite: sf when ss is 1, else ss x sf x 1.5.
    [[nodiscard]] static float windowScale();

    // A sprite of the sprite-frame cache, placed, at `scale`.
    static hx::Sprite* sprite(const std::string& frame, const Placement& placement, float scale);
    // The same at the standard scale, added to `parent` at `z`.
    static hx::Sprite* addSprite(hx::Node* parent, const std::string& frame, const Placement& placement, int z);
    // A label in the interface font, wrapped at `width` (0: no wrap), at `scale`.
    static hx::Label* label(const std::string& text, float width, hx::TextAlignment alignment, float scale);
    // A window sprite ("menu.png", "exit.png", ...) at the centre of a w x h layer, transparent,
    // at the window scale, added to `parent` at `z`.
    static hx::Sprite* addWindow(hx::Node* parent, const std::string& frame, hx::Size layerSize, int z);
    // A hidden button with the localised caption `key`, placed at (fx, fy) of `window`'s content
    // size and added to it at `z`.
    static HXButton* addWindowButton(hx::Node* window, HXButtonType type, const std::string& key, float labelScale,
                                     hx::Vec2 fraction, int z);

    // How a window's text sits: wrapped at `widthFraction` of the window's content width (0: no
    // wrap), its anchor at `fraction` of the window's content size.
    struct WindowText {
        float widthFraction = 0;
        hx::TextAlignment alignment = hx::TextAlignment::Center;
        hx::Vec2 fraction;
        hx::Vec2 anchor{0.5f, 0.5f};
    };
    // (fx, fy) of the node's content size.
    [[nodiscard]] static hx::Vec2 pointInContent(const hx::Node* node, hx::Vec2 fraction);
    // A transparent label of `text` at the window text scale 0.5 / ss, added to `window`.
    static hx::Label* addWindowLabel(hx::Node* window, const std::string& text, const WindowText& layout);
    // Opens (`shown`) or closes the parts of a window: the nodes fade to 255 or 0 in 0.1 s, the
    // buttons appear or disappear. Missing parts are skipped.
    static void showWindowParts(std::initializer_list<hx::Node*> nodes, std::initializer_list<HXButton*> buttons,
                                bool shown);

    // One fade of `seconds` to `opacity`.
    static void fadeTo(hx::Node* node, float seconds, uint8_t opacity);
    // Shown means fully opaque; a missing node is not shown.
    [[nodiscard]] static bool isShown(const hx::Node* node);
    // Whether `worldPoint` lies in the node's bounding box (in its parent's space).
    [[nodiscard]] static bool containsWorldPoint(const hx::Node* node, hx::Vec2 worldPoint);
    // Whether `worldPoint`, converted into `space`, lies in `node`'s bounding box (the window
    // buttons are hit-tested in their window's space, or in a window built alike).
    [[nodiscard]] static bool containsInSpace(const hx::Node* space, const hx::Node* node, hx::Vec2 worldPoint);
};
