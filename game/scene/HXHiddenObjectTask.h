#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace hx {
class Node;
}
class HXHUDLayer;
class HXLayer;

// The hidden-object task of a location: the simple kind (one goal, a counter of found objects) and
// the task lists (items of one or more targets in a limited number of HUD slots; waiting items
// take the slots that found items free). Also the effects of a found object and the penalty for
// random tapping. Works on the layer's tables; holds no state of its own.
class HXHiddenObjectTask {
public:
    static constexpr int kParticleZOrder = 40;
    static constexpr float kFoundFadeSeconds = 0.2f;
    static constexpr float kLabelChangeDelay = 0.75f;
    static constexpr float kFoundBusySeconds = 1.5f;
    static constexpr float kCompleteBusySeconds = 1.0f;
    static constexpr float kShowInventoryDelay = 0.5f;
    static constexpr float kEndScriptDelay = 1.0f;
    static constexpr float kPenaltyBusySeconds = 5.5f;
    static constexpr float kPenaltyShownSeconds = 5.0f;
    // Five missed taps closer together than this (in whole seconds) are random tapping.
    static constexpr float kRandomTappingSeconds = 2.5f;
    static constexpr int kTapIntervalCount = 5;
    static constexpr float kResetTapInterval = 100.0f;

    explicit HXHiddenObjectTask(HXLayer& layer);

    // Puts the task up on the HUD as the location is entered.
    void enter();

    // A tapped object of the simple task.
    void findSimpleObject(hx::Node* found);
    // A task-list target of task item `item`: found and counted.
    void findListedObject(hx::Node* found, std::size_t item);
    // The sprite of the first target, among the items still listed, whose box holds `point`
    // (screen coordinates) and that can be found now (active, not busy); `item` is its task item.
    [[nodiscard]] hx::Node* listedTargetAt(const hx::Vec2& point, std::size_t& item) const;
    struct ListedTarget {
        hx::Node* sprite = nullptr;
        std::size_t item = 0;
    };
    // The sprites of the targets of the items still listed (not waiting, not done), in task order.
    [[nodiscard]] std::vector<ListedTarget> listedTargets() const;

    void itemFound(const hx::Vec2& pos);
    void checkHog();
    void changeHOGString();
    void setNextHOGString();

    bool checkClicks();
    void clearTimeStamps();

private:
    void countListedTarget(std::size_t item);
    // Fades the found object out, clears its switches, plays the sound and shows the effects.
    void takeFoundObject(hx::Node* found);
    // The localised text of the item's string key number `remaining` - 1.
    [[nodiscard]] std::string itemText(std::size_t item, int remaining) const;
    void completeTask();
    [[nodiscard]] HXHUDLayer* hud() const;

    HXLayer& layer_;
};
