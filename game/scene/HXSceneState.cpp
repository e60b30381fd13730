/*
 * Turns the run-time state of a location into a "scene" element and back. The switches are written
 * as bare digit pairs without sprite names, so a sprite is recognised only by its place in
 * savedSprites: the layer has to be built, with that list in the same order, before a state is
 * restored. Saving builds the element in a scratch document, hands it to the game manager and then
 * writes the profile. Loading takes the reverse path through a private copy.
 */
#include "game/scene/HXSceneState.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <vector>

#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"

namespace {

constexpr const char* kTitleScene = "start_scene";

// One saved switch: "0" or "1"; anything else is unreadable.
bool readSwitch(const std::string& word, bool& value) {
    if (word != "0" && word != "1") {
        return false;
    }
    value = word == "1";
    return true;
}

// Pairs are matched by position. With three saved sprites and the text "1 1 0 1", the first
// becomes active and shown, the second inactive but shown, and the third keeps its described
// state.
void restoreSwitches(const HXLayer& layer, const std::string& text) {
    std::istringstream stream(text);
    for (const auto& node : layer.savedSprites) {
        std::string activeWord;
        std::string shownWord;
        if (!(stream >> activeWord >> shownWord)) {
            return;  // the rest keep their described state
        }
        bool active = false;
        bool shown = false;
        HXObject* object = HXLayer::objectOf(node.get());
        // Both words are already taken from the stream here, so skipping a bad pair does not shift
        // the pairs after it. Nothing is assigned until both words are readable.
        if (object == nullptr || !readSwitch(activeWord, active) || !readSwitch(shownWord, shown)) {
            continue;
        }
        object->active = active;
        object->shown = shown;
        if (!shown) {
            node->setOpacity(0);
        } else if (!object->inCloseup) {
            node->setOpacity(255);
        }
    }
}

void restoreHogItems(HXLayer& layer, const pugi::xml_node& element) {
    // The smallest of the three sizes keeps an id valid for both vectors: 12 items with lists of
    // 12 and 10 give 10. A negative count is raised to 0 before the cast, which would otherwise
    // make it huge.
    const auto count = static_cast<int>(std::min({static_cast<std::size_t>(std::max(layer.hogItemCount, 0)),
                                                  layer.hogRemaining.size(), layer.hogPositions.size()}));
    for (const pugi::xml_node& item : element.children("item")) {
        const int id = item.attribute("id").as_int(0);
        if (id < 0 || id >= count) {
            continue;
        }
        // A status counts targets either way; the most negative integer has no positive twin.
        layer.hogRemaining[static_cast<std::size_t>(id)] =
            std::max(item.attribute("status").as_int(0), -std::numeric_limits<int32_t>::max());
        layer.hogPositions[static_cast<std::size_t>(id)] = item.attribute("position").as_int(0);
    }
}

}  // namespace

pugi::xml_node HXSceneState::appendElement(const HXLayer& layer, pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child("scene");
    element.append_attribute("name") = layer.locationName.c_str();
    std::string text;
    for (const auto& node : layer.savedSprites) {
        const HXObject* object = HXLayer::objectOf(node.get());
        // A node without an object still writes "0 0", which keeps the later pairs in step with
        // the list.
        text += (object != nullptr && object->active) ? "1 " : "0 ";
        text += (object != nullptr && object->shown) ? "1 " : "0 ";
    }
    element.text().set(text.c_str());
    if (layer.sceneType == HXLayer::SceneType::Hog) {
        for (int32_t i = 0; i < layer.hogItemCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            pugi::xml_node item = element.append_child("item");
            item.append_attribute("id") = i;
            // A list shorter than hogItemCount yields status 0 and position -1.
            item.append_attribute("status") = index < layer.hogRemaining.size() ? layer.hogRemaining[index] : 0;
            item.append_attribute("position") = index < layer.hogPositions.size() ? layer.hogPositions[index] : -1;
        }
    }
    element.append_attribute("minigame_complete") = layer.minigameComplete ? "true" : "false";
    return element;
}

void HXSceneState::save(const HXLayer& layer) {
    // The title scene is never resumed; a layer built without a name is no location to resume.
    if (layer.locationName == kTitleScene || layer.locationName.empty()) {
        return;
    }
    HXGameManager* gameManager = HXGameManager::sharedGameManager();
    gameManager->saveCurrentSceneName(layer.locationName);
    // The element lives only as long as this document, that is until the function returns.
    pugi::xml_document scratch;
    gameManager->saveXMLNode(appendElement(layer, scratch));
    gameManager->saveCurrentProfile();
}

void HXSceneState::restore(HXLayer& layer, const pugi::xml_node& element) {
    layer.minigameComplete = element.attribute("minigame_complete").as_bool(false);
    restoreSwitches(layer, element.text().as_string());
    if (layer.sceneType == HXLayer::SceneType::Hog) {
        restoreHogItems(layer, element);
    }
}

void HXSceneState::load(HXLayer& layer, const std::string& name) {
    const pugi::xml_node saved = HXGameManager::sharedGameManager()->XMLNodeByName(name);
    if (!saved) {
        return;
    }
    // Restoring reads from a copy, so the profile's own element is not touched.
    pugi::xml_document scratch;
    restore(layer, scratch.append_copy(saved));
}
