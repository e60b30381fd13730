#pragma once

#include <optional>
#include <string>

namespace hx::desktop {

// A failed bake leaves its report in the data folder it could not replace (tools/hxbake/FailureMark.h):
// the player then warns at start that it plays data older than the sources.
class StaleDataWarning {
public:
    // The warning for the data folder `dataDir`, or nothing when no failed bake marked it.
    [[nodiscard]] static std::optional<std::string> messageFor(const std::string& dataDir);
    // Logs that warning, if any.
    static void warnIfStale(const std::string& dataDir);
};

}  // namespace hx::desktop
