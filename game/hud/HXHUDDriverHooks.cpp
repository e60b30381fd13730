/*
 * Reads a live HUD from outside: it turns the HUD's state into JSON and finds its nodes by name,
 * without writing to it. A caller that holds only a scene gets the HUD from findHUD, checks it for
 * null and passes it by reference to the other methods. dump gathers its snapshot from small
 * helpers, while fieldNode searches a table made afresh from the HUD's current pointers and
 * itemNode asks the inventory.
 */
#include "game/hud/HXHUDDriverHooks.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Slider.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"
#include "game/widgets/HXButton.h"

namespace {

using nlohmann::json;

// JSON null for a missing node is kept apart from 0, which is a node that exists but is invisible.
json opacityOf(const hx::Node* node) {
    return node != nullptr ? json(node->getOpacity()) : json(nullptr);
}

json glowJson(const hx::Node* glow) {
    if (glow == nullptr) {
        return nullptr;
    }
    // In a braced list, pairs that start with a string make a JSON object and plain numbers make
    // an array: opacity 255 at (10, 20) gives {"opacity":255,"position":[10,20]}.
    return {{"opacity", glow->getOpacity()}, {"position", {glow->getPositionX(), glow->getPositionY()}}};
}

json labelJson(const hx::Label* label) {
    if (label == nullptr) {
        return nullptr;
    }
    return {{"text", label->getString()}, {"opacity", label->getOpacity()}};
}

json hogLabelsJson(const HXHUDLayer& hud) {
    // Starts as an explicit array so that an empty task list is dumped as [] and not as null.
    json labels = json::array();
    // Keeps the order of `hogLabels`. The entries are used without a null check, so the list must
    // hold only live labels.
    for (const auto& label : hud.hogLabels) {
        const hx::Color3B colour = label->getColor();
        labels.push_back({{"text", label->getString()},
                          {"opacity", label->getOpacity()},
                          {"colour", {colour.r, colour.g, colour.b}},
                          {"position", {label->getPositionX(), label->getPositionY()}},
                          {"scale", label->getScale()}});
    }
    return labels;
}

json sliderValue(const hx::Slider* slider) {
    return slider != nullptr ? json(slider->getValue()) : json(nullptr);
}

// The dialogs' open flags and the options' slider values.
json dialogsJson(const HXHUDLayer& hud) {
    // For the menu, options, exit and rating, these flags change within the show or hide call
    // itself, while `windows` in dump asks the window nodes.
    return {{"menuShown", hud.menuShown},
            {"optionsShown", hud.optionsShown},
            {"exitShown", hud.exitShown},
            {"journalShown", hud.journalShown},
            {"rateShown", hud.rateShown},
            {"musicSlider", sliderValue(hud.musicSlider)},
            {"soundSlider", sliderValue(hud.soundSlider)}};
}

// The page on show and the journal button's new-entry state.
json journalJson(const HXHUDLayer& hud) {
    // A missing text node yields an empty string here but null as `textOpacity`, which tells it
    // from an empty page. `newEntry` is true at an opacity of 1 as much as at 255.
    return {{"picture", hud.journalPagePath},
            {"text", hud.journalText != nullptr ? hud.journalText->getString() : std::string()},
            {"pictureOpacity", opacityOf(hud.journalPicture)},
            {"textOpacity", opacityOf(hud.journalText)},
            {"newEntry", hud.diaryOpened2 != nullptr && hud.diaryOpened2->getOpacity() != 0}};
}

// The strike line of the task list: where it is, how wide, how far swept.
json hogLineJson(const hx::ProgressBar* line) {
    if (line == nullptr) {
        return nullptr;
    }
    return {{"opacity", line->getOpacity()},
            {"percentage", line->getPercentage()},
            {"position", {line->getPositionX(), line->getPositionY()}},
            {"width", line->getBoundingBox().size.width}};
}

bool punishmentShowing(const HXHUDLayer& hud) {
    // One sprite with an opacity above 0 is enough, so a punishment still fading counts as
    // showing; with no sprites the answer is false.
    for (const auto& branch : hud.punishmentSprites) {
        if (branch->getOpacity() > 0) {
            return true;
        }
    }
    return false;
}

// Every node field of the HUD by its name.
std::vector<std::pair<const char*, hx::Node*>> fieldTable(const HXHUDLayer& hud) {
    const HXInventory& inventory = hud.inventory;
    // The inventory's nodes stand in the same flat list as the HUD's own, so a name must occur
    // once: fieldNode stops at the first match. Turning the pointers into hx::Node* needs the full
    // class definitions, hence the node headers included above.
    return {
        {"profSprite", hud.profSprite},
        {"talkBubble", hud.talkBubble},
        {"profText", hud.profText},
        {"impLeft", hud.impLeft},
        {"impRight", hud.impRight},
        {"panel", hud.panel},
        {"flask", hud.flask},
        {"flaskLevel", hud.flaskLevel},
        {"flaskBack", hud.flaskBack},
        {"flaskStar1", hud.flaskStar1},
        {"flaskStar2", hud.flaskStar2},
        {"diaryClosed", hud.diaryClosed},
        {"diaryOpened2", hud.diaryOpened2},
        {"diaryOpened1", hud.diaryOpened1},
        {"diaryGlow", hud.diaryGlow},
        {"menuButton", hud.menuButton},
        {"hintButton", hud.hintButton},
        {"decorImpLeft", hud.decorImpLeft},
        {"decorImpRight", hud.decorImpRight},
        {"decorDiary", hud.decorDiary},
        {"decorPanel", hud.decorPanel},
        {"hudBatch", hud.hudBatch},
        {"overlayBatch", hud.overlayBatch},
        {"blackScreen", hud.blackScreen},
        {"menuWindow", hud.menuWindow},
        {"resumeButton", hud.resumeButton},
        {"optionsButton", hud.optionsButton},
        {"mainMenuButton", hud.mainMenuButton},
        {"optionsWindow", hud.optionsWindow},
        {"musicLabel", hud.musicLabel},
        {"musicSlider", hud.musicSlider},
        {"soundLabel", hud.soundLabel},
        {"soundSlider", hud.soundSlider},
        {"optionsOkButton", hud.optionsOkButton},
        {"rateWindow", hud.rateWindow},
        {"rateText", hud.rateText},
        {"rateYesButton", hud.rateYesButton},
        {"rateNoButton", hud.rateNoButton},
        {"rateLaterButton", hud.rateLaterButton},
        {"exitWindow", hud.exitWindow},
        {"exitText", hud.exitText},
        {"exitYesButton", hud.exitYesButton},
        {"exitNoButton", hud.exitNoButton},
        {"journalWindow", hud.journalWindow},
        {"journalCloseButton", hud.journalCloseButton},
        {"journalPicture", hud.journalPicture},
        {"journalText", hud.journalText},
        {"screenText", hud.screenText},
        {"screenTextBack", hud.screenTextBack},
        {"simpleHogLabel", hud.simpleHogLabel},
        {"hogLine", hud.hogLine},
        {"itemNameLabel", inventory.itemNameLabel},
        {"itemHighlight", inventory.itemHighlight},
        {"itemBatch", inventory.itemBatch},
        {"sceneHintGlow", hud.sceneHintGlow},
        {"itemHintGlow", hud.itemHintGlow},
    };
}

}  // namespace

