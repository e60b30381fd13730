/*
 * Turns the command line into PlayerOptions in layers: defaults derived from a PlayerEnvironment
 * come first, then each argument is applied on top through a table of option specs. parse() looks
 * the name up, finds the value and lets the spec's function check and store it; that function
 * returns an empty string or a complaint, and the first complaint ends the parsing. Only
 * fromProcess() reads the real environment, so everything else depends just on the values it is
 * handed. The rule that involves several options is checked after the last argument.
 */
#include "hosts/desktop/OptionParser.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "hosts/desktop/TextNumbers.h"

#ifndef HX_DEFAULT_DATA_DIR
// Used when the build defines no folder; being relative, it is then looked up from the working
// directory.
#define HX_DEFAULT_DATA_DIR "data"
#endif

namespace hx::desktop {

namespace {

// Applies a value to the options; returns what is wrong with it, or "".
using ApplyValue = std::function<std::string(PlayerOptions&, const std::string&)>;

// One row of the option table. The name is a view, so it must refer to text that outlives the
// table, as the string literals do. For an option with takesValue false, apply is called with an
// empty string.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    ApplyValue apply;
};

std::string environmentValue(const char* name) {
    // getenv() returns null for an unset variable, and a std::string must not be built from null.
    // Unset and empty therefore look the same to the callers, which treat both as not given.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isTwoLowerCaseLetters(std::string_view code) {
    // The size is tested first so that both indexes are in range. Comparing against 'a' and 'z'
    // keeps the answer independent of the C locale.
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

// Stores the value only if it has text. An empty one can arrive from "--data=" or from a quoted
// empty argument; the field then keeps what it had and the message goes back to parse().
std::string applyNonEmpty(std::string& field, const std::string& value, std::string_view what) {
    if (value.empty()) {
        return std::string(what) + " must not be empty";
    }
    field = value;
    return "";
}

// An option without a value: it turns its switch on.
template <bool PlayerOptions::*flag>
std::string applyFlag(PlayerOptions& options, const std::string& /*value*/) {
    // The member is chosen at compile time, so each use of the template is a plain function that
    // fits ApplyValue.
    options.*flag = true;
    return "";
}

// Names must match exactly, so "Info" gives no level. A level added here must also be added to the
// error message of --log-level and to usage(), which list the names by hand.
std::optional<LogLevel> logLevelNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, LogLevel>, 4> kLevels{{{"none", LogLevel::none},
                                                                            {"error", LogLevel::error},
                                                                            {"warning", LogLevel::warning},
                                                                            {"info", LogLevel::info}}};
    for (const auto& [levelName, level] : kLevels) {
        if (name == levelName) {
            return level;
        }
    }
    return std::nullopt;
}

// Built on the first call and kept for the life of the process, so the pointers findOption()
// returns stay valid. The array size must equal the number of rows: with a row too few, a blank
// spec would be left whose empty name matches an empty argument and whose empty apply throws when
// called.
const std::array<OptionSpec, 15>& optionTable() {
    static const std::array<OptionSpec, 15> table{{
        {"--data", true,
         [](PlayerOptions& o, const std::string& v) { return applyNonEmpty(o.dataDir, v, "the data folder"); }},
        {"--save-dir", true,
         [](PlayerOptions& o, const std::string& v) { return applyNonEmpty(o.saveDir, v, "the save folder"); }},
        {"--size", true,
         [](PlayerOptions& o, const std::string& v) -> std::string {
             // This lambda, like the others with two kinds of return, spells out std::string
             // because the message is a string and "" is a character array, from which no common
             // type is deduced.
             const auto size = TextNumbers::parseSize(v);
             if (!size) {
                 return "the size must be WxH in whole points, each from 1 to " +
                        std::to_string(TextNumbers::kMaxSide) + " (got '" + v + "')";
             }
             o.size = *size;
             return "";
         }},
        {"--lang", true,
         [](PlayerOptions& o, const std::string& v) -> std::string {
             if (!isTwoLowerCaseLetters(v)) {
                 return "the language must be two lower-case letters such as de or ja (got '" + v + "')";
             }
             o.language = v;
             return "";
         }},
        {"--seed", true,
         [](PlayerOptions& o, const std::string& v) -> std::string {
             const auto seed = TextNumbers::parseInteger(v);
             if (!seed) {
                 return "the seed must be a whole number (got '" + v + "')";
             }
             o.seed = *seed;
             return "";
         }},
        {"--epoch", true,
         [](PlayerOptions& o, const std::string& v) -> std::string {
             const auto epoch = TextNumbers::parseInteger(v);
             // The null test comes first, since an empty optional must not be dereferenced. 0 is
             // accepted, -1 is not.
             if (!epoch || *epoch < 0) {
                 return "the epoch must be a whole number of seconds, 0 or more (got '" + v + "')";
             }
             o.epoch = *epoch;
             return "";
         }},
        {"--headless", false, applyFlag<&PlayerOptions::headless>},
        {"--script", true,
         [](PlayerOptions& o, const std::string& v) { return applyNonEmpty(o.script, v, "the script file"); }},
        {"--mute", false, applyFlag<&PlayerOptions::mute>},
        {"--renderer", true,
         [](PlayerOptions& o, const std::string& v) -> std::string {
             if (v == "null") {
                 o.renderer = RendererKind::null;
             } else if (v == "sdl") {
                 o.renderer = RendererKind::sdl;
             } else if (v == "gles2") {
                 o.renderer = RendererKind::gles2;
             } else {
                 return "the renderer must be null, sdl or gles2 (got '" + v + "')";
             }
             return "";
         }},
        {"--start", true,
         [](PlayerOptions& o, const std::string& v) { return applyNonEmpty(o.startLocation, v, "the location"); }},
        {"--log-level", true,
         [](PlayerOptions& o, const std::string& v) -> std::string {
             const auto level = logLevelNamed(v);
             if (!level) {
                 return "the log level must be none, error, warning or info (got '" + v + "')";
             }
             o.logLevel = *level;
             return "";
         }},
        {"--inspect", false, applyFlag<&PlayerOptions::inspect>},
        {"--watch", false, applyFlag<&PlayerOptions::watch>},
        {"--record", true,
         [](PlayerOptions& o, const std::string& v) { return applyNonEmpty(o.record, v, "the recording file"); }},
    }};
    return table;
}

const OptionSpec* findOption(std::string_view name) {
    for (const auto& spec : optionTable()) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// Starts from a fresh result, so options applied before the error do not leak out with it.
OptionParseResult failure(std::string message) {
    OptionParseResult result;
    result.outcome = OptionParseResult::Outcome::error;
    result.error = std::move(message);
    return result;
}

// Each of these three can still be replaced by --data, --save-dir or --lang; the other fields keep
// the initial values PlayerOptions gives them.
PlayerOptions defaultOptions(const PlayerEnvironment& env) {
    PlayerOptions options;
    options.dataDir = env.defaultDataDir;
    options.saveDir = OptionParser::defaultSaveDir(env);
    options.language = OptionParser::defaultLanguage(env);
    return options;
}

}  // namespace

PlayerEnvironment PlayerEnvironment::fromProcess() {
    PlayerEnvironment env;
    env.home = environmentValue("HOME");
    if (env.home.empty()) {
        // HOME may be missing, for example under a service manager, so the user database is asked
        // next. getpwuid() returns storage that later calls may overwrite, hence the copy into
        // env.home at once. If that fails too, home stays empty and defaultSaveDir() copes with
        // it.
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
            env.home = user->pw_dir;
        }
    }
    env.xdgDataHome = environmentValue("XDG_DATA_HOME");
    env.lcAll = environmentValue("LC_ALL");
    env.lcMessages = environmentValue("LC_MESSAGES");
    env.lang = environmentValue("LANG");
    env.defaultDataDir = HX_DEFAULT_DATA_DIR;
    return env;
}

