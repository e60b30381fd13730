/*
 * Drives a Player from script commands, taken either from a whole text parsed up front or from a
 * stream read line by line. Both paths hand each command to execute, which turns exceptions into
 * line errors, and from there to obey, which refuses input in the background and calls the player.
 * The first error ends the run through fail, which prints it and supplies the exit status. The
 * quit flag and the player's own quit request are checked before each command.
 */
#include "hosts/desktop/ScriptRunner.h"

#include <exception>
#include <istream>
#include <ostream>

#include "engine/assets/FileUtils.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/Monkey.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

using Kind = ScriptCommand::Kind;

// Tells which kinds obey refuses while the player is in the background. The default lets a kind
// through, so a new input kind must be listed here or it skips that check. The foreground command
// has to stay out of the list, or a script could not bring the game back.
bool isInput(Kind kind) {
    switch (kind) {
        case Kind::tap:
        case Kind::tapNode:
        case Kind::touchDown:
        case Kind::touchMove:
        case Kind::touchUp:
        case Kind::touchCancel:
        case Kind::back:
        case Kind::monkey:
            return true;
        default:
            return false;
    }
}

// Called only for the four touch kinds, so the default stands for touchDown.
TouchEvent::Phase touchPhase(Kind kind) {
    switch (kind) {
        case Kind::touchMove:
            return TouchEvent::Phase::move;
        case Kind::touchUp:
            return TouchEvent::Phase::up;
        case Kind::touchCancel:
            return TouchEvent::Phase::cancel;
        default:
            return TouchEvent::Phase::down;
    }
}

ScriptError lineError(const ScriptCommand& command, std::string message) {
    return {command.line, std::move(message)};
}

constexpr const char* kMonkeySection = "monkey";

}  // namespace

ScriptRunner::ScriptRunner(Player& player, std::ostream& out, std::ostream& err)
    : player_(player), out_(out), err_(err) {
    // The callback reads monkeyRecord_ through `this` when a dump is taken, so it reports the
    // latest record and not the one at registration. It also ties the runner to its address, which
    // the deleted copy operations protect.
    DumpRegistry::shared().add(kMonkeySection,
                               [this] { return monkeyRecord_ ? monkeyRecord_->toJson() : nlohmann::json(nullptr); });
}

ScriptRunner::~ScriptRunner() {
    // The shared registry would otherwise keep a callback into a destroyed runner.
    DumpRegistry::shared().remove(kMonkeySection);
}

bool ScriptRunner::isFinished() const {
    return quit_ || player_.isQuitRequested();
}

int ScriptRunner::fail(const ScriptError& error) {
    err_ << "hxplay: script " << error.describe() << std::endl;
    return kExitBadLine;
}

int ScriptRunner::runText(std::string_view script) {
    const ScriptParseResult parsed = ScriptParser::parse(script);
    // On an error, parsed.commands still holds the good lines before the bad one. Returning here
    // keeps them from running.
    if (parsed.error) {
        return fail(*parsed.error);
    }
    for (const ScriptCommand& command : parsed.commands) {
        if (isFinished()) {
            break;
        }
        if (auto error = execute(command)) {
            return fail(*error);
        }
    }
    return kExitSuccess;
}

int ScriptRunner::runStream(std::istream& in) {
    std::string text;
    for (int lineNumber = 1; !isFinished() && std::getline(in, text); ++lineNumber) {
        ScriptLineResult line = ScriptParser::parseLine(text, lineNumber);
        if (line.error) {
            return fail(*line.error);
        }
        if (!line.command) {
            continue;
        }
        if (auto error = execute(*line.command)) {
            return fail(*error);
        }
    }
    return kExitSuccess;
}

// Both run loops come through here, so an exception from the game ends the script as an error
// naming the command's line, as any other failure does.
std::optional<ScriptError> ScriptRunner::execute(const ScriptCommand& command) {
    // The game must never take the player down, whatever a script makes it do.
    try {
        return obey(command);
    } catch (const std::exception& e) {
        return lineError(command, std::string("the game failed: ") + e.what());
    } catch (...) {
        return lineError(command, "the game failed");
    }
}

std::optional<ScriptError> ScriptRunner::obey(const ScriptCommand& command) {
    if (isInput(command.kind) && player_.isInBackground()) {
        return lineError(command, "input cannot reach the game while it is in the background");
    }
    switch (command.kind) {
        case Kind::frames:
            player_.runFrames(command.frames);
            break;
        case Kind::tap:
            player_.tap(command.point);
            break;
        case Kind::tapNode:
            // The commands that can fail by themselves return their own result; the others break
            // out to the empty result at the end.
            return tapNode(command);
        case Kind::touchDown:
        case Kind::touchMove:
        case Kind::touchUp:
        case Kind::touchCancel:
            player_.touch({touchPhase(command.kind), command.touchId, command.point});
            break;
        case Kind::back:
            player_.back();
            break;
        case Kind::background:
            player_.enterBackground();
            break;
        case Kind::foreground:
            player_.enterForeground();
            break;
        case Kind::videoFinished:
            player_.videoFinished();
            break;
        case Kind::screenshot:
            return screenshot(command);
        case Kind::dump:
            return dump(command);
        case Kind::monkey:
            monkey(command);
            break;
        case Kind::pointer:
            // As a mouse move in the window: the next frame shows it.
            player_.inspector().setPointer(command.point);
            player_.runFrames(1);
            break;
        case Kind::reload:
            // A fault is the author's to read (logged, a message box); the script goes on.
            player_.reload();
            break;
        case Kind::quit:
            // Only sets the flag: the run loops see it before their next command, and the exit
            // status is still success.
            quit_ = true;
            break;
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::tapNode(const ScriptCommand& command) {
    const NodeResolverRegistry::Lookup lookup = NodeResolverRegistry::shared().find(command.text);
    // Two different failures: here no resolver took the name, while below one did but gave no
    // node, as TitleDriverSections::fieldNode does when no title is running.
    if (!lookup.resolverFound) {
        return lineError(command, "tap-node: nothing can look up the name '" + command.text + "'");
    }
    if (lookup.node == nullptr) {
        return lineError(command, "tap-node: there is no node '" + command.text + "'");
    }
    // The node only supplies a position; the tap itself takes the same path as a `tap` command
    // with coordinates.
    player_.tap(StageQuery::worldCentre(*lookup.node));
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::screenshot(const ScriptCommand& command) {
    // Asked first, so that an unsuitable renderer is not reported as a file that could not be
    // written.
    if (!player_.canWriteScreenshot()) {
        return lineError(command, "screenshot needs the sdl or gles2 renderer");
    }
    if (!player_.writeScreenshot(command.text)) {
        return lineError(command, "screenshot: could not write " + command.text);
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::dump(const ScriptCommand& command) {
    const nlohmann::json state = player_.dump();
    if (command.text.empty()) {
        // One line per dump, so that a stream of dumps reads as JSON lines.
        out_ << DumpRegistry::toText(state, -1) << std::endl;
        return std::nullopt;
    }
    if (!FileUtils::shared().writeFileAtomically(command.text, DumpRegistry::toText(state, 2) + "\n")) {
        return lineError(command, "dump: could not write " + command.text);
    }
    return std::nullopt;
}

void ScriptRunner::monkey(const ScriptCommand& command) {
    // The record is replaced only when play returns. If it throws, the earlier record stays and
    // execute reports the failure.
    monkeyRecord_ = Monkey(player_, command.seed).play(command.frames);
}

}  // namespace hx::desktop
