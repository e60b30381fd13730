/*
 * Picks the known name closest to an unknown one and words it as a hint to append to a message.
 * suggestionFor measures each candidate with editDistance and keeps the nearest within the limits.
 */
#include "tools/hxbake/NameSuggestion.h"

#include <algorithm>
#include <cstddef>

namespace hx::bake {
namespace {

constexpr std::size_t kMostEdits = 2;

// Letters to insert, delete or replace, or neighbours to swap, to turn one text into the other.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const std::size_t columns = b.size() + 1;
    // Cell (i, j) is the distance between the first i letters of a and the first j of b, so the
    // last cell is the answer.
    std::vector<std::size_t> d((a.size() + 1) * columns);
    const auto at = [columns, &d](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replace});
            // The last two letters are crossed: "kye" and "key" cost 1 here instead of 2
            // replacements.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(a.size(), b.size());
}

}  // namespace

std::string suggestionFor(const std::string& name, const std::vector<std::string>& known) {
    const std::string* best = nullptr;
    std::size_t bestDistance = kMostEdits + 1;
    for (const std::string& candidate : known) {
        const std::size_t distance = editDistance(name, candidate);
        // An exact match is no suggestion. Two edits need a name of at least five letters, one
        // edit at least three. On a tie the earlier candidate stays.
        if (distance > 0 && distance < bestDistance && 2 * distance < name.size()) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        return "";
    }
    std::string text = " (did you mean \"";
    text += *best;
    text += "\"?)";
    return text;
}

}  // namespace hx::bake
