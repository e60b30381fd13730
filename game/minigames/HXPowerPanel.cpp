/*
 * Runs a path puzzle over bulbs and wires described by a layout. setUpPanel fills the names and
 * may start the first blink; after that a tap enters at processMinigame, where a bulb extends the
 * path or resets it and the end terminal runs the circuit test. Each step ends in
 * highlightAvaliable, which refreshes availableBulbs, the list the next bulb tap is tested
 * against. Lighting and resetting ask for taps to be blocked for as long as they delay that
 * refresh, to keep taps off the old list.
 */
#include "game/minigames/HXPowerPanel.h"

#include <algorithm>

#include "engine/actions/FadeTo.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kBoard = "background_shitok";
constexpr const char* kWinScript = "minigame";
constexpr const char* kBulbSound = "library_bulb";
constexpr int kStartBulb = 1;
constexpr int kEndTerminalNumber = 0;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kBlinkHigh = 100;
constexpr float kBlinkHalfSeconds = 0.2f;
constexpr float kDarkenSeconds = 0.2f;
constexpr float kSwitchSeconds = 0.3f;
constexpr float kWireSeconds = 0.1f;

// Fades a bulb or wire to `opacity` and sets its shown flag to match.
void switchPiece(const HXLayer& layer, const std::string& name, float seconds, uint8_t opacity) {
    if (hx::Node* node = MinigameKit::piece(layer, name)) {
        node->runAction(hx::FadeTo::create(seconds, opacity));
    }
    // The flag changes at once, while the sprite is still fading, so the circuit test does not
    // depend on the animation.
    MinigameKit::setShown(layer, name, opacity != 0);
}

void stopActions(const HXLayer& layer, const std::string& name) {
    if (hx::Node* node = MinigameKit::piece(layer, name)) {
        node->stopAllActions();
    }
}

// A missing sprite counts as gone, but one halfway through a fade does not.
bool isGone(const HXLayer& layer, const std::string& name) {
    const hx::Node* node = MinigameKit::piece(layer, name);
    return node == nullptr || node->getOpacity() == 0;
}

}  // namespace

HXPowerPanel::HXPowerPanel(const PowerPanelLayout& layout) : layout_(layout) {}

void HXPowerPanel::setUpPanel() {
    // Names and the start position must be ready before the first highlight, which looks bulbs up
    // by number in bulbNames.
    bulbNames.assign(1, kEndTerminal);
    for (int bulb = 1; bulb <= layout_.bulbs; ++bulb) {
        std::string name = MinigameKit::pieceName(layout_.bulbPrefix, bulb);
        name += layout_.bulbSuffix;
        bulbNames.push_back(name);
    }
    currentBulb = kStartBulb;
    lastLitBulb = -1;
    // A panel with a second gate waits for it (or for "start_minigame") before the first blink.
    const bool gateMissing = !layout_.secondGate.empty() && isGone(*this, layout_.secondGate);
    if (!gateMissing) {
        highlightAvaliable();
    }
    wireNames.clear();
    for (const PowerPanelLayout::Wire& wire : layout_.wires) {
        wireNames.emplace_back(wire.name);
    }
}

std::vector<int32_t> HXPowerPanel::getBulbsAvaliable() const {
    // A bulb without an entry has no successors: with 6 entries, indexes 0 to 5, bulb 6 yields an
    // empty list and further bulb taps do nothing.
    if (currentBulb < 1 || currentBulb >= static_cast<int>(layout_.nextBulbs.size())) {
        return {};
    }
    return layout_.nextBulbs.at(static_cast<std::size_t>(currentBulb));
}

bool HXPowerPanel::containsBulbId(int id) const {
    return std::find(availableBulbs.begin(), availableBulbs.end(), id) != availableBulbs.end();
}

void HXPowerPanel::highlightAvaliable() {
    availableBulbs = getBulbsAvaliable();
    // This also darkens bulbs that blinked for the previous step and were passed over.
    for (int bulb = 2; bulb <= layout_.bulbs; ++bulb) {
        const std::string& name = bulbNames.at(static_cast<std::size_t>(bulb));
        if (!MinigameKit::isShown(*this, name)) {
            MinigameKit::fadePiece(*this, name, 0, kDarkenSeconds);
        }
    }
    // Lit neighbours stay in the list although they do not blink, so that tapBulb can answer a
    // step back onto them with a reset.
    for (const int bulb : availableBulbs) {
        const std::string& name = bulbNames.at(static_cast<std::size_t>(bulb));
        if (!MinigameKit::isShown(*this, name)) {
            MinigameKit::startBlink(MinigameKit::piece(*this, name), kBlinkHigh, 0, kBlinkHalfSeconds);
        }
    }
}

