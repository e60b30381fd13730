#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "game/scene/HXScriptOrigin.h"
#include "game/widgets/PanZoomLayer.h"

namespace hx {
class Node;
class ParticleSystem;
class Ref;
class Scene;
class Sprite;
class SpriteBatch;
}  // namespace hx

class HXActionManager;
class HXButton;
class HXGameManager;
class HXObject;
class HXSprite;

// A location: everything in it is built from its scene description "Scenes/<name>.xml" (sprite
// batches, particle systems, the aux sprites, close-ups, the hidden-object task and the named
// scripts), with the tables by which scripts and taps find its objects. Base of the title scene
// and of every minigame. Fields are public: the interpreter, the tap handling and the minigames
// work on them directly.
class HXLayer : public PanZoomLayer {
public:
    enum class SceneType : int32_t { Plain = 1, SimpleHog = 2, Hog = 3, Minigame = 4, Closeup = 5 };
    // Design: (x, y) is a picture's top-left corner in a width x height rectangle, y downwards.
    // Local: (x, y) in the parent node's own coordinates.
    enum class CoordType : int32_t { Local = 0, Design = 1 };
    // One value per command word of the script language, in the order of `initCommandTypeByName`.
    enum class ScriptCommandType : int32_t {
        HideCloseup,
        ShowJournal,
        HideHud,
        ShowInventory,
        HideInventory,
        ShowProf,
        HideProf,
        HideProfText,
        StartMinigame,
        ClearProfile,
        ShowRate,
        ShowCloseup,
        GotoScene,
        AddPage,
        AddItem,
        RemoveItem,
        ShowProfText,
        If,
        IsShown,
        IsActive,
        CheckVariable,
        SetVariable,
        IncreaseVariable,
        DecreaseVariable,
        SetBusy,
        Delay,
        RunScript,
        RunAction,
        StopAllActions,
        Remove,
        Appear,
        OnClickWith,
        Echo,
        SetShown,
        SetHidden,
        SetActive,
        SetInactive,
        SetAnchor,
        AddHint,
        RemoveHint,
        Sound,
        PlayVideo,
        HideParticleSystem,
        StopParticleSystem,
        ShowParticleSystem,
        SetZoom,
    };

    // The scene of a location: its HUD at z-order 20 and the location (tag 1) at z-order 10.
    static hx::Scene* sceneWithName(const std::string& name);
    // The same scene around the layer `createLocation` makes. The HUD exists first but reaches the
    // layer only once the layer is built, so nothing that builds a location may use it.
    static hx::Scene* sceneWith(const std::function<HXLayer*()>& createLocation);
    // The same around a HUD built beforehand (the loader builds it a frame ahead of the location).
    static hx::Scene* sceneWith(const std::function<HXLayer*()>& createLocation, HXHUDLayer* hudLayer);
    // Autoreleased; logs the analytics event "Level_<name>_Start".
    static HXLayer* createWithName(const std::string& name);

    HXLayer();
    ~HXLayer() override;

    bool init() override;
    // Builds the location from "Scenes/<name>.xml"; the last step restores its saved state.
    bool initWithName(const std::string& name);
    // Runs the "start" script, then puts up the hidden-object task of the location, if any.
    void onEnter() override;

    // --- virtual operations, in slot order ---
    void processTouch(const hx::Vec2& point) override;
    virtual void saveScene();
    virtual void saveMinigame(pugi::xml_node& node);
    virtual void loadScene();
    virtual void loadMinigame(pugi::xml_node& node);
    // Closes the open close-up; false when there is nothing to close.
    virtual bool onBackClicked();
    virtual void startMinigame();
    virtual void completeMinigame();
    virtual void processMinigame(const std::string& name);
    virtual void processMinigameWithTouch(const hx::Vec2& point);

    // --- building ---
    // Creates the `sprite` and `label` children of `node` under `parent` (see HXSceneBuilder).
    void addSpritesFromXMLNode(const pugi::xml_node& node, hx::Node* parent, float scale, float originX, float originY,
                               float width, float height, hx::RefVector<hx::Node>& touchableList, SceneType type,
                               hx::RefVector<hx::Node>* closeupNodeList, CoordType coordType);
    // The four border sprites of a close-up, on `interfaceBatch`.
    void addBorderSprites(hx::RefVector<hx::Node>& closeupNodeList, float scale, float centreX, float centreY,
                          float width, float height, int closeupType);
    void initCommandTypeByName();

    // --- scripts (run by HXScriptInterpreter) ---
    // `origin` says where the script came from (HXScriptOrigin), so that its faults can be found.
    void runScript(const std::string& script, const std::string& origin = HXScriptOrigin::kUnnamed);
    // Runs the named script; a name the location does not define runs nothing.
    void runNamedScript(const std::string& name);
    void runCommand(const std::string& command);
    bool evaluate(const std::string& condition);
    void runEndScript();
    void runVideoScript();
    // The named script, or "" when the location has none.
    [[nodiscard]] std::string scriptNamed(const std::string& name) const;

