#pragma once

#include <string>

namespace hx {
class Scene;
}

// Fills the display globals from the director's window size and the host's language, seeds the
// random generator with the clock's seconds and loads the saved common state, the profile and the
// string table. Once at launch.
void initCommonVariables();

// The application object the host drives: launch, going to the background and coming back.
// Destroying it shuts the audio engine down.
class HXAppDelegate {
public:
    // The location the loader builds first.
    static constexpr const char* kFirstLocation = "start_scene";

    HXAppDelegate() = default;
    ~HXAppDelegate();
    HXAppDelegate(const HXAppDelegate&) = delete;
    HXAppDelegate& operator=(const HXAppDelegate&) = delete;

    // Starts the game on the loading screen with `nextScene` = the first location. Returns true.
    bool applicationDidFinishLaunching();
    // Stops the frame loop and the audio, saves the location, the inventory, the common state and
    // the profile, and asks the HUD for its in-game menu ("ShowMenu").
    void applicationDidEnterBackground();
    // Resumes the frame loop and the audio.
    void applicationWillEnterForeground();

    // Launch into another location than the title scene (the desktop player's --start).
    void setFirstLocation(std::string location) { firstLocation_ = std::move(location); }
    [[nodiscard]] const std::string& firstLocation() const { return firstLocation_; }

private:
    static void saveLocationLayer();
    static void saveLocationLayerOf(hx::Scene* scene);

    std::string firstLocation_ = kFirstLocation;
};
