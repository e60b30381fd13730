/*
 * Runs the flask's refill, the two hint glows and the penalty branches as timed actions on nodes
 * that belong to the HUD. Spending a hint cancels what the flask and its stars are doing and
 * starts a new refill through the HUD. The glows are sequences that end by themselves and carry a
 * tag, so that hiding can cut just them short. The branches are built transparent by
 * addPunishment, which must run before showPunishment and hidePunishment have anything to act on.
 */
#include "game/hud/HXHintFlask.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr float kFadeOutSeconds = 0.5f;
constexpr float kRefillDelay = 0.5f;
constexpr float kStarFadeSeconds = 0.5f;
constexpr uint8_t kStarOpacity = 96;
constexpr float kSecondStarDelay = 0.25f;
constexpr float kQuickFadeSeconds = 0.1f;
constexpr float kGlowFadeSeconds = 0.25f;
constexpr float kGlowHoldSeconds = 1.5f;
constexpr const char* kHintSound = "hog_effect";

constexpr int kBehindZOrder = -10;
constexpr int kBranchGlowTag = 0;
constexpr float kBranchStagger = 0.05f;
constexpr float kBranchFadeSeconds = 0.3f;
constexpr float kBranchGrowFactor = 1.2f;
constexpr float kBranchGrowHalfSeconds = 0.2f;
constexpr float kBranchGlowDelay = 0.5f;
constexpr float kBranchGlowHalfSeconds = 1;
constexpr uint8_t kBranchGlowLow = 64;
constexpr uint8_t kBranchGlowHigh = 128;
// As a count of 2 s pulses this lasts about 136 years, so in practice the repeat ends only when
// its action is stopped.
constexpr unsigned kEndless = 2147483647;

// One penalty branch: its picture number, place (fractions of the HUD's size), anchor, mirror, turn.
struct Branch {
    int picture;
    hx::Vec2 position;
    hx::Vec2 anchor;
    bool flipped;
    float rotation;
};

// Fractions may lie outside 0 to 1: on a HUD 1000 wide and 600 high the first branch sits at (-50,
// 420), its left edge 50 beyond the HUD's. More rows than kPenaltyBranches do not compile, while
// fewer leave zeroed entries that would ask for picture 0.
constexpr std::array<Branch, HXHintFlask::kPenaltyBranches> kBranches{{
    {1, {-0.05f, 0.7f}, {0, 0.5f}, false, 0},
    {1, {0.7f, 1.05f}, {1, 0.5f}, true, -90},
    {1, {0.5f, 0}, {1, 0.5f}, true, 110},
    {1, {0.2f, 1.05f}, {0, 0.5f}, false, 20},
    {2, {0.85f, 0}, {0.5f, 0}, false, 0},
    {2, {0, 0}, {0.5f, 0}, true, 60},
}};

// branchFrame(2, "_glow.png") gives "barb_2_glow.png".
std::string branchFrame(int picture, const char* suffix) {
    return "barb_" + std::to_string(picture) + suffix;
}

// The cast is unchecked and relies on addPunishment giving this tag to a Sprite; callers test the
// result for null.
hx::Sprite* branchGlow(const hx::Sprite* branch) {
    return static_cast<hx::Sprite*>(branch->getChildByTag(kBranchGlowTag));
}

}  // namespace

float HXHintFlask::refillSeconds(float start) {
    // A saved level out of range (or not a number) counts as the nearest sensible one.
    const float level = start >= 0 ? std::min(start, kFullLevel) : 0;
    // From 40 this is 60 x 45 / 100 = 27 s, from 0 the whole 45 s, and from 100 or more 0 s.
    return (kFullLevel - level) * kRefillSeconds / kFullLevel;
}

void HXHintFlask::refillHint(float start) {
    const float seconds = refillSeconds(start);
    hx::ProgressBar* level = hud_.flaskLevel;
    // A fill or fade still running would otherwise go on changing the level next to the new one.
    level->stopAllActions();
    level->runAction(hx::Spawn::create(hx::EaseIn::create(hx::FadeTo::create(seconds, HXHUDNodes::kOpaque), 1),
                                       hx::ProgressTo::create(seconds, kFullLevel)));
    // The stars wait as long as the fill takes: from 40 the first starts at 27 s and the second at
    // 27.25 s.
    twinkle(hud_.flaskStar1, seconds);
    twinkle(hud_.flaskStar2, seconds + kSecondStarDelay);
}

void HXHintFlask::useHint() {
    hx::ProgressBar* level = hud_.flaskLevel;
    level->stopAllActions();
    HXHUDNodes::fadeTo(level, kFadeOutSeconds, 0);
    HXHUDLayer& hud = hud_;
    // The delayed refill runs on the HUD, since an action on the level would be cancelled by the
    // refill started below. Its callback holds the HUD and not this object.
    hud.runAction(
        hx::Sequence::create(hx::DelayTime::create(kRefillDelay), hx::CallFunc::create([&hud] { hud.refillHint(0); })));
    for (hx::Sprite* star : {hud_.flaskStar1, hud_.flaskStar2}) {
        // Cancels twinkles still waiting from an earlier refill, so it has to come before the new
        // refill queues its own.
        star->stopAllActions();
        HXHUDNodes::fadeTo(star, kQuickFadeSeconds, 0);
    }
    // Stops the fade above at once: the flask stays visible while its level rises from 0.
    hud_.refillHint(0);
}

