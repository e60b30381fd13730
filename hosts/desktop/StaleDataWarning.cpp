/*
 * Builds one warning from the mark file a failed bake leaves behind, and logs it. The file is
 * scanned once for the time and the errors, then the sentence is put together from whatever was
 * found.
 */
#include "hosts/desktop/StaleDataWarning.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"
#include "tools/hxbake/FailureMark.h"

namespace hx::desktop {

std::optional<std::string> StaleDataWarning::messageFor(const std::string& dataDir) {
    const std::filesystem::path mark = std::filesystem::path(dataDir) / bake::kFailureMarkFile;
    std::ifstream in(mark);
    // A mark that cannot be opened counts as no mark. One that opens but holds no known line still
    // gives a warning, without time or errors.
    if (!in) {
        return std::nullopt;
    }
    std::string when;
    std::vector<std::string> errors;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 tests only the start of the line. Lines with neither prefix are
        // skipped.
        if (line.rfind(bake::kFailureMarkHeading, 0) == 0) {
            when = line.substr(std::string(bake::kFailureMarkHeading).size());
        } else if (line.rfind(bake::kErrorLinePrefix, 0) == 0) {
            errors.push_back(line.substr(std::string(bake::kErrorLinePrefix).size()));
        }
    }
    std::string message = "hxplay: the data in ";
    message += dataDir;
    message += " is older than the sources: the bake";
    message += when.empty() ? "" : " at " + when;
    message += " failed and kept the last good data, which the game plays now.";
    if (!errors.empty()) {
        message += " Its first error: ";
        message += errors.front();
        // Three errors give the first one followed by " (and 2 more)".
        message += errors.size() > 1 ? " (and " + std::to_string(errors.size() - 1) + " more)" : "";
        message += ".";
    }
    message += " The whole report is in ";
    message += mark.string();
    return message;
}

void StaleDataWarning::warnIfStale(const std::string& dataDir) {
    if (const std::optional<std::string> message = messageFor(dataDir)) {
        // The message goes in as an argument, so a percent sign in a path or an error is not read
        // as a format.
        hx::logWarning("%s", message->c_str());
    }
}

}  // namespace hx::desktop
