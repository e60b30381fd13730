#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hosts/desktop/FileWatch.h"

class HXLayer;

namespace hx::desktop {

// Why a reload did not happen: the file and line at fault (line 0 when no line applies).
struct ReloadFault {
    std::string file;
    int line = 0;
    std::string message;

    // "Scenes/hall.xml:12: Start-end tags mismatch" (without the line when it is 0).
    [[nodiscard]] std::string describe() const;
};

// Live reload of the running location: checks that its description and the string table of the
// current language read as whole XML documents, then reloads the string table and the map of
// locations and sends the location through the loader again, as goto_scene to itself does: it
// is rebuilt from its description (with its atlases loaded anew) and restores its saved state,
// while the variables, the inventory, the hint records and the journal stay as they are. A fault
// is reported (logged and shown in a message box) with its file and line, and the location on
// screen stays as it is.
class LiveReload {
public:
    static constexpr const char* kMessageBoxTitle = "Reload";

    // Rebuilds the running location; the fault when it could not.
    std::optional<ReloadFault> reload();
    // Once a frame: warns when a rebuilt location saves other sprites than before (their saved
    // switches are restored in order), and with `watching` (--watch) reloads when the running
    // location's description or the string table changed since the last frame. A new location
    // starts a new watch.
    void afterFrame(bool watching);
    // The dump's "reload" key: `reloads` (rebuilds started), `fault` (the last reload's, or null)
    // and `watching` (the files polled).
    [[nodiscard]] nlohmann::json dumpJson() const;

    // The data files a location's rebuild reads: its description and the string table.
    [[nodiscard]] static std::vector<std::string> filesOf(const std::string& location);

private:
    // The first fault of the files, or none.
    [[nodiscard]] static std::optional<ReloadFault> checkFiles(const std::string& location);
    [[nodiscard]] static std::optional<ReloadFault> checkDocument(const std::string& file);
    void report(const ReloadFault& fault);
    void poll(const HXLayer& layer);
    void compareSavedSprites(const HXLayer& rebuilt);
    [[nodiscard]] static std::vector<std::string> savedSpriteNames(const HXLayer& layer);

    FileWatch watch_;
    // A rebuild under way: the location leaves the stage, then comes back; what it saved before.
    enum class Rebuild { none, leaving, away };
    Rebuild rebuild_ = Rebuild::none;
    std::vector<std::string> savedBefore_;
    std::string watchedLocation_;
    int reloads_ = 0;
    std::optional<ReloadFault> lastFault_;
};

}  // namespace hx::desktop
