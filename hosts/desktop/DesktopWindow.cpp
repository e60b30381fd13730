/*
 * Runs the game in an SDL window: events are translated into touches, back keys and focus changes,
 * and frames are run and paced until the player quits or the Director ends. Mouse input passes
 * through mapper_, which turns it into touch events. With a recording set, input is queued on the
 * recording and its steps drive the frames; otherwise input goes straight to the player and frames
 * follow the measured time. Losing focus stops the frames, but events are still pumped so that the
 * window can come back.
 */
#include "hosts/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "hosts/desktop/InspectorRenderer.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/RecordedSession.h"

namespace hx::desktop {

namespace {

// A frame after a long stall (a debugger, a dragged window) counts as this long at most.
constexpr double kMaxFrameDelta = 0.25;

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// On failure returns null with SDL's message in error. The subsystems are released again if the
// window cannot be created; otherwise the destructor releases them.
std::unique_ptr<DesktopWindow> DesktopWindow::open(Size sizeInPoints, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("hxplay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(std::lround(sizeInPoints.width)),
                                          static_cast<int>(std::lround(sizeInPoints.height)), SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, sizeInPoints));
}

DesktopWindow::DesktopWindow(SDL_Window* window, Size sizeInPoints)
    : window_(window), sizeInPoints_(sizeInPoints), mapper_(sizeInPoints), lastPace_(secondsNow()) {}

DesktopWindow::~DesktopWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Scales window coordinates to points and flips y, as SDL counts down from the top and the game up
// from the bottom. With a 480 by 320 point frame in a 960 by 640 window, both scales are 0.5 and
// (240, 160) becomes (120, 240). A window size of zero gives a scale of 1 instead of a division by
// zero.
Vec2 DesktopWindow::toPoints(int x, int y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const float frameWidth = InspectorRenderer::frameSize(sizeInPoints_, panelShown_).width;
    const float sx = width > 0 ? frameWidth / static_cast<float>(width) : 1;
    const float sy = height > 0 ? sizeInPoints_.height / static_cast<float>(height) : 1;
    return {static_cast<float>(x) * sx, sizeInPoints_.height - static_cast<float>(y) * sy};
}

// Waits for the first event only, then drains the queue without waiting: 0.1 seconds gives a wait
// of 100 ms, and zero or less just polls. The mapper is ticked even when no event came, so that
// its timed touches can proceed.
void DesktopWindow::pumpEvents(Player& player, Input input, double waitSeconds) {
    SDL_Event event;
    const int waitMs = static_cast<int>(std::lround(std::max(0.0, waitSeconds) * 1000));
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (got) {
        handleEvent(event, player, input);
        got = SDL_PollEvent(&event) != 0;
    }
    if (input == Input::all) {
        deliver(player, mapper_.tick(secondsNow()));
    }
}

// Quitting works in every input mode. Focus changes are handled ahead of the background test,
// since a gained focus is what ends the background state; other input is dropped while there.
void DesktopWindow::handleEvent(const SDL_Event& event, Player& player, Input input) {
    if (event.type == SDL_QUIT) {
        player.requestQuit();
        return;
    }
    if (input != Input::all) {
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        handleFocus(false, player);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        handleFocus(true, player);
    } else if (!player.isInBackground()) {
        handleInput(event, player);
    }
}

// A recorded event is only queued here; runRecordedFrames calls step after pumping.
void DesktopWindow::deliver(Player& player, const std::vector<TouchEvent>& events) {
    for (const TouchEvent& event : events) {
        if (recording_ != nullptr) {
            recording_->queue(event);
        } else {
            player.deliverTouch(event);
        }
    }
}

void DesktopWindow::deliverBack(Player& player) {
    if (recording_ != nullptr) {
        recording_->queue(RecordedSession::Back{});
    } else {
        player.deliverBack();
    }
}

void DesktopWindow::handleFocus(bool gained, Player& player) {
    if (gained) {
        if (recording_ != nullptr) {
            recording_->returnToForeground(secondsNow() - backgroundSince_);
        } else {
            player.enterForeground();
        }
        return;
    }
    // Open touches are cancelled while the game is still in the foreground, so that none stays
    // held down through the pause. On return, the recording is told how many seconds have passed
    // since backgroundSince_.
    deliver(player, mapper_.cancelAll());
    backgroundSince_ = secondsNow();
    if (recording_ != nullptr) {
        recording_->leaveForBackground();
    } else {
        player.enterBackground();
    }
}

void DesktopWindow::fitInspector(bool shown) {
    // toPoints reads this flag, so it has to change together with the window's size or clicks
    // would be scaled by the wrong width.
    panelShown_ = shown;
    const Size frame = InspectorRenderer::frameSize(sizeInPoints_, shown);
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
}

void DesktopWindow::handleAuthoringKey(int key, Player& player) {
    if (key == SDLK_F2) {
        Inspector& inspector = player.inspector();
        inspector.setEnabled(!inspector.isEnabled());
        fitInspector(inspector.isEnabled());
    } else if (key == SDLK_F5) {
        if (recording_ != nullptr) {
            recording_->queue(RecordedSession::Reload{});
        } else {
            player.reload();
        }
    }
}

void DesktopWindow::handleInput(const SDL_Event& event, Player& player) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports finger touches as mouse events under this id; they are ignored here
            // and for motion.
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const Vec2 point = toPoints(event.button.x, event.button.y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Only presses are filtered. A release over the panel still reaches the mapper, so a
            // drag that began in the game can end there.
            if (down && !inGame(point)) {
                break;  // a click on the inspector's panel
            }
            if (event.button.button == SDL_BUTTON_LEFT) {
                deliver(player, down ? mapper_.leftDown(point) : mapper_.leftUp(point));
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                deliver(player, down ? mapper_.rightDown(point) : mapper_.rightUp(point));
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 point = toPoints(event.motion.x, event.motion.y);
                if (inGame(point)) {
                    player.inspector().setPointer(point);
                }
                // The mapper also gets motion over the panel, whereas the inspector's pointer
                // stays at the last point inside the game.
                deliver(player, mapper_.motion(point));
            }
            break;
        case SDL_MOUSEWHEEL:
            if ((SDL_GetModState() & KMOD_CTRL) != 0) {
                // A flipped wheel reports the opposite sign, so -1 is turned back into 1.
                const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                deliver(player, mapper_.ctrlWheel(steps, secondsNow()));
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key down counts as one press, so Escape goes back once and F2 toggles
            // once.
            if (event.key.repeat != 0) {
                break;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE) {
                deliverBack(player);
            } else {
                handleAuthoringKey(event.key.keysym.sym, player);
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_LCTRL || event.key.keysym.sym == SDLK_RCTRL) {
                deliver(player, mapper_.ctrlReleased());
            }
            break;
        default:
            break;
    }
}

// Sleeps until one interval after the previous due time, which keeps small delays from adding up.
// With lastPace_ 10.0 and an interval of 0.1, arriving at 10.04 sleeps about 60 ms. Arriving at
// 10.5 does not sleep, and lastPace_ becomes about 10.4 rather than 10.1, so the next frame is due
// at once but the missed ones are not made up.
void DesktopWindow::pace(double interval) {
    const double due = lastPace_ + interval;
    const double now = secondsNow();
    if (due > now) {
        SDL_Delay(static_cast<Uint32>((due - now) * 1000));
    }
    // Late frames do not pile up a debt of frames to catch up with.
    lastPace_ = std::max(due, secondsNow() - interval);
}

// Returns false if a frame threw a standard exception. It is caught here so that the presenter,
// which holds this window's pointer, is still removed.
bool DesktopWindow::runInteractive(Player& player) {
    // A person plays: message boxes are real modal boxes over the window (they are logged and
    // kept for the dump in every mode).
    hx::MessageBox::setPresenter([window = window_](const std::string& text, const std::string& title) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window);
    });
    bool finished = true;
    try {
        if (recording_ != nullptr) {
            runRecordedFrames(player);
        } else {
            runFrames(player);
        }
    } catch (const std::exception& e) {
        hx::logError("hxplay: the game failed: %s", e.what());
        finished = false;
    }
    hx::MessageBox::setPresenter(nullptr);
    return finished;
}