// Walks the arguments from left to right, which is why a repeated option keeps its last value and
// why an error before --help wins over it.
OptionParseResult OptionParser::parse(const std::vector<std::string>& args, const PlayerEnvironment& env) {
    OptionParseResult result;
    result.options = defaultOptions(env);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Checked before the table, so --help needs no row there and whatever follows it is not
        // looked at.
        if (arg == "--help" || arg == "-h") {
            result.outcome = OptionParseResult::Outcome::help;
            return result;
        }
        const auto equals = arg.find('=');
        // Without '=' the position is npos and substr() takes the whole argument. Only the first
        // '=' splits, so "--data=a=b" sets the folder to "a=b".
        const std::string name = arg.substr(0, equals);
        const OptionSpec* spec = findOption(name);
        if (spec == nullptr) {
            // An argument that begins with a dash is reported by its name alone, any other in
            // full.
            return failure(arg.starts_with("-") ? "unknown option '" + name + "'"
                                                : "unexpected argument '" + arg + "'");
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!spec->takesValue) {
                return failure("option " + name + " takes no value");
            }
            value = arg.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= args.size()) {
                return failure("option " + name + " needs a value");
            }
            // The next argument is taken whatever it looks like, which lets "--script -" name
            // standard input. The increment keeps the loop from reading it again as an option.
            value = args[++i];
        }
        if (std::string problem = spec->apply(result.options, value); !problem.empty()) {
            // The functions in the table do not know their option's name, so it is put in front
            // here: "--data: the data folder must not be empty".
            return failure(name + ": " + std::move(problem));
        }
    }
    // This has to wait until the loop is done, as the options may come in either order: "--record
    // a --script b" and "--script b --record a" must both fail.
    if (!result.options.record.empty() && (result.options.headless || !result.options.script.empty())) {
        return failure(
            "--record records what a person plays in the window; it cannot be used with --headless or "
            "--script");
    }
    return result;
}

