#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/Sprite.h"

namespace hx {
class Label;
}

// The looks of a button, each a base frame and a face frame of the interface atlas
// ("button-<n>-1.png" and "button-<n>-2.png" with n = value + 1).
enum class HXButtonType : int {
    Standard = 0,     // HUD menu and hint buttons, dialog answers
    StandardAlt = 1,  // unused by the game
    Large = 2,        // title scene
    LargeAlt = 3,     // unused by the game
    Menu = 4,         // in-game menu and title-scene menu
    Close = 5,        // close buttons, with an empty caption
};

// The game's sprite button: the sprite shows the base frame, a face sprite sits on it and the
// caption (a bitmap-font label) on the face. It has no touch handling: its owner hit-tests the
// bounding box, calls push() for the press feedback and runs the action itself, 0.2 s later.
//
// Shown means opacity 255 (caption 196), hidden means opacity 0. Owners build buttons hidden
// (setInvisible) and show and hide them with appear() / disappear(), each a 0.1 s fade.
// While the button or its caption animates (isMoving) appear() and push() do nothing.
class HXButton : public hx::Sprite {
public:
    static constexpr uint8_t kCaptionRestingOpacity = 196;
    static constexpr float kFadeSeconds = 0.1f;

    // Autoreleased. A look outside 0..5 or a base frame missing from the sprite-frame cache
    // leaves an empty sprite without face or caption (logged).
    static HXButton* create(HXButtonType type, const std::string& text, const std::string& fontFile);
    // How owners build theirs: the caption in the interface font at `labelScale`, made invisible.
    static HXButton* createInvisible(HXButtonType type, const std::string& text, float labelScale);

    ~HXButton() override;

    using hx::Sprite::init;
    // Builds the base, the face and the caption; false when the base frame cannot be set.
    bool init(HXButtonType type, const std::string& text, const std::string& fontFile);

    // Wraps the caption at 0.85 x the face's content width.
    void checkLabel();
    void setString(const std::string& text);
    [[nodiscard]] std::string getString() const;
    void setLabelScale(float scale);
    [[nodiscard]] float getLabelScale() const;

    // One fade to `opacity` (taken modulo 256) on the button, the face and the caption alike.
    void fadeTo(float seconds, unsigned short opacity);
    // An immediate fade to transparent.
    void setInvisible();
    // True while the button itself or its caption has an action running (the face's do not count).
    [[nodiscard]] bool isMoving() const;
    // Fades the button and the face to 255 and the caption to 196, unless it is moving.
    void appear();
    // Stops the button's own actions, then fades everything to 0 unless the caption is still moving.
    void disappear();
    // Press feedback, unless moving: the sound "matches_hit", and the face darkens and shrinks
    // a little for 0.1 s, then comes back in 0.1 s.
    void push();

    [[nodiscard]] hx::Sprite* getButtonFace() const { return buttonFace_; }
    [[nodiscard]] hx::Label* getButtonLabel() const { return buttonLabel_; }

private:
    // Owned by the node tree: the face is a child of the button, the caption a child of the face.
    hx::Sprite* buttonFace_ = nullptr;
    hx::Label* buttonLabel_ = nullptr;
};
