#include "hosts/desktop/PlayerMain.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "hosts/desktop/DesktopWindow.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/RecordedSession.h"
#include "hosts/desktop/RendererFactory.h"
#include "hosts/desktop/ScriptRunner.h"

namespace hx::desktop {

namespace {

// The script's text, read before anything starts; none when the file cannot be read.
std::optional<std::string> readScriptFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return text.str();
}

bool scriptFromStandardInput(const PlayerOptions& options) {
    return options.script == "-";
}

// Runs the script of the options on `player`: a file read whole first, or standard input line by line.
int runScript(Player& player, const PlayerOptions& options, const std::string& fileText, std::istream& in,
              std::ostream& out, std::ostream& err) {
    ScriptRunner runner(player, out, err);
    return scriptFromStandardInput(options) ? runner.runStream(in) : runner.runText(fileText);
}

}  // namespace

int PlayerMain::run(const std::vector<std::string>& args, const PlayerEnvironment& env, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    const OptionParseResult parsed = OptionParser::parse(args, env);
    if (parsed.outcome == OptionParseResult::Outcome::help) {
        out << OptionParser::usage();
        return kExitSuccess;
    }
    if (parsed.outcome == OptionParseResult::Outcome::error) {
        err << "hxplay: " << parsed.error << "\n"
            << "Try 'hxplay --help'." << std::endl;
        return kExitBadUsage;
    }
    const PlayerOptions& options = parsed.options;
    // Standard output is for what the user asked for (dumps); the log goes to standard error, at
    // the level asked for, and whole into the dump.
    Log::setEchoLevel(options.logLevel);
    std::string scriptText;
    if (!options.script.empty() && !scriptFromStandardInput(options)) {
        auto text = readScriptFile(options.script);
        if (!text) {
            err << "hxplay: cannot read the script " << options.script << std::endl;
            return kExitBadUsage;
        }
        scriptText = std::move(*text);
    }
    return options.headless ? runHeadless(options, scriptText, in, out, err)
                            : runWindowed(options, scriptText, in, out, err);
}

int PlayerMain::runHeadless(const PlayerOptions& options, const std::string& scriptText, std::istream& in,
                            std::ostream& out, std::ostream& err) {
    Player player(options, RendererFactory::create(options, nullptr));
    player.launch();
    // Without a script there is nothing more to do headless: launching was the run.
    return options.script.empty() ? kExitSuccess : runScript(player, options, scriptText, in, out, err);
}

int PlayerMain::runWindowed(const PlayerOptions& givenOptions, const std::string& scriptText, std::istream& in,
                            std::ostream& out, std::ostream& err) {
    std::string error;
    const auto window = DesktopWindow::open(givenOptions.size, error);
    if (!window) {
        err << "hxplay: cannot open a window (" << error << "); try --headless" << std::endl;
        return kExitFailure;
    }
    PlayerOptions options = givenOptions;
    RecordedSession recording;
    if (!options.record.empty()) {
        // A recorded session states its seed, so that its replay draws the same numbers.
        options.seed = options.seed.value_or(static_cast<int64_t>(std::time(nullptr)));
        if (!recording.start(options, error)) {
            err << "hxplay: " << error << std::endl;
            return kExitBadUsage;
        }
        window->recordInto(&recording);
    }
    Player player(options, RendererFactory::create(options, window->sdlWindow()));
    recording.attach(player);
    window->fitInspector(options.inspect);
    player.launch();
    if (options.script.empty()) {
        return window->runInteractive(player) ? kExitSuccess : kExitFailure;
    }
    // A script in the window plays its fixed frames at their real pace, so one can watch it.
    player.setAfterFrame([&window, &player] {
        window->pumpEvents(player, DesktopWindow::Input::closeOnly);
        window->pace(Player::kFrameSeconds);
    });
    return runScript(player, options, scriptText, in, out, err);
}

}  // namespace hx::desktop
