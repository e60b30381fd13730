#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace hx {
class FiniteTimeAction;
class Node;
}  // namespace hx

// The named animations that scene scripts start with run_action. Every call builds a new action
// (random durations and angles are drawn afresh); the animations themselves are listed in
// HXAnimationCatalog. Created on first use and kept for the life of the process.
class HXActionManager : public hx::Ref {
public:
    // The singleton, created and initialised on first use.
    static HXActionManager* sharedActionManager();
    // Drops the singleton so that the next sharedActionManager() starts afresh from the current
    // display globals (tests).
    static void resetShared();

    // Takes the sprite scale and the ant's walking area from the display globals and fills the
    // name table.
    bool init();

    // A new autoreleased action for the animation `name`; an unlisted name gives "fadeIn". Listed
    // names without an animation show the message box "Unknown action:<name>" titled
    // "Action error" and give nullptr: the caller must then run nothing.
    hx::FiniteTimeAction* getActionByName(const std::string& name);

    // One run of the frames named by `format` (one "%d", replaced by each number from `first` to
    // `last`), `secondsPerFrame` apart, from the sprite-frame cache. A missing frame holds the one
    // before it, so the length stays; without any frame the sprite keeps its picture that long.
    static hx::FiniteTimeAction* frameAnimation(const std::string& format, int first, int last, float secondsPerFrame,
                                                bool restoreOriginalFrame);
    // Frame animation of the frames named by `format` (one "%d", replaced by each number from
    // `first` to `last`), `secondsPerFrame` apart, repeated `repeatCount` times (-1: endless).
    hx::FiniteTimeAction* animateAction(const std::string& format, int first, int last, float secondsPerFrame,
                                        int repeatCount, bool restoreOriginalFrame);

    // One leg of the ant's walk to a random point of the walking area; ends by calling itself.
    void animateAnt(hx::Node* sprite);
    // The ant's last walk, to a fixed point past which it overshoots a little, and stops.
    void animateAntFinal(hx::Node* sprite);
    void playLightningSound();

    [[nodiscard]] const std::map<std::string, uint32_t>& getActionIds() const { return actionIds_; }
    // The sprite scale (scaleFactor x spriteScale) as it was when init ran.
    [[nodiscard]] float getStoredSpriteScale() const { return storedSpriteScale_; }
    [[nodiscard]] hx::Rect getWalkingArea() const { return walkingArea_; }

private:
    HXActionManager() = default;

    std::map<std::string, uint32_t> actionIds_;
    float storedSpriteScale_ = 1;
    hx::Rect walkingArea_;
};