HXHUDLayer* HXHUDDriverHooks::findHUD(const hx::Node* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    // Looks at direct children only and takes the first HUD it meets; one nested deeper in the
    // tree is not found.
    for (hx::Node* child : scene->getChildren()) {
        if (auto* hud = dynamic_cast<HXHUDLayer*>(child)) {
            return hud;
        }
    }
    return nullptr;
}

json HXHUDDriverHooks::dump(const HXHUDLayer& hud) {
    const HXInventory& inventory = hud.inventory;
    // The values are copies, so the snapshot does not change with the HUD afterwards. The black
    // screen's `zOrder` falls back to 0 when there is no node; its `opacity`, null in that case,
    // tells a missing screen from one that really lies at 0.
    return {
        {"busy", hud.busy},
        {"hudHidden", hud.hudHidden},
        {"windows",
         {{"menu", HXHUDNodes::isShown(hud.menuWindow)},
          {"options", HXHUDNodes::isShown(hud.optionsWindow)},
          {"exit", HXHUDNodes::isShown(hud.exitWindow)},
          {"journal", HXHUDNodes::isShown(hud.journalWindow)},
          {"rate", HXHUDNodes::isShown(hud.rateWindow)}}},
        {"items", inventory.itemNames()},
        {"selectedItemName", inventory.selectedItemName},
        {"selectedItemIndex", inventory.selectedItemIndex},
        {"flask", hud.flaskLevel != nullptr ? json(hud.flaskLevel->getPercentage()) : json(nullptr)},
        {"flaskStars", {opacityOf(hud.flaskStar1), opacityOf(hud.flaskStar2)}},
        {"sceneHintGlow", glowJson(hud.sceneHintGlow)},
        {"itemHintGlow", glowJson(hud.itemHintGlow)},
        {"profText", labelJson(hud.profText)},
        {"screenText", labelJson(hud.screenText)},
        {"hogLabels", hogLabelsJson(hud)},
        {"hogLine", hogLineJson(hud.hogLine)},
        {"simpleHogLabel", labelJson(hud.simpleHogLabel)},
        {"journal", journalJson(hud)},
        {"dialogs", dialogsJson(hud)},
        {"punishment", punishmentShowing(hud)},
        {"blackScreen",
         {{"opacity", opacityOf(hud.blackScreen)},
          {"zOrder", hud.blackScreen != nullptr ? hud.blackScreen->getLocalZOrder() : 0}}},
    };
}

hx::Node* HXHUDDriverHooks::fieldNode(const HXHUDLayer& hud, const std::string& field) {
    for (const auto& [name, node] : fieldTable(hud)) {
        if (field == name) {
            return node;
        }
    }
    // Null has two meanings for the caller: the name is not in the table, or the field it names is
    // not set.
    return nullptr;
}

hx::Node* HXHUDDriverHooks::itemNode(const HXHUDLayer& hud, const std::string& name) {
    // Items go by the names the inventory knows them by and not through fieldTable, which lists
    // fixed fields.
    return hud.inventory.findItem(name);
}
