#pragma once

#include <string>

#include "engine/base/Ref.h"

// One hint record: where the next useful action lies (a sprite, in a close-up or the main view
// of a location) and which inventory item it needs.
class HXHint : public hx::Ref {
public:
    // An autoreleased record.
    static HXHint* create(const std::string& item, const std::string& closeup, const std::string& location,
                          const std::string& tool, bool hogHint);

    HXHint(std::string item, std::string closeup, std::string location, std::string tool, bool hogHint);

    [[nodiscard]] bool equals(const std::string& otherItem, const std::string& otherCloseup,
                              const std::string& otherLocation, const std::string& otherTool, bool otherHogHint) const;
    // The four strings joined by single spaces, as the log shows a record.
    [[nodiscard]] std::string describe() const;

    std::string item;
    std::string closeup;  // "none": in the location's main view
    std::string location;
    std::string tool;      // "none": no item needed
    bool hogHint = false;  // counts whatever the player holds
};
