/*
 * Maps an item's name to the string key of its shown name, and turns lists of names into one saved
 * string and back. A key lookup tries the table of exact names, then the numbered families, and
 * falls back to the name itself. The functions share only constant tables, so they can be called
 * in any order.
 */
#include "game/hud/HXItemNames.h"

#include <map>
#include <sstream>

namespace {

// Items whose shown name has a key of its own.
const std::map<std::string, std::string>& exactKeys() {
    // Built on the first call and returned by reference, so the iterator from find() and the end()
    // it is compared with belong to the same map.
    static const std::map<std::string, std::string> keys = {
        {"botan_symbol", "tolstyk_symbol"},
        {"ideec_symbol", "tolstyk_symbol"},
        {"kerry_symbol", "tolstyk_symbol"},
        {"blondyn_symbol", "tolstyk_symbol"},
        {"tolstyk_symbol", "tolstyk_symbol"},
        {"eye", "eye_c"},
        {"gorgyle_eye", "gorgyle_eye_c"},
        {"lesnica", "ladder"},
        {"lupa", "probka"},
        {"packetick_pick", "packetick__pick"},
        {"pud", "pud_c"},
        {"stameska", "steel"},
        {"terrassa_kolzo1", "kolzo"},
        {"tube_green", "tube_green_pick"},
        {"zvetok_dveri2", "zvetok_dveri1"},
        {"palitra", "palitra_c"},
    };
    return keys;
}

// A family of numbered items ("vial1" ... "vial3") sharing one shown name.
struct NumberedFamily {
    const char* prefix;
    int last;
    const char* key;
};

// No prefix here begins another one, so an item matches at most one family and the order of the
// rows does not matter.
constexpr NumberedFamily kNumberedFamilies[] = {
    {"ph_", 13, "ph"},   {"romashka", 9, "romashka"},
    {"vial", 3, "vial"}, {"flower", HXItemNames::kFlowerCount, "zvetok1"},
    {"gir", 3, "gir"},
};

// Whether `item` is `prefix` followed by a decimal number from 1 to `last` (no leading zero).
bool isNumbered(const std::string& item, const std::string& prefix, int last) {
    if (item.size() <= prefix.size() || item.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string digits = item.substr(prefix.size());
    // Comparing text rather than parsing means "vial03", "vial4" and "vial1a" all fail without any
    // conversion error to handle.
    for (int n = 1; n <= last; ++n) {
        if (digits == std::to_string(n)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string HXItemNames::displayKey(const std::string& item) {
    const auto exact = exactKeys().find(item);
    if (exact != exactKeys().end()) {
        return exact->second;
    }
    // "flower12" gives "zvetok1", while "flower13" is past the family's last number and keeps its
    // own name.
    for (const NumberedFamily& family : kNumberedFamilies) {
        if (isNumbered(item, family.prefix, family.last)) {
            return family.key;
        }
    }
    return item;
}

std::vector<std::string> HXItemNames::flowerNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= kFlowerCount; ++n) {
        names.push_back(std::string(kFlowerGroup) + std::to_string(n));
    }
    return names;
}

bool HXItemNames::isFlower(const std::string& item) {
    return isNumbered(item, kFlowerGroup, kFlowerCount);
}

std::string HXItemNames::savedForm(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        // {"eye", "pud"} becomes "eye pud ". A name containing white space would be read back as
        // two items.
        text += name + " ";
    }
    return text;
}

std::vector<std::string> HXItemNames::parseSavedForm(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> names;
    // Order and repeated names are kept, and the trailing space adds no empty word.
    for (std::string word; words >> word;) {
        names.push_back(word);
    }
    return names;
}
