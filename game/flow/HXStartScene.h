#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/nodes/ColorQuad.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Label;
class Scene;
class Sprite;
}  // namespace hx

class HXButton;

// The title: the picture of "Scenes/start_scene.xml" with the localised logos, a play button on
// the picture's "statue", a column of menu buttons (new game, options, subscribe), a window that
// asks before a new game wipes the profile, and the offer to rate the game every fifth visit.
// Play resumes the saved location through the loader. Only the HUD's dialogs are used here.
class HXStartScene : public HXLayer {
public:
    static constexpr float kDesignWidth = 1280;
    static constexpr float kDesignHeight = 800;
    static constexpr float kButtonActionDelay = 0.2f;
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kStartGameFadeSeconds = 1.0f;
    static constexpr float kRateOfferDelay = 0.5f;
    static constexpr uint8_t kBlackScreenOpacity = 180;
    // Where the play button stands, as fractions of the screen, when the picture has no statue.
    static constexpr float kPlayButtonFallbackX = 0.25f;
    static constexpr float kPlayButtonFallbackY = 0.45f;

    // A scene with the hidden HUD at z-order 20 and the title (tag 1) at z-order 10.
    static hx::Scene* scene();
    // Autoreleased.
    static HXStartScene* create();

    // Whether the visit `timesVisited` offers the rating dialog: on every fifth visit after the
    // first until the player has rated, or whenever a script asked for it with `showRate`.
    [[nodiscard]] static bool shouldOfferRating(int32_t timesVisited, bool rated, bool showRate);

    HXStartScene() = default;
    ~HXStartScene() override;

    // Builds the title and counts the visit.
    bool init() override;
    // Offers the rating dialog 0.5 s after entering when the visit calls for it.
    void onEnter() override;
    void processTouch(const hx::Vec2& point) override;
    // Closes the confirmation window, or else asks whether to leave the game. Always true.
    bool onBackClicked() override;

    // Sets `nextScene` to the saved location and fades in 1 s to the loader.
    void startGame();
    void showConfirmationWindow();
    void hideConfirmationWindow();
    void showBlackScreen();
    void hideBlackScreen();
    void showSubscribe();
    // Open exactly while the window's opacity is 255 (not during its fades).
    [[nodiscard]] bool isConfirmationWindowOpen() const;

    // --- fields (owned by the node tree) ---
    hx::ColorQuad* blackScreen = nullptr;
    hx::Sprite* playButton = nullptr;
    HXButton* newGameButton = nullptr;
    HXButton* optionsButton = nullptr;
    HXButton* subscribeButton = nullptr;
    hx::Sprite* confirmWindow = nullptr;
    hx::Label* confirmText = nullptr;
    HXButton* yesButton = nullptr;
    HXButton* noButton = nullptr;
    hx::Sprite* logo1 = nullptr;
    hx::Sprite* logo2 = nullptr;

private:
    void addBatches(const pugi::xml_document& description);
    void addBlackScreen();
    void addLogos();
    void addPlayButton();
    [[nodiscard]] hx::Vec2 playButtonPosition() const;
    void addMenuButtons();
    HXButton* addMenuButton(const char* key, float y);
    void addConfirmationWindow();
    void runStartScript(const pugi::xml_document& description);

    // Taps while the window is open, and on the title's own buttons; true when a button took it.
    bool pressWindowAnswer(const hx::Vec2& point);
    bool pressMenuButton(const hx::Vec2& point);
    void pressPlayButton();
    // Busy for `busySeconds`, the button's press feedback, and `action` after the button delay.
    void pressButton(HXButton* button, float busySeconds, std::function<void()> action);
    void startNewGame();
};
