#pragma once

#include <string>
#include <vector>

#include "hosts/desktop/PlayerOptions.h"

namespace hx::desktop {

// What the defaults are derived from: the environment variables the player reads.
struct PlayerEnvironment {
    std::string home;
    std::string xdgDataHome;
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
    std::string defaultDataDir;

    // The process's own environment and the data folder built with the project.
    static PlayerEnvironment fromProcess();
};

// The outcome of reading the command line: options to run with, a request for the usage text,
// or a message saying what was wrong.
struct OptionParseResult {
    enum class Outcome { run, help, error };
    Outcome outcome = Outcome::run;
    PlayerOptions options;
    std::string error;
};

// Reads hxplay's command line. Options take their value as the next argument or after '='
// ("--size 800x600", "--size=800x600"); a repeated option keeps its last value.
class OptionParser {
public:
    // `args` excludes the program name.
    [[nodiscard]] static OptionParseResult parse(const std::vector<std::string>& args, const PlayerEnvironment& env);
    [[nodiscard]] static std::string usage();

    // The two-letter language of a locale value ("de_DE.UTF-8" -> "de"); "" when it names none.
    [[nodiscard]] static std::string languageOfLocale(const std::string& locale);
    [[nodiscard]] static std::string defaultSaveDir(const PlayerEnvironment& env);
    [[nodiscard]] static std::string defaultLanguage(const PlayerEnvironment& env);
};

}  // namespace hx::desktop
