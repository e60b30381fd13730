/*
 * Lays out the task labels in the grid chosen by maxHogItems, writes names into them and strikes
 * out found ones. initHogLabels has to run first; until then the calls that take a position find
 * no label, log it and do nothing. One line serves all labels, so each strike refits and moves it
 * from wherever the last one left it. The simple task is separate: its goal and total are stored
 * first and joined with the found count on each update.
 */
#include "game/hud/HXTaskLists.h"

#include <cstddef>

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"

namespace {

// The centres are half the last column and row index, which centres the grid: four columns give
// 1.5 and three rows give 1. The three-label layout has a single row, so its row step is 0.
constexpr HXTaskLists::Grid kTwelve{12, 4, 1.5f, 0.15f, 1, 0.15f, 0.3f};
constexpr HXTaskLists::Grid kSix{6, 3, 1, 0.2f, 0.5f, 0.23f, 0.5f};
constexpr HXTaskLists::Grid kThree{3, 3, 1, 0.25f, 0, 0, 0.75f};

constexpr float kRowHeight = 0.4f;  // of the panel's height, for the centre row
constexpr int kLabelZOrder = 25;
constexpr int kLineZOrder = 26;
const hx::Color3B kSpecialColour{249, 67, 240};
const hx::Color3B kPlainColour{255, 255, 255};
constexpr float kNameFadeSeconds = 0.3f;
// Equal to kSweepSeconds, so the label and the line start to fade just as the sweep reaches the
// end of its run.
constexpr float kStrikeDelay = 0.4f;
constexpr float kStrikeFadeSeconds = 0.3f;
constexpr float kSweepSeconds = 0.4f;
constexpr float kLineOverhang = 1.15f;
constexpr float kFull = 100;
constexpr float kMaxNarrowWidth = 0.2f;  // of the HUD's width, in the three-label layout
constexpr float kNarrowScale = 0.5f;
constexpr float kSimpleShowSeconds = 0.1f;
constexpr float kSimpleHideDelay = 0.2f;

hx::Sequence* delayedFadeOut(float delay, float seconds) {
    return hx::Sequence::create(hx::DelayTime::create(delay), hx::FadeTo::create(seconds, 0));
}

}  // namespace

const HXTaskLists::Grid& HXTaskLists::gridFor(int maxItems) {
    if (maxItems == kTwelve.count) {
        return kTwelve;
    }
    if (maxItems == kSix.count) {
        return kSix;
    }
    return kThree;
}

const HXTaskLists::Grid& HXTaskLists::grid() const {
    // Looked up afresh on each call, so maxHogItems must keep the value it had when the labels
    // were built, or positions and sizes would follow another layout.
    return gridFor(maxHogItems);
}

hx::Size HXTaskLists::panelSize() const {
    return hud_.panel->getBoundingBox().size;
}

hx::Vec2 HXTaskLists::labelPosition(int position) const {
    const Grid& layout = grid();
    const hx::Size panel = panelSize();
    const auto column = static_cast<float>(position % layout.columns);
    // In the twelve-label grid, position 0 is column 0, row 0: 0.225 panel widths left of the
    // middle, at 0.55 of the panel's height. Position 11 is column 3, row 2: 0.225 to the right,
    // at 0.25.
    const int rowIndex = position / layout.columns;  // whole rows: the remainder is the column
    const auto row = static_cast<float>(rowIndex);
    return {0.5f * hud_.winSize.width + (column - layout.columnCentre) * layout.xStep * panel.width,
            (kRowHeight - (row - layout.rowCentre) * layout.yStep) * panel.height};
}

void HXTaskLists::initHogLabels() {
    if (!hud_.hogLabels.empty()) {
        hx::log("HUD: the task list is built already");
        return;
    }
    const Grid& layout = grid();
    for (int p = 0; p < layout.count; ++p) {
        hx::Label* label = HXHUDNodes::label("", 0, hx::TextAlignment::Center, layout.labelScale * scaleFactor);
        label->setPosition(labelPosition(p));
        hud_.addChild(label, kLabelZOrder);
        hud_.hogLabels.pushBack(label);
    }
    hx::ProgressBar* line = hx::ProgressBar::create(hx::Sprite::createWithSpriteFrameName("hog_line.png"));
    line->setType(hx::ProgressBar::Type::Bar);
    line->setMidpoint({0, 0});
    line->setBarChangeRate({0, 1});
    line->setScale(scaleFactor * spriteScale * spriteScale);
    // Invisible until the first strike raises the opacity.
    line->setOpacity(0);
    line->setPosition(labelPosition(0));
    // Full at rest; a strike sweeps it from empty to full again. (An endless repeat of a
    // zero-length progress would hold it the same way, but runs thousands of times a frame.)
    line->setPercentage(kFull);
    hud_.addChild(line, kLineZOrder);
    hud_.hogLine = line;
}

