#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace hx::desktop {

// The sections of the driver's dump: each key of the JSON object comes from one function, so a
// subsystem adds its key by registering a section instead of changing the driver.
class DumpRegistry {
public:
    using Section = std::function<nlohmann::json()>;

    static DumpRegistry& shared();
    // No sections (tests).
    static void resetShared();

    // Sets the section `name`, replacing one registered before.
    void add(const std::string& name, Section section);
    // Sets the section only when `name` has none yet (how the player offers its fallbacks);
    // true when it was set.
    bool addDefault(const std::string& name, Section section);
    void remove(const std::string& name);
    [[nodiscard]] bool has(const std::string& name) const;

    // Every section, by key. A section that throws is logged and shows {"error": message}; one
    // that returns a discarded value is left out (the renderer section without a renderer).
    [[nodiscard]] nlohmann::json dump() const;

    // `json` as text; invalid UTF-8 in strings is replaced rather than thrown on.
    [[nodiscard]] static std::string toText(const nlohmann::json& json, int indent);

private:
    std::map<std::string, Section> sections_;
};

}  // namespace hx::desktop
