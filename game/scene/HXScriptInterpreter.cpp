/*
 * Runs the location's scripts. A text is cut into commands, the leading word is looked up in the
 * layer's commandTypes, and a handler is called from one of two tables, for bare words or for
 * words with arguments; "if" is dispatched separately. Blocks in braces go back through the same
 * runner, at once or, for a delay, from an action on the layer. Handlers work on the layer, its
 * HUD and the game manager, and look names up when they run, so the layer's tables must be filled
 * first. The nesting depth and the origin texts are shared by nested runs.
 */
#include "game/scene/HXScriptInterpreter.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXScriptOrigin.h"
#include "game/scene/HXScriptSyntax.h"
#include "game/scene/ScriptText.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"
#include "game/widgets/HXSprite.h"

namespace {

constexpr const char* kErrorTitle = "Script error";
constexpr const char* kBadSprite = "Incorrect sprite name in command:";
constexpr const char* kBadParticleSystem = "Incorrect particle system name in command:";
constexpr float kCloseupBusySeconds = 0.2f;
constexpr float kSceneFadeSeconds = 0.5f;
constexpr float kVideoFadeSeconds = 0.5f;
constexpr float kSwitchFadeSeconds = 0.3f;
// The collapsed text of a part of a command, "" when the part is missing.
std::string collapsed(const std::string& command, const HXScriptSyntax::Span& part) {
    return reduce(part.of(command));
}

// A decimal number at the start of `text` (leading white space skipped); 0 when there is none or
// it is not finite.
float leadingNumber(const std::string& text) {
    // Parsing stops at the first character that cannot belong to the number, so "1.5)" gives 1.5;
    // delay() relies on this. "inf" and "nan" do parse, hence the finite check.
    const float value = std::strtof(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

// A duration in seconds: a negative or unreadable one is 0.
float leadingSeconds(const std::string& text) {
    const float seconds = leadingNumber(text);
    return seconds > 0 ? seconds : 0.0f;
}

// A decimal integer at the start of `text`, held to the 32-bit range.
int32_t leadingInteger(const std::string& text) {
    // strtoll holds an overflowing number at the limits of long long, so the comparisons below
    // still see the right side: "3000000000" ends as 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// The interpreter's depth of nested script runs, kept right for every way out of a run.
class NestingScope {
public:
    explicit NestingScope(int& nesting) : nesting_(nesting) { ++nesting_; }
    ~NestingScope() { --nesting_; }
    // A copy would lower the counter a second time when it is destroyed.
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    int& nesting_;
};

// The hook of goto_scene.
HXScriptInterpreter::SceneFactory& loaderFactory() {
    // Created on first use, so the factory can be set from another file's static initialisation
    // without depending on the order of the two.
    static HXScriptInterpreter::SceneFactory factory;
    return factory;
}

}  // namespace

// The factory is shared by every interpreter. Setting an empty one is allowed: goto_scene then
// logs a warning and stays in the current scene.
void HXScriptInterpreter::setLoaderSceneFactory(SceneFactory factory) {
    loaderFactory() = std::move(factory);
}

const HXScriptInterpreter::SceneFactory& HXScriptInterpreter::loaderSceneFactory() {
    return loaderFactory();
}

// --- running scripts ---

void HXScriptInterpreter::runScript(const std::string& script, const std::string& origin) {
    // The outer script's origin and text are kept and put back after the run, so a report from a
    // later command of the outer script names that script again and not the one it called. Blocks
    // use the other overload and keep the origin they stand in.
    const std::string outerOrigin = std::exchange(origin_, origin);
    const std::string outerText = std::exchange(originText_, script);
    runScript(script);
    origin_ = outerOrigin;
    originText_ = outerText;
}

// Takes one command off the front at a time, runs it, and only then looks at the rest. A command
// therefore sees the effects of the ones before it, and a broken tail does not stop the commands
// in front of it.
void HXScriptInterpreter::runScript(const std::string& script) {
    if (script.empty()) {
        return;
    }
    // A named script that runs itself would otherwise recurse until the stack is used up. The
    // refused script is skipped, and the scripts around it go on with their next command.
    if (nesting_ >= kMaxNesting) {
        warn("Script nested more than " + std::to_string(kMaxNesting) + " levels deep, not run: " + script);
        return;
    }
    // Counted only after the depth check, so a refused run leaves the depth as it was.
    NestingScope scope(nesting_);
    std::string rest = script;
    while (!rest.empty()) {
        const std::size_t end = HXScriptSyntax::commandEnd(rest);
        // The last command needs no separator, but braces still open at that point mean that a
        // block was not closed. The text is reported and then run as a single command all the
        // same.
        if (end >= rest.size() && HXScriptSyntax::openBraces(rest) != 0) {
            warn("Unbalanced braces: from here on the script is one command: " + rest);
        }
        runCommand(reduce(rest.substr(0, end)));
        // This test must come before the cut below: with end at the text's size, substr(end + 1)
        // would throw, and with npos the sum wraps to 0 and the same text would run forever.
        if (end >= rest.size()) {
            return;
        }
        rest = checkScript(rest.substr(end + 1));
    }
}

// The whole text is tried as a bare word first, then the word in front of the first brace. A known
// word that has no bare handler falls through to the second lookup if it has parentheses, and to
// the warning if it has none.
void HXScriptInterpreter::runCommand(const std::string& command) {
    if (command.empty()) {
        return;
    }
    // Script text is passed as an argument and not as the format, so a percent sign in a script
    // cannot be taken for a conversion.
    hx::log("%s", command.c_str());
    const auto bare = layer_.commandTypes.find(command);
    if (bare != layer_.commandTypes.end()) {
        const auto handler = bareHandlers().find(bare->second);
        if (handler != bareHandlers().end()) {
            (this->*handler->second)(Command{command, ""});
            return;
        }
    }
    if (command.find('(') == std::string::npos) {
        // Not a command: reported for whoever debugs the script, then ignored. Standard output
        // belongs to the host (the desktop player's dumps).
        warn("Not a command, ignored: " + command);
        return;
    }
    const auto word = layer_.commandTypes.find(getStringBeforeFirstBrace(command));
    if (word == layer_.commandTypes.end()) {
        warn("Unknown command word \"" + getStringBeforeFirstBrace(command) + "\", ignored: " + command);
        return;
    }
    // Handled before the table because it needs the raw command with its blocks, not a collapsed
    // argument list.
    if (word->second == CommandType::If) {
        runIf(command);
        return;
    }
    // Bare words written with parentheses and conditions used as commands have no handler here.
    const auto handler = callHandlers().find(word->second);
    if (handler != callHandlers().end()) {
        (this->*handler->second)(Command{command, collapsed(command, HXScriptSyntax::arguments(command))});
    }
}

// Whatever cannot be decided counts as false: an unknown word, a word that is no condition, or an
// object that is not there. An "if" with a mistyped condition therefore runs its else block.
bool HXScriptInterpreter::evaluate(const std::string& condition) const {
    const auto word = layer_.commandTypes.find(getStringBeforeFirstBrace(condition));
    if (word == layer_.commandTypes.end()) {
        return false;
    }
    const std::string arguments = getStringInBraces(condition);
    const std::string first = getArgument(arguments, 1);
    const std::string second = getArgument(arguments, 2);
    if (word->second == CommandType::CheckVariable) {
        return gameManager().checkVariable(first, second);
    }
    if (word->second != CommandType::IsShown && word->second != CommandType::IsActive) {
        return false;
    }
    // Uses the quiet lookup, so a wrong name in a condition gives a log line and not a message
    // box.
    const Target tested = findTarget(first);
    if (!tested) {
        warn("Condition names no object of the location, taken as false: " + condition);
        return false;
    }
    const bool state = word->second == CommandType::IsShown ? tested.object->shown : tested.object->active;
    // Only the exact word "true" asks for a set switch. Any other second argument, or a missing
    // one, asks for a cleared switch, so for a hidden object with "false" the condition holds.
    return state == (second == "true");
}

// --- structured commands ---

void HXScriptInterpreter::runIf(const std::string& command) {
    const std::size_t blockAt = command.find('{');
    if (blockAt == std::string::npos) {
        warn("if without a block, ignored: " + command);
        return;
    }
    // The condition is evaluated once, before either block runs, so a block that changes the
    // tested variable cannot make the other one run as well.
    const bool holds = evaluate(collapsed(command, HXScriptSyntax::head(command, blockAt)));
    const std::size_t elseAt = HXScriptSyntax::elseKeyword(command);
    if (elseAt == std::string::npos) {
        if (holds) {
            runBlock(getStringInCurlyBraces(command));
        }
        return;
    }
    // The spans are positions in the command, so they have to be applied to the same unchanged
    // text they were computed from.
    runBlock(
        (holds ? HXScriptSyntax::thenBlock(command, elseAt) : HXScriptSyntax::elseBlock(command, elseAt)).of(command));
}

// Runs the block at once, one nesting level deeper and under the current origin.
void HXScriptInterpreter::runBlock(const std::string& block) {
    runScript(checkScript(block));
}

void HXScriptInterpreter::scheduleBlock(float seconds, const std::string& block) {
    HXLayer* layer = &layer_;
    // The origin is fixed now, because origin_ may belong to another script by the time the block
    // runs.
    const std::string origin = HXScriptOrigin::delayedIn(origin_);
    // The callback holds its own copies of the block and the origin, since the command they came
    // from is gone when the delay ends. Commands after the delay do not wait for it.
    layer_.runAction(hx::Sequence::create(hx::DelayTime::create(seconds), hx::CallFunc::create([layer, block, origin] {
                                              layer->runScript(checkScript(block), origin);
                                          })));
}

// The layer's own selection goes first, with "none" meaning that there is none. While it is set,
// the HUD is not asked, so an item selected there does not match.
bool HXScriptInterpreter::isSelected(const std::string& item) const {
    if (layer_.selectedSprite != "none") {
        return layer_.selectedSprite == item;
    }
    const HXHUDLayer* display = hud();
    return display != nullptr && display->checkSelectedItem(item);
}

// --- lookups ---

std::string HXScriptInterpreter::Command::argument(int n) const {
    return getArgument(arguments, n);
}

// The quiet lookup, for callers that decide themselves what a missing object means; target() adds
// the message box.
HXScriptInterpreter::Target HXScriptInterpreter::findTarget(const std::string& name) const {
    hx::Node* node = layer_.nodeByName(name);
    return Target{node, HXLayer::objectOf(node)};
}

HXScriptInterpreter::Target HXScriptInterpreter::target(const Command& command, int argument) const {
    const Target found = findTarget(command.argument(argument));
    if (!found) {
        showScriptError(kBadSprite, command.text);
    }
    return found;
}

hx::ParticleSystem* HXScriptInterpreter::particleSystem(const Command& command) const {
    const auto found = layer_.particleSystems.find(command.argument(1));
    // An entry without a system is treated like a missing name, so callers have a single null
    // check to make.
    if (found == layer_.particleSystems.end() || found->second == nullptr) {
        showScriptError(kBadParticleSystem, command.text);
        return nullptr;
    }
    return found->second;
}

// May return null, so callers test the result and leave out only the HUD part of their work.
HXHUDLayer* HXScriptInterpreter::hud() const {
    if (layer_.hud == nullptr) {
        hx::log("The location has no HUD yet; the command leaves it out");
    }
    return layer_.hud;
}

// The layer's own manager takes precedence; the shared one steps in when the layer has none.
HXGameManager& HXScriptInterpreter::gameManager() const {
    return layer_.gameManager != nullptr ? *layer_.gameManager : *HXGameManager::sharedGameManager();
}

// --- reports ---

void HXScriptInterpreter::showScriptError(const char* kind, const std::string& command) const {
    std::string text = kind;
    text += command;
    text += '\n';
    text += HXScriptOrigin::describe(layer_.locationName, origin_, originText_);
    hx::MessageBox::show(text, kErrorTitle);
}

void HXScriptInterpreter::warn(const std::string& message) const {
    // The script text is left out of the origin here, unlike in the message box, which keeps a log
    // entry short.
    hx::logWarning("%s (%s)", message.c_str(), HXScriptOrigin::describe(layer_.locationName, origin_, "").c_str());
}

// Only reports. The calling command goes on and shows whatever the lookup returns.
void HXScriptInterpreter::expectString(const std::string& key, const Command& command) const {
    if (!gameManager().getStrings().has(key)) {
        warn("No string \"" + key + "\" in the " + languageSuffix + " table, an empty text shows: " + command.text);
    }
}

// --- the command tables ---

const std::map<HXScriptInterpreter::CommandType, HXScriptInterpreter::Handler>& HXScriptInterpreter::bareHandlers() {
    // A new bare command needs its word in the layer's commandTypes as well as an entry here.
    // Without the entry the word is reported as no command.
    static const std::map<CommandType, Handler> handlers = {
        {CommandType::HideCloseup, &HXScriptInterpreter::hideCloseup},
        {CommandType::ShowJournal, &HXScriptInterpreter::showJournal},
        {CommandType::HideHud, &HXScriptInterpreter::hideHud},
        {CommandType::ShowInventory, &HXScriptInterpreter::showInventory},
        {CommandType::HideInventory, &HXScriptInterpreter::hideInventory},
        {CommandType::ShowProf, &HXScriptInterpreter::showProf},
        {CommandType::HideProf, &HXScriptInterpreter::hideProf},
        {CommandType::HideProfText, &HXScriptInterpreter::hideProfText},
        {CommandType::StartMinigame, &HXScriptInterpreter::startMinigame},
        {CommandType::ClearProfile, &HXScriptInterpreter::clearProfile},
        {CommandType::ShowRate, &HXScriptInterpreter::showRate},
    };
    return handlers;
}

const std::map<HXScriptInterpreter::CommandType, HXScriptInterpreter::Handler>& HXScriptInterpreter::callHandlers() {
    // A word that is known to commandTypes but has no entry here does nothing and gives no
    // warning, so a new command has to be added in both places.
    static const std::map<CommandType, Handler> handlers = {
        {CommandType::ShowCloseup, &HXScriptInterpreter::showCloseup},
        {CommandType::GotoScene, &HXScriptInterpreter::gotoScene},
        {CommandType::AddPage, &HXScriptInterpreter::addPage},
        {CommandType::AddItem, &HXScriptInterpreter::addItem},
        {CommandType::RemoveItem, &HXScriptInterpreter::removeItem},
        {CommandType::ShowProfText, &HXScriptInterpreter::showProfText},
        {CommandType::SetVariable, &HXScriptInterpreter::setVariable},
        {CommandType::IncreaseVariable, &HXScriptInterpreter::increaseVariable},
        {CommandType::DecreaseVariable, &HXScriptInterpreter::decreaseVariable},
        {CommandType::SetBusy, &HXScriptInterpreter::setBusy},
        {CommandType::Delay, &HXScriptInterpreter::delay},
        {CommandType::RunScript, &HXScriptInterpreter::runNamedScript},
        {CommandType::RunAction, &HXScriptInterpreter::runAction},
        {CommandType::StopAllActions, &HXScriptInterpreter::stopAllActions},
        {CommandType::Remove, &HXScriptInterpreter::remove},
        {CommandType::Appear, &HXScriptInterpreter::appear},
        {CommandType::OnClickWith, &HXScriptInterpreter::onClickWith},
        {CommandType::Echo, &HXScriptInterpreter::echo},
        {CommandType::SetShown, &HXScriptInterpreter::setShown},
        {CommandType::SetHidden, &HXScriptInterpreter::setHidden},
        {CommandType::SetActive, &HXScriptInterpreter::setActive},
        {CommandType::SetInactive, &HXScriptInterpreter::setInactive},
        {CommandType::SetAnchor, &HXScriptInterpreter::setAnchor},
        {CommandType::AddHint, &HXScriptInterpreter::addHint},
        {CommandType::RemoveHint, &HXScriptInterpreter::removeHint},
        {CommandType::Sound, &HXScriptInterpreter::sound},
        {CommandType::PlayVideo, &HXScriptInterpreter::playVideo},
        {CommandType::HideParticleSystem, &HXScriptInterpreter::hideParticleSystem},
        {CommandType::StopParticleSystem, &HXScriptInterpreter::stopParticleSystem},
        {CommandType::ShowParticleSystem, &HXScriptInterpreter::showParticleSystem},
        {CommandType::SetZoom, &HXScriptInterpreter::setZoom},
    };
    return handlers;
}

// --- bare commands ---

void HXScriptInterpreter::hideCloseup(const Command& /*command*/) {
    layer_.closeupOpen = false;
    // Runs while currentCloseup still holds the name of the close-up being hidden; the name is
    // reset only afterwards.
    layer_.hideCloseUp();
    layer_.currentCloseup = "none";
}

void HXScriptInterpreter::showJournal(const Command& /*command*/) {
    if (HXHUDLayer* display = hud()) {
        display->showJournal();
    }
}

void HXScriptInterpreter::hideHud(const Command& /*command*/) {
    if (HXHUDLayer* display = hud()) {
        display->hideHUD();
    }
}

void HXScriptInterpreter::showInventory(const Command& /*command*/) {
    if (HXHUDLayer* display = hud()) {
        display->showInventory();
    }
}

void HXScriptInterpreter::hideInventory(const Command& /*command*/) {
    if (HXHUDLayer* display = hud()) {
        display->hideInventory();
    }
}

void HXScriptInterpreter::showProf(const Command& /*command*/) {
    // The view is centred even when there is no HUD to show anything on.
    layer_.centerView();
    if (HXHUDLayer* display = hud()) {
        display->showProf();
    }
}

void HXScriptInterpreter::hideProf(const Command& /*command*/) {
    if (HXHUDLayer* display = hud()) {
        display->hideProf();
    }
}

void HXScriptInterpreter::hideProfText(const Command& /*command*/) {
    if (HXHUDLayer* display = hud()) {
        display->hideProfText();
    }
}

void HXScriptInterpreter::startMinigame(const Command& /*command*/) {
    layer_.startMinigame();
}

void HXScriptInterpreter::clearProfile(const Command& /*command*/) {
    // Nothing is cleared here. Only the request is recorded, so the rest of the script still works
    // with the profile's current variables.
    gameManager().profileClearPending = true;
    gameManager().showRate = true;
}

void HXScriptInterpreter::showRate(const Command& /*command*/) {
    if (gameManager().rated) {
        return;
    }
    if (HXHUDLayer* display = hud()) {
        display->showRateWindow();
    }
}

// --- call and block commands ---

void HXScriptInterpreter::showCloseup(const Command& command) {
    const std::string name = command.argument(1);
    // Opening a close-up the location does not have would leave every tap to an empty view.
    if (layer_.closeupNodes.find(name) == layer_.closeupNodes.end()) {
        warn("No close-up \"" + name + "\" in the location, not opened: " + command.text);
        return;
    }
    // The name and the open flag are set first because showCloseUp() gets no argument that says
    // which close-up to show.
    layer_.currentCloseup = name;
    layer_.closeupOpen = true;
    layer_.setBusy(kCloseupBusySeconds);
    layer_.showCloseUp();
}

void HXScriptInterpreter::gotoScene(const Command& command) {
    // Set before the factory is called, so the loader scene can already read its destination while
    // it is being created. It stays set even when no loader comes back.
    nextScene = command.argument(1);
    const SceneFactory& factory = loaderSceneFactory();
    // Calling an empty std::function would throw, so it is tested first.
    hx::Scene* loader = factory ? factory() : nullptr;
    if (loader == nullptr) {
        hx::logWarning("goto_scene: no loader scene to switch to \"%s\"", nextScene.c_str());
        return;
    }
    hx::Director::shared().replaceSceneWithFade(kSceneFadeSeconds, loader);
}

void HXScriptInterpreter::addPage(const Command& command) {
    if (HXHUDLayer* display = hud()) {
        // A missing or unreadable number becomes page 0.
        display->addPage(leadingInteger(command.argument(1)));
    }
}

// The optional second argument names the object the item starts from. If that object is missing,
// the item is added without a start position and the error is shown afterwards, so a mistyped name
// does not cost the player the item.
void HXScriptInterpreter::addItem(const Command& command) {
    HXHUDLayer* display = hud();
    const std::string item = command.argument(1);
    if (command.argument(2).empty()) {
        if (display != nullptr) {
            display->addItem(item);
        }
        return;
    }
    const Target from = findTarget(command.argument(2));
    if (!from) {
        if (display != nullptr) {
            display->addItem(item);
        }
        showScriptError(kBadSprite, command.text);
        return;
    }
    if (display != nullptr) {
        // The parent's conversion also places nested sprites right; for a batch's sprite it is the
        // layer's own.
        const hx::Node* parent = from.node->getParent() != nullptr ? from.node->getParent() : &layer_;
        display->addItem(item, parent->convertToWorldSpace(from.node->getPosition()));
    }
}

void HXScriptInterpreter::removeItem(const Command& command) {
    if (HXHUDLayer* display = hud()) {
        display->removeItem(command.argument(1));
    }
}

void HXScriptInterpreter::showProfText(const Command& command) {
    expectString(command.argument(1), command);
    if (HXHUDLayer* display = hud()) {
        display->showProfText(command.argument(1));
    }
}

void HXScriptInterpreter::setVariable(const Command& command) {
    gameManager().setVariable(command.argument(1), command.argument(2));
}

void HXScriptInterpreter::increaseVariable(const Command& command) {
    stepVariable(command, 1);
}

void HXScriptInterpreter::decreaseVariable(const Command& command) {
    stepVariable(command, -1);
}

// The sum is made in 64 bits and then held to the 32-bit range: 2147483647 plus 1 stays 2147483647
// instead of overflowing. The result goes back as text, the form in which variables are set.
void HXScriptInterpreter::stepVariable(const Command& command, int step) {
    const std::string name = command.argument(1);
    const int64_t value = static_cast<int64_t>(gameManager().getVariable(name)) + step;
    const int64_t held = value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : value);
    gameManager().setVariable(name, itoa(static_cast<int>(held)));
}

// The first argument picks the form. A number, as in "0.5", makes the whole layer busy for that
// time; anything else is an object's name, and the second argument gives the seconds. An object
// whose name reads as a number cannot be reached this way.
void HXScriptInterpreter::setBusy(const Command& command) {
    if (isFloat(command.argument(1))) {
        layer_.setBusy(leadingSeconds(command.argument(1)));
        return;
    }
    const Target busy = target(command, 1);
    if (!busy) {
        return;
    }
    auto* sprite = dynamic_cast<HXSprite*>(busy.node);
    if (sprite == nullptr) {
        warn("set_busy applies to sprites only, ignored: " + command.text);
        return;
    }
    sprite->setBusy(leadingSeconds(command.argument(2)));
}

void HXScriptInterpreter::delay(const Command& command) {
    const std::string& text = command.text;
    const std::size_t blockAt = text.find('{');
    if (blockAt == std::string::npos) {
        warn("delay without a block, ignored: " + text);
        return;
    }
    const std::size_t open = text.find('(');
    // The comparison also covers a command without "(", because npos is larger than any position;
    // a "(" found only inside the block counts as none, and both give 0 seconds. For "delay(1.5){"
    // the positions are 5 and 10, so the cut is "1.5)" and the number reads as 1.5.
    const float seconds = open < blockAt ? leadingSeconds(text.substr(open + 1, blockAt - open - 1)) : 0.0f;
    scheduleBlock(seconds, getStringInCurlyBraces(text));
}

void HXScriptInterpreter::runNamedScript(const Command& command) {
    const std::string name = command.argument(1);
    if (layer_.scripts.find(name) == layer_.scripts.end()) {
        warn("No script \"" + name + "\" in the location, nothing runs: " + command.text);
        return;
    }
    // Runs to its end before the next command of the calling script, and counts toward the nesting
    // limit. The origin passed here makes reports name this script.
    runScript(layer_.scriptNamed(name), HXScriptOrigin::named(name));
}

void HXScriptInterpreter::runAction(const Command& command) {
    HXActionManager* animations =
        layer_.actionManager != nullptr ? layer_.actionManager : HXActionManager::sharedActionManager();
    hx::FiniteTimeAction* action = animations->getActionByName(command.argument(2));
    const Target animated = target(command, 1);
    // A wrong object name has been reported by target(); an action that was not found is passed
    // over here without a report.
    if (animated && action != nullptr) {
        animated.node->runAction(action);
    }
}

void HXScriptInterpreter::stopAllActions(const Command& command) {
    if (const Target stopped = target(command, 1)) {
        // This also ends a fade begun by appear or remove. The picture then keeps the opacity
        // reached so far, while the switches already have their final values.
        stopped.node->stopAllActions();
    }
}

void HXScriptInterpreter::remove(const Command& command) {
    fadeSwitched(command, false);
}

void HXScriptInterpreter::appear(const Command& command) {
    fadeSwitched(command, true);
}

// The switches change at once and only the opacity takes time, so a condition in the very next
// command already sees the new state although the picture is still fading.
void HXScriptInterpreter::fadeSwitched(const Command& command, bool on) {
    const Target faded = target(command, 1);
    if (!faded) {
        return;
    }
    faded.object->active = on;
    faded.object->shown = on;
    faded.node->runAction(hx::FadeTo::create(kSwitchFadeSeconds, on ? 255 : 0));
}

void HXScriptInterpreter::onClickWith(const Command& command) {
    const std::string& text = command.text;
    const std::size_t blockAt = text.find('{');
    if (blockAt == std::string::npos) {
        warn("on_click_with without a block, ignored: " + text);
        return;
    }
    // The selection is tested when the command runs, and the block follows immediately if the item
    // matches. Without a match nothing happens and nothing is logged.
    if (isSelected(collapsed(text, HXScriptSyntax::head(text, blockAt)))) {
        runBlock(getStringInCurlyBraces(text));
    }
}

void HXScriptInterpreter::echo(const Command& command) {
    expectString(command.argument(1), command);
    if (HXHUDLayer* display = hud()) {
        display->showScreenText(gameManager().stringByName(command.argument(1)));
    }
}

// Changes the switch alone and leaves the opacity as it is, unlike appear. For a sprite in the
// save list, the switch also decides the opacity when the state is restored.
void HXScriptInterpreter::setShown(const Command& command) {
    if (const Target switched = target(command, 1)) {
        switched.object->shown = true;
    }
}

void HXScriptInterpreter::setHidden(const Command& command) {
    if (const Target switched = target(command, 1)) {
        switched.object->shown = false;
    }
}

void HXScriptInterpreter::setActive(const Command& command) {
    if (const Target switched = target(command, 1)) {
        switched.object->active = true;
    }
}

void HXScriptInterpreter::setInactive(const Command& command) {
    if (const Target switched = target(command, 1)) {
        switched.object->active = false;
    }
}

// Moves the position along with the anchor so that the picture stays where it is; a new anchor
// alone would make it jump. With a box of 100 by 40 and the anchor going from (0.5, 0.5) to (0,
// 0), the shift is (-50, -20), so position (200, 100) becomes (150, 80), where the lower left
// corner already was. Missing coordinates read as 0.
void HXScriptInterpreter::setAnchor(const Command& command) {
    const Target moved = target(command, 1);
    if (!moved) {
        return;
    }
    const hx::Vec2 anchor(leadingNumber(command.argument(2)), leadingNumber(command.argument(3)));
    const hx::Vec2 current = moved.node->getAnchorPoint();
    const hx::Size box = moved.node->getBoundingBox().size;
    const hx::Vec2 shift((anchor.x - current.x) * box.width, (anchor.y - current.y) * box.height);
    moved.node->setPosition(moved.node->getPosition() + shift);
    moved.node->setAnchorPoint(anchor);
}

void HXScriptInterpreter::addHint(const Command& command) {
    changeHint(command, &HXGameManager::addHint);
}

void HXScriptInterpreter::removeHint(const Command& command) {
    changeHint(command, &HXGameManager::removeHint);
}

// Adding and removing share this method so that both fill in the same defaults, and a hint added
// in the short form can be removed in the short form. With only "key" given, the call receives
// "key", "none", the current location, "none" and false.
void HXScriptInterpreter::changeHint(const Command& command, HintChange change) {
    const std::string item = command.argument(1);
    if (item.empty()) {
        return;
    }
    const auto orDefault = [](const std::string& value, const std::string& fallback) {
        return value.empty() ? fallback : value;
    };
    (gameManager().*change)(item, orDefault(command.argument(2), "none"),
                            orDefault(command.argument(3), layer_.locationName), orDefault(command.argument(4), "none"),
                            command.argument(5) == "true");
}

void HXScriptInterpreter::sound(const Command& command) {
    gameManager().playEffect(command.argument(1));
}

// The HUD, the music and the effects fade together, and the video starts from a layer action after
// the same 0.5 seconds, when the fades have had their time. Without a HUD the rest still happens.
void HXScriptInterpreter::playVideo(const Command& command) {
    hx::log("PLAYING VIDEO");
    if (HXHUDLayer* display = hud()) {
        display->setBusy(kVideoFadeSeconds);
        display->fadeOutAll();
    }
    gameManager().fadeMusic(-1, kVideoFadeSeconds);
    gameManager().fadeEffects(-1, kVideoFadeSeconds);
    // Kept on the layer because the delayed callback carries nothing but the layer pointer.
    layer_.videoPath = "Videos/" + command.argument(1);
    layer_.videoExtension = "mp4";
    HXLayer* layer = &layer_;
    layer_.runAction(hx::Sequence::create(hx::DelayTime::create(kVideoFadeSeconds),
                                          hx::CallFunc::create([layer] { layer->playVideo(); })));
}

void HXScriptInterpreter::hideParticleSystem(const Command& command) {
    if (hx::ParticleSystem* system = particleSystem(command)) {
        // Only the visibility changes here; the system is not stopped, so showing it again needs
        // no restart.
        system->setVisible(false);
    }
}

void HXScriptInterpreter::stopParticleSystem(const Command& command) {
    if (hx::ParticleSystem* system = particleSystem(command)) {
        // Leaves the visibility flag alone.
        system->stopSystem();
    }
}

void HXScriptInterpreter::showParticleSystem(const Command& command) {
    if (hx::ParticleSystem* system = particleSystem(command)) {
        // Does not start a system that was stopped; it only makes the node visible again.
        system->setVisible(true);
    }
}

// The view is centred whichever way the switch goes, so a locked view is not left panned to one
// side. Any argument other than "true", or none, locks panning and zooming.
void HXScriptInterpreter::setZoom(const Command& command) {
    layer_.centerView();
    layer_.panZoomEnabled = false;
    if (command.argument(1) == "true") {
        layer_.centerView();
        layer_.panZoomEnabled = true;
    }
}
