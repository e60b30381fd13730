/*
 * Plays a windowed session one input per frame and writes the same steps to a script. Input enters
 * through queue() and leaves through step(), which runs one frame whether or not anything waits.
 * start() must have succeeded and attach() must have been called before any step, because the
 * script and the player are used without a check. Going to the background and finishing both empty
 * the queue first, so the script keeps the order in which things reached the game.
 */
#include "hosts/desktop/RecordedSession.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/Player.h"

namespace hx::desktop {

namespace {

bool isMoveOf(const RecordedSession::Input& input, int finger) {
    const auto* touch = std::get_if<TouchEvent>(&input);
    return touch != nullptr && touch->phase == TouchEvent::Phase::move && touch->id == finger;
}

}  // namespace

bool RecordedSession::start(const PlayerOptions& options, std::string& error) {
    path_ = options.record;
    const std::string saves = copySaves(options);
    file_.open(path_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write the recording " + path_;
        return false;
    }
    script_ = std::make_unique<SessionScript>(file_);
    script_->header(options, path_, saves);
    return true;
}

std::string RecordedSession::copySaves(const PlayerOptions& options) {
    std::string copy = savesFolder(options.record);
    std::error_code error;
    // The old copy goes first, even when there is nothing to copy, so saves of an earlier
    // recording are not left beside the new script.
    std::filesystem::remove_all(copy, error);
    if (!std::filesystem::is_directory(options.saveDir, error) || std::filesystem::is_empty(options.saveDir, error)) {
        return "";
    }
    std::filesystem::copy(options.saveDir, copy, std::filesystem::copy_options::recursive, error);
    if (error) {
        hx::logWarning("hxplay: could not copy the saved files into %s: %s", copy.c_str(), error.message().c_str());
        return "";
    }
    return copy;
}

void RecordedSession::queue(const Input& input) {
    const auto* touch = std::get_if<TouchEvent>(&input);
    // Only the newest waiting input can be replaced. Moves of fingers 1, 2 and 1 stay three
    // entries, and a down or up in between also keeps its place.
    if (touch != nullptr && !queue_.empty() && isMoveOf(input, touch->id) && isMoveOf(queue_.back(), touch->id)) {
        queue_.back() = input;  // the finger moved on before its last move reached the game
        return;
    }
    queue_.push_back(input);
}

void RecordedSession::step() {
    if (queue_.empty()) {
        player_->runFrame(Player::kFrameSeconds);
        script_->idleFrame();
        return;
    }
    // Copied and removed before its frame runs: a move queued during that frame could otherwise
    // overwrite the entry being delivered.
    const Input input = queue_.front();
    queue_.pop_front();
    deliver(input);
}

void RecordedSession::deliver(const Input& input) {
    if (const auto* touch = std::get_if<TouchEvent>(&input)) {
        script_->touch(*touch);
        player_->touch(*touch);
    } else if (std::holds_alternative<Back>(input)) {
        script_->back();
        player_->back();
    } else {
        // The driver's reload runs no frame of its own: the frame of this step follows it.
        script_->reload();
        player_->reload();
        player_->runFrame(Player::kFrameSeconds);
        script_->idleFrame();
    }
}

void RecordedSession::leaveForBackground() {
    // Each waiting input still needs a running frame, and after enterBackground() a frame only
    // moves the clock.
    while (!queue_.empty()) {
        step();
    }
    script_->background();
    player_->enterBackground();
}

void RecordedSession::returnToForeground(double secondsAway) {
    // Rounds to the nearest frame and treats negative time as none: 2.5 seconds are 150 frames,
    // 0.01 seconds (0.6 of a frame) are 1.
    const auto frames = static_cast<int64_t>(std::llround(std::max(0.0, secondsAway) / Player::kFrameSeconds));
    // In the background the frame loop is stopped: only the clock moves, as with `frames` there.
    player_->runFrames(frames);
    script_->foreground(frames);
    player_->enterForeground();
}

void RecordedSession::finish() {
    // Drained before the dump, so that it shows the state after the last recorded input.
    while (!queue_.empty()) {
        step();
    }
    script_->end();
    const std::string text = DumpRegistry::toText(player_->dump(), 2) + "\n";
    if (!FileUtils::shared().writeFileAtomically(dumpFile(path_), text)) {
        hx::logWarning("hxplay: could not write %s", dumpFile(path_).c_str());
    }
}

}  // namespace hx::desktop
