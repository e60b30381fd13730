#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "hosts/desktop/OptionParser.h"

namespace hx::desktop {

// hxplay from its command line to its exit status: 0 when the script (or the window) ran to its
// end, 2 for a bad option or script line, 1 when no window could be opened or the game failed
// in the window.
class PlayerMain {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitBadUsage = 2;

    // `args` excludes the program name; `in` is the script for "--script -".
    static int run(const std::vector<std::string>& args, const PlayerEnvironment& env, std::istream& in,
                   std::ostream& out, std::ostream& err);

private:
    // `scriptText` is the script file's text (unused for standard input).
    static int runHeadless(const PlayerOptions& options, const std::string& scriptText, std::istream& in,
                           std::ostream& out, std::ostream& err);
    static int runWindowed(const PlayerOptions& options, const std::string& scriptText, std::istream& in,
                           std::ostream& out, std::ostream& err);
};

}  // namespace hx::desktop
