#pragma once

#include <functional>

#include "hosts/desktop/PlayerOptions.h"

namespace hx::desktop {

// Where the player hands over to the game. The game's desktop start-up installs its hooks before
// the player runs (see main.cpp); until then the player runs an empty engine scene, so that the
// driver works on the bare engine.
//
// Each hook replaces the player's fallback for that event:
//  - launch: build and run the first scene (fallback: an empty Scene);
//  - enterBackground / enterForeground: the application object's lifecycle (fallback: stop or
//    start the frame loop and pause or resume the audio; the player itself makes sure the frame
//    loop is stopped while in the background);
//  - videoFinished: the host's video player ended (fallback: post "VideoPlaybackFinished").
class GameStartup {
public:
    struct Hooks {
        std::function<void(const PlayerOptions&)> launch;
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void()> videoFinished;
    };

    static void install(Hooks hooks);
    // Back to the fallbacks (tests).
    static void reset();
    [[nodiscard]] static bool hasLaunch();

    static void launch(const PlayerOptions& options);
    static void enterBackground();
    static void enterForeground();
    static void videoFinished();

private:
    static Hooks& hooks();
};

}  // namespace hx::desktop