hx::Label* HXTaskLists::labelAt(int position, const char* operation) const {
    if (position < 0 || static_cast<std::size_t>(position) >= hud_.hogLabels.size()) {
        hx::log("HUD: %s: no task label at position %d (the list has %zu)", operation, position, hud_.hogLabels.size());
        return nullptr;
    }
    return hud_.hogLabels.at(static_cast<std::size_t>(position));
}

void HXTaskLists::showName(hx::Label* label, const std::string& text, bool special) const {
    label->setString(text);
    // Has to follow setString, because the check measures the label with its new text.
    checkLabelSize(label);
    label->setColor(special ? kSpecialColour : kPlainColour);
}

// Leaves the opacity alone, so a label already faded out by a removal stays unseen;
// changeLabelAtPosition is the call that brings it back.
void HXTaskLists::setLabelAtPosition(int position, const std::string& text, bool special) {
    if (hx::Label* label = labelAt(position, "setLabelAtPosition")) {
        showName(label, text, special);
    }
}

void HXTaskLists::changeLabelAtPosition(int position, const std::string& text, bool special) {
    if (hx::Label* label = labelAt(position, "changeLabelAtPosition")) {
        showName(label, text, special);
        HXHUDNodes::fadeTo(label, kNameFadeSeconds, HXHUDNodes::kOpaque);
    }
}

void HXTaskLists::removeLabelAtPosition(int position) {
    hx::Label* label = labelAt(position, "removeLabelAtPosition");
    if (label == nullptr) {
        return;
    }
    // Only the opacity changes. The label stays in the list with its text, so the position can
    // take another name later.
    label->runAction(delayedFadeOut(kStrikeDelay, kStrikeFadeSeconds));
    if (hud_.hogLine != nullptr) {
        strike(label);
    }
}

void HXTaskLists::strike(const hx::Label* label) {
    hx::ProgressBar* line = hud_.hogLine;
    const float lineWidth = line->getBoundingBox().size.width;
    const float labelWidth = label->getBoundingBox().size.width;
    // An empty name would shrink the line to nothing, and no later strike could stretch it again.
    if (lineWidth > 0 && labelWidth > 0) {
        line->setScaleX(line->getScaleX() * kLineOverhang * labelWidth / lineWidth);
    }
    line->setPosition(label->getPosition());
    line->setOpacity(HXHUDNodes::kOpaque);
    line->runAction(hx::ProgressFromTo::create(kSweepSeconds, 0, kFull));
    line->runAction(delayedFadeOut(kStrikeDelay, kStrikeFadeSeconds));
}

void HXTaskLists::checkLabelSize(hx::Label* label) const {
    if (grid().count != kThree.count) {
        return;
    }
    // Back to full scale before measuring, as an earlier long name may have left the label small.
    // On a HUD 1000 wide the limit is 200: a name 240 wide is shown at 160, while one of 190 keeps
    // its size.
    label->setScale(kThree.labelScale * scaleFactor);
    if (label->getBoundingBox().size.width > kMaxNarrowWidth * hud_.winSize.width) {
        label->setScale(kNarrowScale * scaleFactor);
    }
}

// Stores the goal and total without touching the label; the text changes at the next
// updateSimpleHOG.
void HXTaskLists::addSimpleHOG(const std::string& goal, int total) {
    hx::log("whatsup");
    hud_.simpleHogTotal = total;
    hud_.simpleHogGoal = goal;
}

void HXTaskLists::showSimpleHOGTask() {
    HXHUDNodes::fadeTo(hud_.simpleHogLabel, kSimpleShowSeconds, HXHUDNodes::kOpaque);
}

void HXTaskLists::hideSimpleHOGTask() {
    // The label stays up for 0.2 s before its 0.1 s fade.
    hud_.simpleHogLabel->runAction(delayedFadeOut(kSimpleHideDelay, kSimpleShowSeconds));
}

void HXTaskLists::updateSimpleHOG(int found) {
    // Goal "Keys" with a total of 5 and 2 found reads "Keys: 2/5". The count is shown as given,
    // without being held to the total.
    hud_.simpleHogLabel->setString(hud_.simpleHogGoal + ": " + std::to_string(found) + "/" +
                                   std::to_string(hud_.simpleHogTotal));
}
