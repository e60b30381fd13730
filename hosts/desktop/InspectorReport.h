#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXHintPreview.h"

class HXLayer;

namespace hx::desktop {

// One object whose hit box the inspector outlines.
struct InspectedObject {
    std::string name;
    // The bounding box in world points: bottom left, bottom right, top right, top left.
    std::array<Vec2, 4> corners;
    bool inCloseup = false;
    bool reachable = true;  // false for the main view's objects behind an open close-up
};

// An object under the pointer that a tap passes over, and why.
struct PassedOverObject {
    std::string name;
    std::string why;  // "inactive", "busy", with ", hidden" when it does not show either
    std::array<Vec2, 4> corners;
};

// What a tap at the pointer would do, in the game's tap order.
struct InspectedTap {
    // "noLocation", "hud" (the HUD takes it), "busy", then the location's answers: "closeButton",
    // "closeupSprite", "closeup", "selectable", "script", "hiddenObject", "listedObject", "nothing".
    std::string reaches = "noLocation";
    std::string object;          // the object reached ("" for none; the close-up's name for its close button)
    std::string script;          // the script that would run ("" for none)
    bool hidden = false;         // the object reached does not show (not shown, transparent or invisible)
    bool minigameFirst = false;  // the location's minigame hears the tap before all this
    std::vector<PassedOverObject> passedOver;
};

// Everything the inspector shows of the stage at one moment, read without changing anything.
struct InspectorReport {
    Vec2 pointer;
    bool hasLocation = false;
    std::string location;
    std::string sceneType;    // "plain", "simple_hog", "hog", "minigame", "closeup"
    std::string openCloseup;  // "" when none is open
    std::vector<InspectedObject> objects;
    InspectedTap tap;
    bool locationBusy = false;
    bool hudBusy = false;
    std::vector<std::string> busyObjects;
    bool hasHud = false;
    std::vector<std::string> inventory;  // the HUD's items in slot order
    std::string selectedItem;            // "" for none
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::string> hintRecords;  // "item closeup location tool", "(hog)" for hidden-object records
    HXHintPreview hint;

    // The running location's state with the pointer at `pointer` (world points).
    [[nodiscard]] static InspectorReport take(Vec2 pointer);
    // The dump's "inspector" key (variables and hint records are the game key's).
    [[nodiscard]] nlohmann::json toJson() const;
    // The name of a hint answer, as the dump and the panel give it.
    [[nodiscard]] static const char* hintKindName(HXHintPreview::Kind kind);

private:
    void readLocation(HXLayer& layer);
    void readTap(HXLayer& layer);
    void readObjects(const HXLayer& layer);
    void readGameState();
};

}  // namespace hx::desktop
