/*
 * Reads a player's save folder from outside and decides whether the two XML documents in it were
 * written whole, and by which run. A run number is first stamped into both files. After the player
 * has run, the raw bytes go to the two check functions, which return the first problem found as
 * text, or an empty string. Both checks start with the same parse and round-trip test, then look
 * at the stamp and at the content particular to each document. The folder object holds just a
 * path, so each call goes back to disk.
 */
#include "tests/reliability/SaveFolder.h"

#include <array>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace hx::reliability {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunVariable = "killsave_run";
// Order matters: commonStateProblem compares these one by one with the last elements of the
// document.
constexpr std::array<const char*, 7> kCommonStateKeys = {
    "current_profile_name", "music_volume", "sound_volume", "times_start_scene_visited", "rated", "show_rate",
    "hint_status"};

// Nothing means the file could not be opened; an existing file of no bytes gives an empty string,
// which parseProblem reports separately.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// As the game writes its documents: one tab per level, the library's default formatting.
std::string serialized(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "\t");
    return text.str();
}

void writeDocument(const fs::path& path, const pugi::xml_document& document) {
    // The temporary stream closes at the end of this statement, so the bytes are handed over
    // before the function returns.
    std::ofstream(path, std::ios::binary) << serialized(document);
}

// The parse problem of `bytes`, or of a document that the game would not write in this form
// (the game always writes what it parsed and saved again, so its files survive the round trip).
std::string parseProblem(pugi::xml_document& document, const std::string& bytes) {
    if (bytes.empty()) {
        return "the file is empty";
    }
    const pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        return std::string("it does not parse: ") + result.description() + " at byte " + std::to_string(result.offset);
    }
    // Catches what still parses: a file cut just after a complete element lacks the final newline
    // that saving adds, so the texts differ. On success `document` stays loaded for the caller's
    // further checks.
    if (serialized(document) != bytes) {
        return "it is not a document as the game writes it";
    }
    return {};
}

pugi::xml_node runVariable(const pugi::xml_document& profile) {
    return profile.find_child_by_attribute("variable", "name", kRunVariable);
}

// Top-level elements by what they stand for: variables and locations by their names, the others
// (the location to resume, the inventory, ...) by the element alone.
std::set<std::string> elementNames(const pugi::xml_document& document) {
    std::set<std::string> names;
    for (const pugi::xml_node element : document.children()) {
        const std::string kind = element.name();
        if (element.type() == pugi::node_element) {
            // A variable named "x" gives "variable x", while an inventory element gives
            // "inventory". Being a set, it folds repeated elements into one name.
            names.insert(kind == "variable" || kind == "scene" ? kind + " " + element.attribute("name").as_string()
                                                               : kind);
        }
    }
    return names;
}

}  // namespace

SavedDocuments SaveFolder::read() const {
    return {readFile(folder_ / kCommonState), readFile(folder_ / kProfile)};
}

void SaveFolder::stampRun(int run) const {
    pugi::xml_document common;
    common.load_file((folder_ / kCommonState).c_str());
    // Changed in place, because commonStateProblem depends on the key's position. The attribute
    // must already exist: pugixml ignores an assignment to a null one.
    common.child("times_start_scene_visited").attribute("value") = run;
    writeDocument(folder_ / kCommonState, common);

    pugi::xml_document profile;
    profile.load_file((folder_ / kProfile).c_str());
    // Removing the earlier stamp first keeps runVariable, which returns the first match, from
    // finding an old number. With no stamp yet, pugixml ignores the null node.
    profile.remove_child(runVariable(profile));
    pugi::xml_node variable = profile.append_child("variable");
    variable.append_attribute("name") = kRunVariable;
    variable.append_attribute("value") = run;
    writeDocument(folder_ / kProfile, profile);
}

void SaveFolder::plantStaleTemporaries() const {
    for (const char* name : {kCommonState, kProfile}) {
        // The fallback text is 27 bytes long, so its planted half is the 13 bytes "<?xml version".
        const std::string whole = readFile(folder_ / name).value_or("<?xml version=\"1.0\"?>\n<half");
        std::ofstream(folder_ / (std::string(name) + ".tmp"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
}

bool SaveFolder::hasTemporaries() const {
    return fs::exists(folder_ / (std::string(kCommonState) + ".tmp")) ||
           fs::exists(folder_ / (std::string(kProfile) + ".tmp"));
}

std::string SaveFolder::resumeLocation() const {
    pugi::xml_document profile;
    profile.load_file((folder_ / kProfile).c_str());
    // Lookups on a missing node or attribute give null handles in pugixml, so an unreadable
    // profile also ends as an empty string.
    return profile.child("current_scene").attribute("name").as_string();
}

std::string commonStateProblem(const std::string& bytes, int run) {
    pugi::xml_document document;
    if (std::string problem = parseProblem(document, bytes); !problem.empty()) {
        return problem;
    }
    // The seven keys close every save, in this order: a file cut after an element is caught here.
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node element : document.children()) {
        if (element.type() == pugi::node_element) {
            elements.push_back(element);
        }
    }
    if (elements.size() < kCommonStateKeys.size()) {
        return "it holds " + std::to_string(elements.size()) + " keys";
    }
    // The size check above keeps this subtraction from wrapping. With 9 elements `first` is 2, and
    // elements 2 to 8 are compared; whatever precedes them is not restricted.
    const std::size_t first = elements.size() - kCommonStateKeys.size();
    for (std::size_t i = 0; i < kCommonStateKeys.size(); ++i) {
        if (std::string(elements[first + i].name()) != kCommonStateKeys[i] || !elements[first + i].attribute("value")) {
            return std::string("the key ") + kCommonStateKeys[i] + " is missing or out of place";
        }
    }
    const int stamp = document.child("times_start_scene_visited").attribute("value").as_int();
    if (stamp != run) {
        return "it carries the stamp of run " + std::to_string(stamp);
    }
    return {};
}

std::string profileProblem(const std::string& bytes, int run, const std::string& before) {
    pugi::xml_document document;
    if (std::string problem = parseProblem(document, bytes); !problem.empty()) {
        return problem;
    }
    // A missing variable reads as 0, so an unstamped profile checked for run 3 is reported as
    // carrying the stamp of run 0.
    const int stamp = runVariable(document).attribute("value").as_int();
    if (stamp != run) {
        return "it carries the stamp of run " + std::to_string(stamp);
    }
    if (document.child("current_scene").attribute("name").as_string()[0] == '\0') {
        return "it names no location to resume";
    }
    for (const char* part : {"inventory", "hints", "journal"}) {
        if (!document.child(part)) {
            return std::string("it has no ") + part;
        }
    }
    pugi::xml_document earlier;
    earlier.load_buffer(before.data(), before.size());
    const std::set<std::string> now = elementNames(document);
    // Names are compared one way: new elements are accepted and changed values are not noticed. An
    // empty `before` yields no names, so nothing can count as lost.
    for (const std::string& name : elementNames(earlier)) {
        if (now.count(name) == 0) {
            return "it lost the element \"" + name + "\"";
        }
    }
    return {};
}

}  // namespace hx::reliability
