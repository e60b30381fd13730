#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/desktop/MouseGestureMapper.h"
#include "hosts/desktop/TouchEvent.h"

struct SDL_Window;
union SDL_Event;

namespace hx::desktop {

class Player;
class RecordedSession;

// The player's SDL window: the mouse and keyboard as the device's fingers and back key, focus as
// the application's background and foreground, and the pace of real-time frames.
class DesktopWindow {
public:
    // What the window's events may do to the player.
    enum class Input {
        all,       // fingers, back key, focus and closing (a person plays)
        closeOnly  // only closing (a script plays)
    };

    // Null, with `error` set, when SDL has no window to give.
    static std::unique_ptr<DesktopWindow> open(Size sizeInPoints, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }

    // Handles the events waiting, for up to `waitSeconds` when there are none.
    void pumpEvents(Player& player, Input input, double waitSeconds = 0);
    // Sleeps until `interval` seconds have passed since the previous call.
    void pace(double interval);
    // Runs real-time frames at the director's animation interval until the window is closed;
    // false (and logged) when the game failed with an exception.
    bool runInteractive(Player& player);
    // Widens the window by the inspector's panel, or narrows it back.
    void fitInspector(bool shown);
    // From now on the window's input goes through `session` (--record), which runs the frames.
    void recordInto(RecordedSession* session) { recording_ = session; }

private:
    DesktopWindow(SDL_Window* window, Size sizeInPoints);
    void runFrames(Player& player);
    // The recorded session's fixed frames, paced at real time.
    void runRecordedFrames(Player& player);
    void deliver(Player& player, const std::vector<TouchEvent>& events);
    void deliverBack(Player& player);
    void handleEvent(const SDL_Event& event, Player& player, Input input);
    void handleInput(const SDL_Event& event, Player& player);
    void handleFocus(bool gained, Player& player);
    // The authoring keys: F2 the inspector, F5 the reload.
    void handleAuthoringKey(int key, Player& player);
    [[nodiscard]] Vec2 toPoints(int x, int y) const;
    // The point lies in the game's picture, not in the inspector's panel.
    [[nodiscard]] bool inGame(Vec2 point) const { return point.x <= sizeInPoints_.width; }

    SDL_Window* window_;
    Size sizeInPoints_;
    MouseGestureMapper mapper_;
    double lastPace_ = 0;
    bool panelShown_ = false;
    RecordedSession* recording_ = nullptr;
    double backgroundSince_ = 0;
};

}  // namespace hx::desktop
