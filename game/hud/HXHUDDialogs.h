#pragma once

namespace hx {
class Slider;
}

class HXHUDLayer;

// The HUD's modal windows: the in-game menu (resume, options, main menu), the options with the
// music and sound-effect volume sliders, the exit confirmation and the request to rate the game.
// Each is a window sprite centred on the dimmed screen with texts and buttons; the nodes are the
// HUD's fields and the flags (menuShown, ...) say which are open. The taps on their buttons and
// the back key are dispatched by the HUD.
class HXHUDDialogs {
public:
    // Sliders are tagged with the volume they set.
    static constexpr int kMusicSliderTag = 1;
    static constexpr int kSoundSliderTag = 2;
    // A slider at its right end gives this, not 1.
    static constexpr float kMaximumAllowedVolume = 0.98f;

    explicit HXHUDDialogs(HXHUDLayer& hud) : hud_(hud) {}

    void addMenuTab();
    void addOptionsTab();
    void addExitTab();
    // Also clears `rateShown`.
    void addRateWindow();

    void showMenu();
    void hideMenu();
    // Opened without the menu, the options dim the screen themselves.
    void showOptions();
    // Stores the common state, so the volumes set survive an end without a trip to the background.
    void hideOptions();
    // The sliders' handler: tag 1 sets the music volume, tag 2 the sound-effect volume.
    void valueChanged(const hx::Slider* sender);
    void showRateWindow();
    void hideRatewindow();
    void showExitTab();
    void hideExitTab();
    // `nextScene` = "start_scene" and a 1 s fade to the loader.
    static void gotoStartScene();

private:
    [[nodiscard]] hx::Slider* addVolumeSlider(float fractionY, int tag, float volume);
    void setSlidersTouchEnabled(bool enabled) const;
    // The options dim and undim the screen only when the menu is not under them.
    [[nodiscard]] bool menuIsClosed() const;

    HXHUDLayer& hud_;
};
