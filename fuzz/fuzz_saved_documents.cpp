// Loads arbitrary bytes as "common_state.xml" and as a profile through the game manager's own
// loading code, reads everything the game reads from them, pages the journal, dumps the state
// and saves both documents again, in a temporary writable directory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "game/state/HXGameManager.h"

namespace {

const std::filesystem::path& workDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hx_fuzz_saved_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        hx::Log::setEcho(false);
        hx::FileUtils::shared().setWritablePath(pattern);
        hx::FileUtils::shared().setDataRoot(pattern);
        return std::filesystem::path(pattern);
    }();
    return directory;
}

void writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream(workDirectory() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Everything the scenes, the HUD and the hint system read from a loaded profile.
void readProfile(HXGameManager& manager) {
    std::vector<std::string> names;
    for (pugi::xml_node variable : manager.getProfile().children("variable")) {
        names.emplace_back(variable.attribute("name").as_string());
    }
    for (const std::string& name : names) {
        (void)manager.getVariable(name);
        (void)manager.checkVariable(name, "0");
        manager.setVariable(name, std::to_string(manager.getVariable(name) + 1));
    }
    for (pugi::xml_node scene : manager.getProfile().children("scene")) {
        (void)manager.XMLNodeByName(scene.attribute("name").as_string());
    }
    if (pugi::xml_node scene = manager.getProfile().child("scene")) {
        manager.saveXMLNode(scene);
    }
    (void)manager.loadCurrentSceneName();
    manager.saveInventory(manager.loadInventory());
    for (int step = 0; step < 3 * HXJournal::kSlots && manager.getNextPage() != 0; ++step) {
    }
    for (int step = 0; step < 3 * HXJournal::kSlots && manager.getPrevPage() != 0; ++step) {
    }
    (void)manager.getCurrentPage();
    manager.addPage(manager.getCurrentPage() + 1);
    if (!manager.getHintRecords().empty()) {
        const HXHint* hint = manager.getHintRecords()[0];
        manager.removeHint(hint->item, hint->closeup, hint->location, hint->tool, hint->hogHint);
    }
    (void)manager.dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::create_directories(workDirectory());
    writeInput("common_state.xml", data, size);
    writeInput("fuzz_profile.xml", data, size);

    HXGameManager::resetShared();
    HXGameManager& manager = *HXGameManager::sharedGameManager();
    manager.loadCommonState();
    manager.saveCommonState();
    manager.currentProfileName = "fuzz";
    manager.loadCurrentProfile();
    readProfile(manager);
    manager.saveCurrentProfile();
    // What was saved loads again.
    manager.loadCommonState();
    manager.currentProfileName = "fuzz";
    manager.loadCurrentProfile();
    readProfile(manager);

    HXGameManager::resetShared();
    hx::AutoreleasePool::shared().drain();
    // Nothing stays behind when the fuzzer ends, however it ends.
    std::filesystem::remove_all(workDirectory());
    return 0;
}
