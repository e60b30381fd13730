#pragma once

#include <pugixml.hpp>
#include <string>

#include "engine/base/RefVector.h"
#include "game/state/HXHint.h"

// The hint records of the current game, in order of addition, and their "hints" element of the
// profile.
class HXHintRecords {
public:
    void add(const std::string& item, const std::string& closeup, const std::string& location, const std::string& tool,
             bool hogHint);
    // Removes the first equal record; when none matches, logs the records and changes nothing.
    void remove(const std::string& item, const std::string& closeup, const std::string& location,
                const std::string& tool, bool hogHint);

    // Replaces the profile's "hints" element by a new one at the end.
    void save(pugi::xml_node profile) const;
    // Adds the records of the profile's first "hints" element (the list is not emptied first).
    void load(pugi::xml_node profile);

    [[nodiscard]] const hx::RefVector<HXHint>& records() const { return records_; }
    void clear() { records_.clear(); }

private:
    hx::RefVector<HXHint> records_;
};