void HXPowerPanel::resetMinigame() {
    setBusy(kSwitchSeconds);
    if (hx::Node* end = MinigameKit::piece(*this, kEndTerminal)) {
        end->runAction(hx::FadeTo::create(kSwitchSeconds, 0));
    }
    const auto switchOff = [this](const std::string& name) {
        // A blink left running would keep writing the opacity that the fade is bringing down to 0.
        if (layout_.resetStopsActions) {
            stopActions(*this, name);
        }
        switchPiece(*this, name, kSwitchSeconds, 0);
    };
    // Bulb 1 stays lit as the start, and index 0, the end terminal, was faded above without
    // touching a flag.
    for (std::size_t bulb = 2; bulb < bulbNames.size(); ++bulb) {
        switchOff(bulbNames.at(bulb));
    }
    for (const std::string& wire : wireNames) {
        switchOff(wire);
    }
    // lastLitBulb keeps its old number; a full board after a reset needs new bulbs lit, and each
    // of those renews it.
    currentBulb = kStartBulb;
    runAfterDelay(kSwitchSeconds, [this] { highlightAvaliable(); });
}

bool HXPowerPanel::acceptsTaps() const {
    if (busy || !MinigameKit::isPresent(*this, kBoard)) {
        return false;
    }
    return layout_.secondGate.empty() || MinigameKit::isPresent(*this, layout_.secondGate);
}

void HXPowerPanel::processMinigame(const std::string& name) {
    if (!acceptsTaps()) {
        return;
    }
    if (!layout_.resetButton.empty() && name == layout_.resetButton) {
        resetMinigame();
        return;
    }
    if (const int bulb = litBulbNamed(name); bulb != 0) {
        tapBulb(bulb);
    } else if (name == kEndTerminal) {
        tapEndTerminal();
    }
}

int HXPowerPanel::litBulbNamed(const std::string& name) const {
    for (int bulb = 2; bulb < static_cast<int>(bulbNames.size()); ++bulb) {
        if (bulbNames.at(static_cast<std::size_t>(bulb)) == name) {
            return bulb;
        }
    }
    // Bulb numbers here start at 2, so 0 is free to mean no match; a tap on bulb 1 ends here too.
    return 0;
}

void HXPowerPanel::tapBulb(int bulb) {
    if (!containsBulbId(bulb)) {
        return;
    }
    gameManager->playEffect(kBulbSound);
    // A blinking bulb peaks at opacity 100, so it does not pass for a lit one at 255.
    if (MinigameKit::isPresent(*this, bulbNames.at(static_cast<std::size_t>(bulb)))) {
        resetMinigame();
    } else {
        lightBulb(bulb);
    }
}

void HXPowerPanel::lightBulb(int bulb) {
    setBusy(kSwitchSeconds);
    const std::string& name = bulbNames.at(static_cast<std::size_t>(bulb));
    // The blink has to end first, or it would go on changing the opacity during the fade to full.
    stopActions(*this, name);
    switchPiece(*this, name, kSwitchSeconds, kOpaque);
    lastLitBulb = bulb;
    // The wire is looked up while currentBulb is still the previous bulb; after the next
    // assignment both ends would be the same.
    lightWire(wireBetween(currentBulb, bulb));
    currentBulb = bulb;
    runAfterDelay(kSwitchSeconds, [this] { highlightAvaliable(); });
}

void HXPowerPanel::tapEndTerminal() {
    if (layout_.endLightsWire) {
        // The wire lights before the test; if the test fails, the reset switches it off with the
        // others.
        lightWire(wireBetween(kEndTerminalNumber, currentBulb));
    }
    checkMinigame();
}

void HXPowerPanel::lightWire(const std::string& name) {
    if (!name.empty()) {
        switchPiece(*this, name, kWireSeconds, kOpaque);
    }
}

std::string HXPowerPanel::wireBetween(int first, int second) const {
    // Layout wires store the lower number first, so a step from bulb 7 to bulb 4 is searched as 4
    // to 7.
    const int from = std::min(first, second);
    const int to = std::max(first, second);
    for (const PowerPanelLayout::Wire& wire : layout_.wires) {
        if (wire.from == from && wire.to == to) {
            return wire.name;
        }
    }
    return {};
}

void HXPowerPanel::checkMinigame() {
    bool allLit = true;
    for (int bulb = 2; bulb <= layout_.bulbs; ++bulb) {
        allLit = allLit && MinigameKit::isShown(*this, bulbNames.at(static_cast<std::size_t>(bulb)));
    }
    // Where the end terminal needs a wire, lighting every bulb is not enough: a path ending on
    // bulb 5 fails unless the layout has a wire from 0 to 5.
    const bool endsOnAWire = !layout_.endLightsWire || !wireBetween(kEndTerminalNumber, lastLitBulb).empty();
    if (allLit && endsOnAWire) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    } else {
        resetMinigame();
    }
}

// Finishes without the circuit test: bulbs are faded in whatever the path, while wires and
// currentBulb stay as they are.
void HXPowerPanel::completeMinigame() {
    if (minigameComplete) {
        return;
    }
    for (int bulb = 2; bulb <= layout_.bulbs; ++bulb) {
        MinigameKit::fadePiece(*this, bulbNames.at(static_cast<std::size_t>(bulb)), kOpaque, kSwitchSeconds);
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

nlohmann::json HXPowerPanel::boardState() const {
    return {{"availableBulbs", availableBulbs}, {"currentBulb", currentBulb}, {"lastLitBulb", lastLitBulb}};
}
