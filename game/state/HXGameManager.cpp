/*
 * Keeps the game's lasting state in two XML documents: one common to the whole game and one for
 * the current profile. loadCommonState reads the common one first, since it names the profile to
 * load, and then loads the profile and the strings. Variables, scenes, the current scene name and
 * the inventory text live directly in the profile document, while hints and the journal are
 * separate objects copied into it by saveCurrentProfile. Changes stay in memory until one of the
 * two save functions hands the document to the file writer.
 */
#include "game/state/HXGameManager.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SavedFileWriter.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/runtime/Scheduler.h"
#include "game/app/HXGlobals.h"
#include "game/state/HXLocationName.h"
#include "game/state/HXSavedDocument.h"
#include "game/state/HXXmlValues.h"

namespace {

constexpr const char* kCommonStateFile = "common_state.xml";
constexpr const char* kProfileSuffix = "_profile.xml";

// Returns the pointer by reference so that sharedGameManager and resetShared change the same
// static variable.
HXGameManager*& sharedInstance() {
    static HXGameManager* instance = nullptr;
    return instance;
}

// Full path of a saved file in the writable directory.
std::string savedFilePath(const std::string& fileName) {
    const std::string path = hx::FileUtils::shared().getWritablePath() + fileName;
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, and the path as first built
    // is used then.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

// Only the text is made here; the syncs that make the file durable cost the frame nothing.
void writeSavedFile(const std::string& path, const pugi::xml_document& document) {
    hx::SavedFileWriter::shared().write(path, HXXmlValues::serialize(document));
}

}  // namespace

HXGameManager* HXGameManager::sharedGameManager() {
    HXGameManager*& instance = sharedInstance();
    if (instance == nullptr) {
        // The pointer is set before init runs, so code reached from init that asks for the shared
        // manager gets this instance and does not create a second one.
        instance = new HXGameManager();
        instance->init();
    }
    return instance;
}

void HXGameManager::resetShared() {
    HXGameManager*& instance = sharedInstance();
    if (instance != nullptr) {
        // Gives up the reference held here and clears the pointer, so the next sharedGameManager
        // call builds a fresh manager.
        instance->release();
        instance = nullptr;
    }
}

bool HXGameManager::init() {
    hintRecords_.clear();
    // Registers this object for the scheduler's updates; without them the fades of audio_ would
    // not advance.
    hx::Scheduler::shared().scheduleUpdate(this, 1, false);
    profileClearPending = false;
    return true;
}

void HXGameManager::update(float dt) {
    audio_.update(dt);
}

// --- saved documents ---

std::string HXGameManager::commonStatePath() {
    return savedFilePath(kCommonStateFile);
}

std::string HXGameManager::profilePath() const {
    // The name comes from a saved file: a path separator in it must not lead out of the folder.
    std::string fileName = currentProfileName + kProfileSuffix;
    // Done on the bare file name, before savedFilePath puts the directory in front, so the
    // directory's own separators survive. "a/b" becomes "a_b_profile.xml", the same file that a
    // profile called "a_b" uses.
    std::replace(fileName.begin(), fileName.end(), '/', '_');
    return savedFilePath(fileName);
}

void HXGameManager::loadCommonState() {
    hx::log("Loading common state");
    const std::string path = commonStatePath();
    const HXSavedDocument::Outcome read = HXSavedDocument::read(path, commonState_);
    // With nothing read, the defaults go into the members only; commonState_ receives its elements
    // at the next saveCommonState.
    if (read.empty) {
        setInitialCommonState();
        hx::log("No common state found, creating one");
    } else {
        hx::log("%s: %s", path.c_str(), read.description.c_str());
        readCommonStateKeys();
    }
    // Must follow the branch above, because profilePath is built from currentProfileName, which
    // either side of it has just set.
    loadCurrentProfile();
    initStringRoot();
}

void HXGameManager::readCommonStateKeys() {
    // pugixml returns null handles for a missing element or attribute, and their as_ calls yield
    // "", 0 or false. A key absent from an existing file therefore gets those values, not the ones
    // of setInitialCommonState.
    auto value = [this](const char* key) { return commonState_.child(key).attribute("value"); };
    currentProfileName = value("current_profile_name").as_string();
    setMusicVolume(value("music_volume").as_float());
    setSoundVolume(value("sound_volume").as_float());
    timesStartSceneVisited = value("times_start_scene_visited").as_int();
    rated = value("rated").as_bool();
    showRate = value("show_rate").as_bool();
    hintStatus = value("hint_status").as_float();
}

void HXGameManager::saveCommonState() {
    // Each call replaces one element of the loaded document, so elements with other names are
    // written back as they were read.
    saveXMLValueForKey(commonState_, "current_profile_name", currentProfileName);
    saveXMLValueForKey(commonState_, "music_volume", getMusicVolume());
    saveXMLValueForKey(commonState_, "sound_volume", getSoundVolume());
    saveXMLValueForKey(commonState_, "times_start_scene_visited", timesStartSceneVisited);
    saveXMLValueForKey(commonState_, "rated", rated);
    saveXMLValueForKey(commonState_, "show_rate", showRate);
    saveXMLValueForKey(commonState_, "hint_status", hintStatus);
    writeSavedFile(commonStatePath(), commonState_);
}

void HXGameManager::loadCurrentProfile() {
    const std::string path = profilePath();
    const HXSavedDocument::Outcome read = HXSavedDocument::read(path, profile_);
    // Resets the journal before loadJournal, so that it starts from its initial state and not from
    // that of the profile used before.
    setInitialProfileState();
    loadHints();
    loadJournal();
    hx::log("Loading current state");
    hx::log("%s: %s", path.c_str(), read.description.c_str());
}

void HXGameManager::saveCurrentProfile() {
    // Lets the registered owner bring the inventory up to date before the document is written. The
    // test is needed because calling an empty std::function throws.
    if (inventorySaver_) {
        inventorySaver_();
    }
    // Hints and journal must be copied into profile_ before the write below, which sees nothing
    // but the document.
    saveHints();
    saveJournal();
    writeSavedFile(profilePath(), profile_);
}

void HXGameManager::setInitialCommonState() {
    currentProfileName = "current";
    // Only stored: the audio engine is not told here, unlike with HXAudioFront's volume setters.
    audio_.storeVolumes(0.75f, 0.75f);
    showRate = false;
    hintStatus = 100;
}

void HXGameManager::setInitialProfileState() {
    journal_.reset();
}

void HXGameManager::clearProfile() {
    setInitialProfileState();
    // Asks for the first child anew each time, since a removed node's handle must not be used to
    // step on; a null handle ends the loop. The file on disk is untouched until the profile is
    // next saved.
    while (pugi::xml_node first = profile_.first_child()) {
        profile_.remove_child(first);
    }
}

void HXGameManager::saveXMLValueForKey(pugi::xml_node node, const std::string& key, const std::string& value) {
    // Removing first keeps one element per key; when there is none, remove_child does nothing. The
    // new element goes to the end, so the order of keys follows the order of saving. Key "rated"
    // gives an element rated with the text in its value attribute.
    node.remove_child(key.c_str());
    node.append_child(key.c_str()).append_attribute("value").set_value(value.c_str());
}

// Needed for string literals: without this overload a const char* would convert to bool, a
// standard conversion that C++ prefers over building a std::string, and the wrong text would be
// stored.
void HXGameManager::saveXMLValueForKey(pugi::xml_node node, const std::string& key, const char* value) {
    saveXMLValueForKey(node, key, std::string(value));
}

void HXGameManager::saveXMLValueForKey(pugi::xml_node node, const std::string& key, float value) {
    saveXMLValueForKey(node, key, HXXmlValues::formatFloat(value));
}

void HXGameManager::saveXMLValueForKey(pugi::xml_node node, const std::string& key, int value) {
    saveXMLValueForKey(node, key, HXXmlValues::formatInt(value));
}

void HXGameManager::saveXMLValueForKey(pugi::xml_node node, const std::string& key, bool value) {
    saveXMLValueForKey(node, key, HXXmlValues::formatBool(value));
}

void HXGameManager::saveXMLNode(pugi::xml_node node) {
    // Looked up before the copy is added; afterwards, a scene saved for the first time would find
    // its own copy and remove it.
    const pugi::xml_node previous =
        profile_.find_child_by_attribute("scene", "name", node.attribute("name").as_string());
    // Copy before removing: `node` may be the very element being replaced.
    if (!profile_.append_copy(node)) {
        return;
    }
    if (previous) {
        profile_.remove_child(previous);
    }
}

// Gives a null node when no scene of that name was saved; callers can test it like a bool.
pugi::xml_node HXGameManager::XMLNodeByName(const std::string& name) const {
    return profile_.find_child_by_attribute("scene", "name", name.c_str());
}

// --- variables ---

pugi::xml_node HXGameManager::variableElement(const std::string& name) const {
    return profile_.find_child_by_attribute("variable", "name", name.c_str());
}

void HXGameManager::setVariable(const std::string& name, const std::string& value) {
    // Removing the null node of an unknown variable does nothing, so setting works the same for
    // new and existing names and leaves no second element behind.
    profile_.remove_child(variableElement(name));
    pugi::xml_node variable = profile_.append_child("variable");
    variable.append_attribute("name").set_value(name.c_str());
    variable.append_attribute("value").set_value(value.c_str());
}

int32_t HXGameManager::getVariable(const std::string& name) const {
    return HXXmlValues::leadingDecimal(variableElement(name).attribute("value").as_string());
}

bool HXGameManager::checkVariable(const std::string& name, const std::string& value) const {
    const std::string stored = variableElement(name).attribute("value").as_string();
    // An unset variable, or one stored with empty text, counts as both "false" and "0". Otherwise
    // the texts must be identical: a stored "0" does not match "false".
    if (stored.empty()) {
        return value == "false" || value == "0";
    }
    return stored == value;
}

void HXGameManager::saveCurrentSceneName(const std::string& name) {
    // Removed and appended again so that loadCurrentSceneName, which reads the first such element,
    // finds the new name.
    profile_.remove_child("current_scene");
    profile_.append_child("current_scene").append_attribute("name").set_value(name.c_str());
}

std::string HXGameManager::loadCurrentSceneName() const {
    const std::string name = profile_.child("current_scene").attribute("name").as_string();
    // A profile without a stored scene, such as a new or cleared one, starts at the first
    // location.
    return name.empty() ? HXLocationName::kFirstLocation : name;
}

void HXGameManager::saveInventory(const std::string& text) {
    pugi::xml_node inventory = profile_.child("inventory");
    // The element is created once and then reused; only its text changes on later saves.
    if (!inventory) {
        inventory = profile_.append_child("inventory");
    }
    HXXmlValues::replaceText(inventory, text);
}

std::string HXGameManager::loadInventory() const {
    return profile_.child("inventory").text().get();
}

void HXGameManager::setInventorySaver(const void* owner, std::function<void()> saver) {
    // The owner is kept merely as an identity for clearInventorySaver and is not dereferenced. A
    // second registration replaces the first.
    inventoryOwner_ = owner;
    inventorySaver_ = std::move(saver);
}

void HXGameManager::clearInventorySaver(const void* owner) {
    // An owner that leaves after another has registered must not take the newer saver with it, so
    // only the current owner's call has an effect.
    if (owner == inventoryOwner_) {
        inventoryOwner_ = nullptr;
        inventorySaver_ = nullptr;
    }
}

// --- hint records and journal ---

void HXGameManager::addHint(const std::string& item, const std::string& closeup, const std::string& location,
                            const std::string& tool, bool hogHint) {
    hintRecords_.add(item, closeup, location, tool, hogHint);
}

void HXGameManager::removeHint(const std::string& item, const std::string& closeup, const std::string& location,
                               const std::string& tool, bool hogHint) {
    hintRecords_.remove(item, closeup, location, tool, hogHint);
}

void HXGameManager::saveHints() {
    // Writes into the profile document only; saveCurrentProfile carries it on to the file.
    hintRecords_.save(profile_);
}

void HXGameManager::loadHints() {
    hintRecords_.load(profile_);
}

bool HXGameManager::addPage(int32_t page) {
    return journal_.addPage(page);
}

void HXGameManager::saveJournal() {
    journal_.save(profile_);
}

void HXGameManager::loadJournal() {
    journal_.load(profile_);
}

// --- strings ---

void HXGameManager::initStringRoot() {
    // Loading and lookup both pass languageSuffix, so after changing it this has to run again for
    // the loaded strings to belong to the new language.
    strings_.load(languageSuffix);
}

std::string HXGameManager::stringByName(const std::string& key) const {
    return strings_.stringByName(key, languageSuffix);
}

// --- map of locations ---

void HXGameManager::fillNeighboursMap() {
    // Supplies the map that findPath searches, so it has to be filled before paths are asked for.
    neighbours = HXLocationMap::read();
}

std::string HXGameManager::findPath(const std::string& from, const std::string& to) const {
    return HXLocationMap::findPath(neighbours, from, to);
}

// --- dump ---

nlohmann::json HXGameManager::dumpJson() const {
    // Created explicitly as an object, and hints below as an array, so that an empty profile dumps
    // {} and [] where a default json value would be null.
    nlohmann::json variables = nlohmann::json::object();
    // emplace leaves an existing key alone, which is what makes the first of several equal names
    // win, matching find_child_by_attribute.
    for (pugi::xml_node variable : profile_.children("variable")) {
        // The first element of a name is the one the game reads.
        variables.emplace(variable.attribute("name").as_string(), variable.attribute("value").as_string());
    }
    nlohmann::json hints = nlohmann::json::array();
    for (const auto& hint : getHintRecords()) {
        hints.push_back({{"item", hint->item},
                         {"closeup", hint->closeup},
                         {"location", hint->location},
                         {"tool", hint->tool},
                         {"hogHint", hint->hogHint}});
    }
    // nlohmann::json turns a braced list into an object when each entry is a pair starting with a
    // string, so entries added here must keep that shape. currentScene goes through the getter and
    // thus shows the first location when none is stored.
    return {{"variables", variables},
            {"currentScene", loadCurrentSceneName()},
            {"inventory", loadInventory()},
            {"hints", hints},
            {"journal",
             {{"pages", journal_.pages()},
              {"currentPageIndex", journal_.currentPageIndex()},
              {"lastPageIndex", journal_.lastPageIndex()},
              {"opened", journal_.isOpened()}}},
            {"hintStatus", hintStatus},
            {"musicVolume", getMusicVolume()},
            {"soundVolume", getSoundVolume()},
            {"currentTrack", getCurrentTrack()},
            {"musicChanged", musicChanged},
            {"timesStartSceneVisited", timesStartSceneVisited},
            {"rated", rated},
            {"showRate", showRate},
            {"profileClearPending", profileClearPending},
            {"currentProfileName", currentProfileName}};
}

nlohmann::json HXGameManager::dumpAudioJson() {
    // One snapshot serves all fields, so the values come from a single call to the engine and not
    // from several separate queries.
    const hx::AudioSnapshot shot = hx::AudioEngine::shared().snapshot();
    return {{"music",
             {{"file", shot.music.file},
              {"playing", shot.music.playing},
              {"paused", shot.music.paused},
              {"volume", shot.music.volume}}},
            {"effectsVolume", shot.effectsVolume},
            {"looped", shot.looped},
            {"played", shot.played}};
}
