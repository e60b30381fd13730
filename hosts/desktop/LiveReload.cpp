/*
 * Checks the running location's files, sends the location through the loader again and follows its
 * way off the stage and back. `reload` changes nothing on stage until both files have parsed; then
 * it refreshes the shared string and neighbour data, notes what the location saves and runs
 * `goto_scene`. `afterFrame` moves `rebuild_` on from frame to frame and compares the saved
 * sprites once a location has settled again. When watching, it also polls the files, and a change
 * leads back into `reload`.
 */
#include "hosts/desktop/LiveReload.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "game/app/HXGlobals.h"
#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXLocationName.h"
#include "game/state/HXXmlValues.h"
#include "game/widgets/HXObject.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

// The location on stage when no scene change is under way, or null.
HXLayer* settledLocation() {
    // During a transition or with a scene pending, the layer on stage may be about to go; treating
    // it as none also gives `afterFrame` its sign that the old location has left.
    const Director& director = Director::shared();
    if (director.isTransitioning() || director.hasPendingScene()) {
        return nullptr;
    }
    return dynamic_cast<HXLayer*>(StageQuery::locationLayer());
}

std::string stringTableFile() {
    return "Localized/" + languageSuffix + "/strings.xml";
}

// The line of byte `offset` (from 1).
int lineAt(const std::vector<uint8_t>& bytes, std::ptrdiff_t offset) {
    const auto end = bytes.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
}

}  // namespace

std::string ReloadFault::describe() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::vector<std::string> LiveReload::filesOf(const std::string& location) {
    FileUtils& files = FileUtils::shared();
    std::vector<std::string> paths;
    if (const auto description = HXLocationName::descriptionFile(location)) {
        paths.push_back(files.fullPathForFilename(*description));
    }
    paths.push_back(files.fullPathForFilename(stringTableFile()));
    return paths;
}

std::optional<ReloadFault> LiveReload::checkDocument(const std::string& file) {
    const std::string path = FileUtils::shared().fullPathForFilename(file);
    if (!FileUtils::shared().isFileExist(path)) {
        return ReloadFault{path, 0, "the file is missing"};
    }
    const std::vector<uint8_t> bytes = FileUtils::shared().getDataFromFile(path);
    pugi::xml_document document;
    const pugi::xml_parse_result result = HXXmlValues::parse(document, bytes);
    if (!result) {
        return ReloadFault{path, lineAt(bytes, result.offset), result.description()};
    }
    // A document can parse without an error and still hold nothing to build from.
    if (!document.first_child()) {
        return ReloadFault{path, 0, "the document has no elements"};
    }
    return std::nullopt;
}

std::optional<ReloadFault> LiveReload::checkFiles(const std::string& location) {
    const auto description = HXLocationName::descriptionFile(location);
    if (!description) {
        return ReloadFault{location, 0, "the location's name cannot name a description"};
    }
    if (auto fault = checkDocument(*description)) {
        return fault;
    }
    return checkDocument(stringTableFile());
}

std::optional<ReloadFault> LiveReload::reload() {
    HXLayer* layer = settledLocation();
    if (layer == nullptr) {
        const ReloadFault fault{"", 0, "no location is on screen (the loader or a scene change runs)"};
        report(fault);
        return fault;
    }
    const std::string location = layer->locationName;
    if (auto fault = checkFiles(location)) {
        report(*fault);
        return fault;
    }
    // From here the reload goes ahead, so the previous fault no longer applies; a failed attempt
    // returns earlier with its own fault kept for the dump.
    lastFault_.reset();
    ++reloads_;
    hx::log("reload: rebuilding %s from its description", location.c_str());
    HXGameManager* manager = HXGameManager::sharedGameManager();
    manager->initStringRoot();
    manager->fillNeighboursMap();
    rebuild_ = Rebuild::leaving;
    // Taken while the old layer still stands, before the command that sends it away.
    savedBefore_ = savedSpriteNames(*layer);
    // The road of goto_scene: the location saves its state as it goes, the loader loads its
    // atlases again and builds it anew from the description, which then restores that state.
    layer->runCommand("goto_scene(" + location + ")");
    return std::nullopt;
}

// The order is part of the result, as the saved switches go back by position: if a and b come back
// as b and a, the comparison sees a change.
std::vector<std::string> LiveReload::savedSpriteNames(const HXLayer& layer) {
    std::vector<std::string> names;
    for (const auto& node : layer.savedSprites) {
        const HXObject* object = HXLayer::objectOf(node.get());
        names.push_back(object != nullptr ? object->objectName : node->getName());
    }
    return names;
}

void LiveReload::compareSavedSprites(const HXLayer& rebuilt) {
    rebuild_ = Rebuild::none;
    if (savedSpriteNames(rebuilt) == savedBefore_) {
        return;
    }
    hx::logWarning(
        "reload: %s now saves other sprites than before (lenses, arrows and the save list); their saved switches "
        "were restored in order and may belong to other sprites now: start the location afresh to be sure",
        rebuilt.locationName.c_str());
}

void LiveReload::report(const ReloadFault& fault) {
    lastFault_ = fault;
    const std::string text = fault.describe();
    hx::logError("reload: %s; the location was not rebuilt", text.c_str());
    MessageBox::show(text + "\n\nThe location on screen was not rebuilt.", kMessageBoxTitle);
}

void LiveReload::afterFrame(bool watching) {
    const HXLayer* layer = settledLocation();
    if (layer == nullptr) {
        // The first frame without a settled location marks the old one as gone. Until then a
        // settled layer is still the old one, and comparing it would match itself and end the
        // rebuild too early.
        if (rebuild_ == Rebuild::leaving) {
            rebuild_ = Rebuild::away;
        }
        return;
    }
    if (rebuild_ == Rebuild::away) {
        compareSavedSprites(*layer);
    }
    if (watching) {
        poll(*layer);
    }
}

void LiveReload::poll(const HXLayer& layer) {
    // A new location just sets the watch on its files and waits for a later frame; a reload of the
    // same location keeps the watch, since the name has not changed.
    if (layer.locationName != watchedLocation_) {
        watchedLocation_ = layer.locationName;
        watch_.watch(filesOf(watchedLocation_));
        return;
    }
    if (watch_.poll()) {
        reload();
    }
}

nlohmann::json LiveReload::dumpJson() const {
    nlohmann::json fault = nullptr;
    if (lastFault_) {
        fault = {{"file", lastFault_->file}, {"line", lastFault_->line}, {"message", lastFault_->message}};
    }
    return {{"reloads", reloads_}, {"fault", std::move(fault)}, {"watching", watch_.paths()}};
}

}  // namespace hx::desktop
