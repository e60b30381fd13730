#pragma once

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

#include "hosts/desktop/SessionScript.h"
#include "hosts/desktop/TouchEvent.h"

namespace hx::desktop {

class Player;

// A windowed session recorded as a driver script (--record FILE) that replays it headless to the
// frame. The player runs the headless driver's fixed frames on the virtual clock (see Player), and
// the window's input reaches the game as the driver delivers it: one input, then one frame. So
// inputs wait in a queue for their frame; consecutive moves of one finger that have not reached
// the game yet are one move. Time in the background is counted in whole frames of clock.
//
// Before the game starts, the save folder's files are copied beside the script (FILE.saves), since
// the session starts from them; at the end the final dump is written beside it too (FILE.dump.json).
class RecordedSession {
public:
    struct Back {};
    struct Reload {};
    using Input = std::variant<TouchEvent, Back, Reload>;

    // Opens FILE and copies the save folder; false with `error` set when FILE cannot be written.
    bool start(const PlayerOptions& options, std::string& error);
    // From here on the session drives `player`.
    void attach(Player& player) { player_ = &player; }

    void queue(const Input& input);
    // One frame: the first input waiting is delivered with it, else the frame runs idle.
    void step();
    // The window lost the focus: what waits is delivered, then the application goes to the background.
    void leaveForBackground();
    // The window has the focus again after `secondsAway` of real time.
    void returnToForeground(double secondsAway);
    // The window closed: the script ends with a dump, which is also written beside it.
    void finish();

    [[nodiscard]] std::size_t waiting() const { return queue_.size(); }
    [[nodiscard]] static std::string savesFolder(const std::string& script) { return script + ".saves"; }
    [[nodiscard]] static std::string dumpFile(const std::string& script) { return script + ".dump.json"; }

private:
    void deliver(const Input& input);
    // Copies the save folder's files into FILE.saves; "" when there were none.
    [[nodiscard]] static std::string copySaves(const PlayerOptions& options);

    std::string path_;
    std::ofstream file_;
    std::unique_ptr<SessionScript> script_;
    Player* player_ = nullptr;
    std::deque<Input> queue_;
};

}  // namespace hx::desktop