void HXHintFlask::showHint() {
    hud_.gameManager->playEffect(kHintSound);
    showGlow(hud_.sceneHintGlow, hud_.sceneHintPosition);
}

void HXHintFlask::showItemHint() {
    showGlow(hud_.itemHintGlow, hud_.itemHintPosition);
}

void HXHintFlask::hideHint() {
    hideGlow(hud_.sceneHintGlow);
    hideGlow(hud_.itemHintGlow);
}

void HXHintFlask::addPunishment() {
    const hx::Size size = hud_.winSize;
    hud_.punishmentSprites.clear();
    for (const Branch& spec : kBranches) {
        hx::Sprite* branch =
            HXHUDNodes::sprite(branchFrame(spec.picture, ".png"),
                               {.position = {spec.position.x * size.width, spec.position.y * size.height},
                                .anchor = spec.anchor,
                                .opacity = 0},
                               HXHUDNodes::standardScale());
        branch->setFlipX(spec.flipped);
        branch->setRotation(spec.rotation);
        const hx::Size content = branch->getContentSize();
        // Half the content size centres the glow on its branch. Its scale is 1 because the
        // branch's scale already applies to a child, as does the turn; the mirror has to be set on
        // both sprites.
        hx::Sprite* glow =
            HXHUDNodes::sprite(branchFrame(spec.picture, "_glow.png"),
                               {.position = {0.5f * content.width, 0.5f * content.height}, .opacity = 0}, 1);
        glow->setFlipX(spec.flipped);
        branch->addChild(glow, kBehindZOrder, kBranchGlowTag);
        hud_.punishmentSprites.pushBack(branch);
        hud_.hudBatch->addChild(branch, kBehindZOrder);
    }
}

// Branches start 0.05 s apart, at 0 to 0.25 s, so the last is opaque at 0.55 s. Fade and growth
// are separate actions that run side by side.
void HXHintFlask::showPunishment() {
    float delay = 0;
    for (const auto& branch : hud_.punishmentSprites) {
        // This scale is both the base of the growth and the size returned to: 0.5 swells to 0.6
        // and comes back within 0.4 s.
        const float scale = branch->getScale();
        branch->runAction(hx::Sequence::create(hx::DelayTime::create(delay),
                                               hx::FadeTo::create(kBranchFadeSeconds, HXHUDNodes::kOpaque)));
        branch->runAction(hx::Sequence::create(hx::DelayTime::create(delay),
                                               hx::ScaleTo::create(kBranchGrowHalfSeconds, kBranchGrowFactor * scale),
                                               hx::ScaleTo::create(kBranchGrowHalfSeconds, scale)));
        if (hx::Sprite* glow = branchGlow(branch.get())) {
            // The wait leaves out the stagger, so the glows pulse in step however late their
            // branches appear.
            glow->runAction(hx::Sequence::create(
                hx::DelayTime::create(kBranchGlowDelay),
                hx::Repeat::create(hx::Sequence::create(hx::FadeTo::create(kBranchGlowHalfSeconds, kBranchGlowLow),
                                                        hx::FadeTo::create(kBranchGlowHalfSeconds, kBranchGlowHigh)),
                                   kEndless)));
        }
        delay += kBranchStagger;
    }
}

void HXHintFlask::hidePunishment() {
    for (const auto& branch : hud_.punishmentSprites) {
        HXHUDNodes::fadeTo(branch.get(), kBranchFadeSeconds, 0);
        if (hx::Sprite* glow = branchGlow(branch.get())) {
            // The pulse does not end by itself and would keep raising the opacity against the
            // fade.
            glow->stopAllActions();
            HXHUDNodes::fadeTo(glow, kBranchFadeSeconds, 0);
        }
    }
}

void HXHintFlask::twinkle(hx::Sprite* star, float delay) {
    // Ends at opacity 0, so the star is invisible again 1 s after the wait.
    star->runAction(hx::Sequence::create(hx::DelayTime::create(delay),
                                         hx::FadeTo::create(kStarFadeSeconds, kStarOpacity),
                                         hx::FadeTo::create(kStarFadeSeconds, 0)));
}

void HXHintFlask::showGlow(hx::Sprite* glow, hx::Vec2 position) {
    glow->setPosition(position);
    hx::Action* show =
        hx::Sequence::create(hx::FadeTo::create(kGlowFadeSeconds, HXHUDNodes::kOpaque),
                             hx::DelayTime::create(kGlowHoldSeconds), hx::FadeTo::create(kGlowFadeSeconds, 0));
    // The tag lets hideGlow stop this sequence without touching other actions on the node.
    show->setTag(HXHUDLayer::kHintGlowActionTag);
    glow->runAction(show);
}

void HXHintFlask::hideGlow(hx::Sprite* glow) {
    if (glow->getOpacity() == 0) {
        return;
    }
    // Otherwise the sequence would go on holding or raising the opacity while the fade below
    // lowers it.
    glow->stopActionByTag(HXHUDLayer::kHintGlowActionTag);
    HXHUDNodes::fadeTo(glow, kQuickFadeSeconds, 0);
}
