/*
 * Loads a saved XML document and checks the same bytes a second time for damage. The read method
 * finishes pending writes, fills the caller's document with what parses, and then lets damageOf
 * judge the bytes. If that gives a reason, keepAside renames the file. The caller's document is
 * filled from memory before the rename, so it stays usable whatever the verdict.
 */
#include "game/state/HXSavedDocument.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SavedFileWriter.h"
#include "engine/base/Log.h"
#include "game/state/HXXmlValues.h"

std::string HXSavedDocument::damageOf(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        return "it is empty or cannot be read";
    }
    // Read as a fragment, text that the default reading skips between elements shows up.
    pugi::xml_document fragment;
    const pugi::xml_parse_result result =
        fragment.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_fragment);
    if (!result) {
        return std::string(result.description()) + " at offset " + std::to_string(result.offset);
    }
    // Only the top level is searched, since text inside an element is ordinary content. Line
    // breaks and tabs between elements make no nodes under the default options, so they do not
    // count as damage.
    for (const pugi::xml_node node : fragment.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            return "it holds text outside its elements";
        }
    }
    return HXXmlValues::nestsTooDeep(fragment) ? "it nests too deep" : "";
}

HXSavedDocument::Outcome HXSavedDocument::read(const std::string& path, pugi::xml_document& document) {
    // Saves still on their way to the disk are finished first, so the game never reads a file
    // older than it wrote, and none is written behind the move aside.
    hx::SavedFileWriter::shared().flush();
    hx::FileUtils& files = hx::FileUtils::shared();
    files.setPopupNotify(false);
    Outcome outcome;
    if (!files.isFileExist(path)) {
        // The caller's document may hold an earlier load, so it is cleared. The state keeps its
        // default, missing.
        document.reset();
        outcome.empty = true;
        outcome.description = "no such file";
        return outcome;
    }
    const std::vector<uint8_t> bytes = files.getDataFromFile(path);
    // A file that exists but has no bytes is both empty and, through damageOf, damaged; a missing
    // file is empty but not damaged.
    outcome.empty = bytes.empty();
    outcome.description = HXXmlValues::parse(document, bytes).description();
    const std::string damage = damageOf(bytes);
    outcome.state = damage.empty() ? State::whole : State::damaged;
    if (!damage.empty()) {
        keepAside(path, damage);
    }
    return outcome;
}

void HXSavedDocument::keepAside(const std::string& path, const std::string& damage) {
    const std::string aside = damagedPath(path);
    std::error_code error;
    // With an error_code the rename reports failure without throwing, so a failed move ends in a
    // log line and the caller still gets what was parsed.
    std::filesystem::rename(path, aside, error);
    if (error) {
        hx::logError("%s is damaged (%s) and could not be kept as %s: %s", path.c_str(), damage.c_str(), aside.c_str(),
                     error.message().c_str());
        return;
    }
    hx::logWarning("%s is damaged (%s); it is kept as %s, and play goes on with what could be read of it", path.c_str(),
                   damage.c_str(), aside.c_str());
}
