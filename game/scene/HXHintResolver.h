#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXHintPreview.h"

namespace hx {
class Node;
}

class HXHint;
class HXHUDLayer;
class HXLayer;

// Answers a hint request of a location (the "ShowHint" notification): works out where the next
// useful action lies and has the HUD glow there. In hidden-object locations that is an object
// still to find; otherwise the game manager's hint records decide, preferring a target the player
// can act on without moving (the open close-up, then the main view) over the way to one (the
// sprite opening another close-up, the link to a hidden-object location, the link one step along
// the route to another location). Only a target in this location spends the flask's charge.
// The glows go where the target lies in the location (a sprite nested in another sprite is
// converted through its parents), which is on screen once the view is centred.
class HXHintResolver {
public:
    // The log lines of the decision, one per kind of answer.
    static constexpr const char* kCloseupTargetLog = "Current closeup";
    static constexpr const char* kMainTargetLog = "Main scene";
    static constexpr const char* kAnotherCloseupLog = "another closeup";
    static constexpr const char* kHogLinkLog = "HOG scene";
    static constexpr const char* kOtherLocationLog = "Another scene";
    // What the player is told when no record applies.
    static constexpr const char* kBoringScript = "echo(boring);";

    explicit HXHintResolver(HXLayer& layer);

    // One resolution; nothing while the location is busy (the flask keeps its charge).
    void showHint();

    // --- read-only question (the desktop player's inspector asks it) ---
    // What showHint would show now, without showing it.
    [[nodiscard]] HXHintPreview preview() const;

private:
    using Kind = HXHintPreview::Kind;

    // The answer of one resolution: its kind and what it points at.
    struct Decision {
        Kind kind = Kind::unavailable;
        hx::Node* target = nullptr;
        std::string item;
        std::string tool;
        bool hogHint = false;
        hx::Node* toolSprite = nullptr;
        std::string location;  // hogLink, otherLocation: the record's location
    };
    // One candidate per kind of answer; a later counting record replaces the earlier one.
    struct Candidates {
        hx::Node* closeupTarget = nullptr;
        std::string closeupItem;
        std::string closeupTool;
        hx::Node* mainTarget = nullptr;
        std::string mainTool;
        bool mainHogHint = false;
        hx::Node* mainToolSprite = nullptr;  // hidden-object records: the scene sprite to use
        hx::Node* anotherCloseup = nullptr;
        hx::Node* hogLink = nullptr;
        std::string hogLinkLocation;
        hx::Node* otherLocation = nullptr;
        std::string otherLocationName;
    };

    // What one resolution would show now; unavailable while busy or without a HUD.
    [[nodiscard]] Decision decide() const;

    // Simple hidden-object and task-list locations: the first object still to find, or nullptr.
    [[nodiscard]] hx::Node* hiddenObjectTarget() const;
    [[nodiscard]] hx::Node* firstSimpleHogTarget() const;
    [[nodiscard]] hx::Node* firstTaskListTarget() const;

    [[nodiscard]] Candidates collectCandidates() const;
    // The player holds the record's tool, or the record counts whatever is held.
    [[nodiscard]] bool counts(const HXHint& record) const;
    void addRecordForThisLocation(const HXHint& record, Candidates& candidates) const;
    void addRecordForOtherLocation(const HXHint& record, Candidates& candidates) const;
    // The active link sprite one step along the route to `location`, or nullptr.
    [[nodiscard]] hx::Node* routeLink(const std::string& location) const;
    // The locations from this one to `location` as the hints would lead, one step at a time.
    void fillRoute(const Decision& decision, HXHintPreview& preview) const;

    // The first candidate in the order of preference.
    [[nodiscard]] static Decision choose(const Candidates& candidates);
    void show(const Decision& decision);
    void showCloseupTarget(const Decision& decision);
    void showMainTarget(const Decision& decision);
    // A glow on the way to a target; the charge is kept.
    void showWay(const hx::Node& sprite, const char* logLine);
    // Centres the view, glows at `position` and spends the charge.
    void pointAndSpend(hx::Vec2 position);
    void spendCharge();
    void closeOpenCloseup();

    // The scene object `name` of the location when it is active, else nullptr.
    [[nodiscard]] hx::Node* activeSprite(const std::string& name) const;
    // The sprite registered under `name` in the location's links when it is active, else nullptr.
    [[nodiscard]] hx::Node* activeLink(const std::string& name) const;
    [[nodiscard]] static bool isActive(const hx::Node* node);

    HXLayer& layer_;
    HXHUDLayer* hud_;
};
