/*
 * Holds a map from section names to functions and runs them when a dump is asked for, so a
 * registered section costs nothing until then and reports the state of that moment. Registration
 * decides who owns a name: add() always takes it, while addDefault() yields to an earlier owner.
 */
#include "hosts/desktop/DumpRegistry.h"

#include <exception>

#include "engine/base/Log.h"

namespace hx::desktop {

DumpRegistry& DumpRegistry::shared() {
    static DumpRegistry registry;
    return registry;
}

void DumpRegistry::resetShared() {
    shared().sections_.clear();
}

void DumpRegistry::add(const std::string& name, Section section) {
    sections_[name] = std::move(section);
}

bool DumpRegistry::addDefault(const std::string& name, Section section) {
    if (sections_.contains(name)) {
        return false;
    }
    sections_.emplace(name, std::move(section));
    return true;
}

void DumpRegistry::remove(const std::string& name) {
    sections_.erase(name);
}

bool DumpRegistry::has(const std::string& name) const {
    return sections_.contains(name);
}

nlohmann::json DumpRegistry::dump() const {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& [name, section] : sections_) {
        try {
            nlohmann::json value = section();
            // A JSON null is not a discarded value, so a section returning null still shows its
            // key.
            if (!value.is_discarded()) {
                result[name] = std::move(value);
            }
        } catch (const std::exception& e) {
            hx::logWarning("dump: section %s failed: %s", name.c_str(), e.what());
            // The loop goes on after a failure, so one broken section does not cost the others
            // their output.
            result[name] = {{"error", e.what()}};
        }
    }
    return result;
}

std::string DumpRegistry::toText(const nlohmann::json& json, int indent) {
    return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hx::desktop
