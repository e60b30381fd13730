#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/scene/HXLayer.h"
#include "game/scene/HXScriptOrigin.h"

namespace hx {
class Node;
class ParticleSystem;
class Scene;
}  // namespace hx

class HXHUDLayer;
class HXObject;

// Runs the script language of a location on its layer: cuts a script into commands at the ";"
// outside curly braces, looks each command word up in the layer's command table and executes it
// at once against the layer, its objects, the HUD, the game manager and the named animations.
// A delay command schedules its block on the layer and the script goes on. The interpreter keeps
// nothing between runs: everything a command changes lives in the layer or beyond it.
//
// Bad scene data never stops a script: a command naming a sprite or particle system the location
// does not have shows a "Script error" message box and the next command runs; an unknown word, an
// undefined script, a missing string key or unbalanced braces are logged as warnings. Every such
// report names the location and where the script came from (its origin), the box also its text.
// Nesting (blocks, named scripts running each other) stops at kMaxNesting levels, so a
// script that runs itself ends instead of exhausting the stack.
class HXScriptInterpreter {
public:
    using SceneFactory = std::function<hx::Scene*()>;
    using CommandType = HXLayer::ScriptCommandType;

    static constexpr int kMaxNesting = 100;

    // The scene goto_scene fades to: the loader's scene, which switches to `nextScene`. The scene
    // flow installs it; without one goto_scene only sets `nextScene`.
    static void setLoaderSceneFactory(SceneFactory factory);
    [[nodiscard]] static const SceneFactory& loaderSceneFactory();

    explicit HXScriptInterpreter(HXLayer& layer) : layer_(layer) {}

    // Runs `script`, which came from `origin` (see HXScriptOrigin).
    void runScript(const std::string& script, const std::string& origin);
    // Runs `script` as part of the script running now (the origin stays).
    void runScript(const std::string& script);
    void runCommand(const std::string& command);
    [[nodiscard]] bool evaluate(const std::string& condition) const;

private:
    // A call or block command: its whole text and the collapsed text between its first "(" and
    // the first ")" after it.
    struct Command {
        const std::string& text;
        std::string arguments;
        [[nodiscard]] std::string argument(int n) const;
    };
    // A name of the layer's table that holds a scene object.
    struct Target {
        hx::Node* node = nullptr;
        HXObject* object = nullptr;
        explicit operator bool() const { return node != nullptr && object != nullptr; }
    };
    using Handler = void (HXScriptInterpreter::*)(const Command&);

    static const std::map<CommandType, Handler>& bareHandlers();
    static const std::map<CommandType, Handler>& callHandlers();

    // --- lookups: on a missing name they show the "Script error" box and give nothing ---
    [[nodiscard]] Target target(const Command& command, int argument) const;
    [[nodiscard]] Target findTarget(const std::string& name) const;
    [[nodiscard]] hx::ParticleSystem* particleSystem(const Command& command) const;
    [[nodiscard]] HXHUDLayer* hud() const;
    [[nodiscard]] HXGameManager& gameManager() const;

    // --- reports: they name the location and the script's origin ---
    void showScriptError(const char* kind, const std::string& command) const;
    void warn(const std::string& message) const;
    // The string key's text is shown; a key the table lacks shows nothing and is reported.
    void expectString(const std::string& key, const Command& command) const;

    // --- structured commands ---
    void runIf(const std::string& command);
    void runBlock(const std::string& block);
    // Schedules the block on the layer; it runs through the layer when the delay is over.
    void scheduleBlock(float seconds, const std::string& block);
    // Whether `item` is the selected scene sprite, or else the selected inventory item.
    [[nodiscard]] bool isSelected(const std::string& item) const;

    // --- bare commands ---
    void hideCloseup(const Command& command);
    void showJournal(const Command& command);
    void hideHud(const Command& command);
    void showInventory(const Command& command);
    void hideInventory(const Command& command);
    void showProf(const Command& command);
    void hideProf(const Command& command);
    void hideProfText(const Command& command);
    void startMinigame(const Command& command);
    void clearProfile(const Command& command);
    void showRate(const Command& command);

    // --- call and block commands ---
    void showCloseup(const Command& command);
    void gotoScene(const Command& command);
    void addPage(const Command& command);
    void addItem(const Command& command);
    void removeItem(const Command& command);
    void showProfText(const Command& command);
    void setVariable(const Command& command);
    void increaseVariable(const Command& command);
    void decreaseVariable(const Command& command);
    void stepVariable(const Command& command, int step);
    void setBusy(const Command& command);
    void delay(const Command& command);
    void runNamedScript(const Command& command);
    void runAction(const Command& command);
    void stopAllActions(const Command& command);
    void remove(const Command& command);
    void appear(const Command& command);
    void fadeSwitched(const Command& command, bool on);
    void onClickWith(const Command& command);
    void echo(const Command& command);
    void setShown(const Command& command);
    void setHidden(const Command& command);
    void setActive(const Command& command);
    void setInactive(const Command& command);
    void setAnchor(const Command& command);
    void addHint(const Command& command);
    void removeHint(const Command& command);
    using HintChange = void (HXGameManager::*)(const std::string&, const std::string&, const std::string&,
                                               const std::string&, bool);
    // The hint record of the arguments, with the defaults for empty ones; nothing without an item.
    void changeHint(const Command& command, HintChange change);
    void sound(const Command& command);
    void playVideo(const Command& command);
    void hideParticleSystem(const Command& command);
    void stopParticleSystem(const Command& command);
    void showParticleSystem(const Command& command);
    void setZoom(const Command& command);

    HXLayer& layer_;
    int nesting_ = 0;
    std::string origin_ = HXScriptOrigin::kUnnamed;
    std::string originText_;  // the text of the script that `origin_` names
};