// Each step stands for one fixed frame, whatever time really passed, and pace only holds the loop
// to that rate. In the background no steps are taken. finish runs after a quit or the game's end,
// but not when a step throws.
void DesktopWindow::runRecordedFrames(Player& player) {
    while (!player.isQuitRequested() && !Director::shared().hasEnded()) {
        if (player.isInBackground()) {
            pumpEvents(player, Input::all, 0.1);
            continue;
        }
        pumpEvents(player, Input::all);
        recording_->step();
        pace(Player::kFrameSeconds);
    }
    recording_->finish();
}

// Each frame is given the time since the one before, limited to between 0 and kMaxFrameDelta, so a
// stall of 0.4 seconds advances the game by 0.25. Resetting last in the background keeps the time
// away out of the first frame after the return.
void DesktopWindow::runFrames(Player& player) {
    double last = secondsNow();
    while (!player.isQuitRequested() && !Director::shared().hasEnded()) {
        if (player.isInBackground()) {
            // The frame loop is stopped: just wait for the window to come back.
            pumpEvents(player, Input::all, 0.1);
            last = secondsNow();
            continue;
        }
        pumpEvents(player, Input::all);
        const double now = secondsNow();
        player.runFrame(std::clamp(now - last, 0.0, kMaxFrameDelta));
        last = now;
        pace(Director::shared().getAnimationInterval());
    }
}

}  // namespace hx::desktop
