#pragma once

#include <string>
#include <vector>

// The naming rules of inventory items: the key of the localised name shown for a selected item,
// the "flower" group name, and the saved form of the inventory (each name followed by a space).
class HXItemNames {
public:
    // The name that counts as always collected and marks "no selection".
    static constexpr const char* kNone = "none";
    // The group name that stands for "flower1" to "flower12".
    static constexpr const char* kFlowerGroup = "flower";
    static constexpr int kFlowerCount = 12;

    // The string key of the name shown when `item` is selected: its own name unless the table
    // lists another.
    [[nodiscard]] static std::string displayKey(const std::string& item);
    // "flower1" ... "flower12", in that order.
    [[nodiscard]] static std::vector<std::string> flowerNames();
    // Whether `item` is one of the flower group's names.
    [[nodiscard]] static bool isFlower(const std::string& item);

    // The names in slot order, each followed by one space; "" for none.
    [[nodiscard]] static std::string savedForm(const std::vector<std::string>& names);
    // The words of a saved form, split at any white space.
    [[nodiscard]] static std::vector<std::string> parseSavedForm(const std::string& text);
};