    // --- taps (HXTapResolver) ---
    // Among the active, not busy sprites of `array` under or near `point` (screen coordinates),
    // the one whose position is nearest; a "background" sprite is taken as soon as it is reached.
    [[nodiscard]] hx::Node* getTouchedSprite(const hx::RefVector<hx::Node>& array, const hx::Vec2& point) const;
    // Selecting makes the scene sprite pulse; deselecting stops the pulse.
    void selectSprite(hx::Node* sprite);
    void deselectSprite();
    [[nodiscard]] bool checkSelectedItem(const std::string& name) const { return selectedSprite == name; }
    // The random-tapping penalty of hidden-object locations: true when a missed tap triggered it.
    bool checkClicks();
    void clearTimeStamps();

    // --- close-ups (HXCloseups) ---
    // Shows / hides the close-up `currentCloseup`.
    void showCloseUp();
    void hideCloseUp();

    // --- hidden-object tasks (HXHiddenObjectTask) ---
    // The effects of a found object at `pos` (the layer's coordinates): sparks and a glow.
    void itemFound(const hx::Vec2& pos);
    // Updates the HUD's counter and runs the "end" script once the task is complete.
    void checkHog();
    void changeHOGString();
    void setNextHOGString();

    // --- effects and action call-backs ---
    // A puff at `point` (layer coordinates) where a tap found nothing.
    void showTouchSmoke(const hx::Vec2& point);
    // Stops the node's actions and takes it out of the layer.
    void removeNode(hx::Node* node);
    void makeInvisible(hx::Node* node);
    // Runs `action` on the layer after `seconds` (paused and dropped with the layer).
    void runAfterDelay(float seconds, std::function<void()> action);

    // --- video ---
    // Plays `videoPath` + "." + `videoExtension` through the host at the music volume.
    void playVideo();
    void fadeMusicIn();

    // --- notifications ---
    // Pause / resume the layer, its direct children and every scene object.
    void pauseScene(hx::Ref* object = nullptr);
    void resumeScene(hx::Ref* object = nullptr);
    void showHint();
    void onVideoPlaybackFinished(hx::Ref* object = nullptr);

    // --- lookups ---
    // The scene object (sprite or label) of that name, or nullptr; never adds entries.
    [[nodiscard]] hx::Node* nodeByName(const std::string& name) const;
    [[nodiscard]] HXObject* objectByName(const std::string& name) const;
    // The game record of a scene node (an HXSprite or HXLabel), or nullptr.
    [[nodiscard]] static HXObject* objectOf(hx::Node* node);
    [[nodiscard]] static const HXObject* objectOf(const hx::Node* node);
    // Where a scene node lies in the layer's own coordinates; a sprite nested in another sprite
    // is converted through its parents. With the view centred these are also screen points.
    [[nodiscard]] hx::Vec2 positionInLayer(const hx::Node& node) const;

    // --- fields, in declaration order ---
    SceneType sceneType = SceneType::Plain;
    std::string locationName;
    HXActionManager* actionManager = nullptr;
    HXGameManager* gameManager = nullptr;
    hx::SpriteBatch* auxBatch = nullptr;
    hx::SpriteBatch* interfaceBatch = nullptr;
    hx::RefVector<hx::Node> touchableSprites;
    hx::RefVector<hx::Node> savedSprites;
    hx::RefVector<hx::Node> allObjects;
    std::map<std::string, hx::Node*> sprites;
    std::map<std::string, hx::RefVector<hx::Node>> closeupSprites;
    std::map<std::string, hx::RefVector<hx::Node>> closeupNodes;
    std::map<std::string, hx::SpriteBatch*> closeupBatches;
    std::map<std::string, HXButton*> closeupButtons;
    std::map<std::string, HXSprite*> linkedSprites;
    std::map<std::string, hx::ParticleSystem*> particleSystems;
    std::map<std::string, ScriptCommandType> commandTypes;
    std::map<std::string, std::string> scripts;
    hx::Sprite* touchSmoke = nullptr;  // the latest tap smoke while it shows
    std::string videoPath;
    std::string videoExtension;
    std::string currentCloseup = "none";
    bool closeupOpen = false;
    std::deque<float> tapIntervals;
    int64_t lastTapTime = 0;
    hx::RefVector<hx::Node> hogSprites;
    std::string hogGoal;
    int32_t hogItemCount = 0;
    int32_t hogChangedItem = 0;
    int32_t hogFreedPosition = 0;
    std::vector<std::vector<std::string>> hogTargets;
    std::vector<std::vector<std::string>> hogStrings;
    std::vector<int32_t> hogRemaining;
    std::vector<int32_t> hogPositions;
    std::vector<bool> hogSpecial;
    std::string selectedSprite = "none";
    bool minigameComplete = false;

    static constexpr int kTag = 1;
    static constexpr int kZOrder = 10;
    static constexpr int kHudZOrder = 20;

protected:
    // Five values of 100 seconds and the current time as the last missed tap.
    void resetTapIntervals();

private:
    void observeNotifications();
    // Visits the nodes that pausing and resuming reach.
    void forEachPausableNode(const std::function<void(hx::Node*)>& visit);
    // Releases the tables of the location (leaving it).
    void releaseTables();
    // Narrows the pan bounds to the part of the 1280 x 800 design space the screen can show.
    void applyDesignBounds();
};
