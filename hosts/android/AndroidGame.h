#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/TouchDispatcher.h"
#include "game/app/HXAppDelegate.h"
#include "hosts/android/HXAndroidHelper.h"

namespace hx {
class Renderer;
}

namespace hx::android {

// The game as the Android host runs it: the renderer's surface calls, the touches and the back
// key, pause and resume. Everything runs on the host's rendering thread.
class AndroidGame {
public:
    // The game once the first surface exists; null before.
    [[nodiscard]] static AndroidGame* instance();
    // The first surface starts the game; a later one (the host recreated it) only restores the
    // graphics state.
    static void surfaceCreated(int width, int height);
    // Where the data files are and where the saved state goes; before the first surface.
    static void setPaths(const std::string& dataDirectory, const std::string& writableDirectory);
    // Ends the game (the library is unloaded).
    static void shutdown();

    AndroidGame(const AndroidGame&) = delete;
    AndroidGame& operator=(const AndroidGame&) = delete;
    ~AndroidGame();

    // One frame of the animation interval while the frame loop runs.
    void renderFrame();
    // Touches in surface pixels, origin top left, as the host's view reports them.
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    void backKeyPressed();
    void pause();
    void resume();

    [[nodiscard]] int surfaceHeight() const { return surfaceHeight_; }

private:
    AndroidGame(int width, int height);
    void launch(int width, int height);
    void restoreGraphicsState(int width, int height);
    [[nodiscard]] std::vector<TouchPoint> toEnginePoints(const std::vector<TouchPoint>& points) const;

    HXAndroidHelper host_;
    HXAppDelegate application_;
    std::unique_ptr<Renderer> renderer_;
    int surfaceHeight_ = 0;
};

}  // namespace hx::android