std::string OptionParser::usage() {
    // Written by hand rather than built from optionTable(), so a new option or a changed default
    // needs an edit here too.
    return "usage: hxplay [--data DIR] [--save-dir DIR] [--size WxH] [--lang CODE] [--seed N] [--epoch SECONDS]\n"
           "              [--headless] [--script FILE|-] [--mute] [--renderer null|sdl|gles2]\n"
           "              [--start LOCATION] [--log-level none|error|warning|info]\n"
           "              [--inspect] [--watch] [--record FILE]\n"
           "\n"
           "  --data DIR         the game's data root (default: the demo data built with the project)\n"
           "  --save-dir DIR     where the common state and the profiles are written\n"
           "                     (default: $XDG_DATA_HOME/hxgame/ or ~/.local/share/hxgame/)\n"
           "  --size WxH         the window size in points (default 1280x800)\n"
           "  --lang CODE        the device language, two lower-case letters (default: from the locale)\n"
           "  --seed N           seed of the random generator (default: the clock)\n"
           "  --epoch SECONDS    the game's clock at the first frame when headless (default 1000000)\n"
           "  --headless         no window, no audio device, 1/60 s of virtual time per frame\n"
           "  --script FILE      run driver commands from FILE ('-': standard input), then exit\n"
           "  --mute             record sound requests instead of playing them\n"
           "  --renderer KIND    null (draws nothing), sdl (default; off-screen when headless) or gles2\n"
           "                     (OpenGL ES 2.0 through EGL, headless only)\n"
           "  --start LOCATION   launch into LOCATION instead of the title scene\n"
           "  --log-level LEVEL  the game's log lines printed on standard error: none, error, warning\n"
           "                     (default: errors and warnings) or info (every line); the dump's log\n"
           "                     key holds every line whatever the level\n"
           "  --inspect          start with the inspector on (hit boxes, the tap at the pointer, the state\n"
           "                     beside the picture); headless, the frames and screenshots are wider\n"
           "  --watch            rebuild the location when its description or the strings change\n"
           "  --record FILE      write what is played in the window as a driver script (with its seed and size)\n"
           "  --help             this text\n"
           "\n"
           "In the window the mouse is one finger; a right-button drag or Ctrl + wheel pinches about the\n"
           "window centre; Escape or Backspace is the back key; F2 turns the inspector on and off, F5\n"
           "rebuilds the location from its description. See docs/driver.md for the script commands and\n"
           "docs/authoring.md for the authoring tools.\n";
}

std::string OptionParser::languageOfLocale(const std::string& locale) {
    const std::string_view code = std::string_view(locale).substr(0, 2);
    // The character after the code must end it, so "deu" is not read as "de". "C" is too short,
    // and "POSIX" fails the lower-case test, so both give "".
    const bool endsThere =
        locale.size() == 2 ||
        (locale.size() > 2 && (locale[2] == '_' || locale[2] == '.' || locale[2] == '@' || locale[2] == '-'));
    return isTwoLowerCaseLetters(code) && endsThere ? std::string(code) : "";
}

std::string OptionParser::defaultSaveDir(const PlayerEnvironment& env) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (env.xdgDataHome.starts_with('/')) {
        // "/srv/d" becomes "/srv/d/hxgame/". All three results end in a slash.
        return env.xdgDataHome + "/hxgame/";
    }
    if (!env.home.empty()) {
        return env.home + "/.local/share/hxgame/";
    }
    // With neither variable nor home known, the saves go below the working directory.
    return "hxgame/";
}

std::string OptionParser::defaultLanguage(const PlayerEnvironment& env) {
    // The first locale variable that is set decides, as in the C library.
    for (const std::string* locale : {&env.lcAll, &env.lcMessages, &env.lang}) {
        if (!locale->empty()) {
            const std::string code = languageOfLocale(*locale);
            // A set variable that names no language still ends the search: LC_ALL=C with
            // LANG=de_DE gives "en", not "de".
            return code.empty() ? "en" : code;
        }
    }
    return "en";
}

}  // namespace hx::desktop
