#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/nodes/ColorQuad.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "game/hud/HXHUDDialogs.h"
#include "game/hud/HXInventory.h"
#include "game/hud/HXJournalView.h"

namespace hx {
class NineSlice;
class ProgressBar;
class Ref;
class Slider;
class SpriteBatch;
class Touch;
}  // namespace hx

class HXButton;
class HXGameManager;
class HXSprite;

// The heads-up display over every location, close-up and minigame (and inside the title scene,
// where only its dialogs are used): the frame with its corner pieces, panel, buttons, flask and
// journal button, the character portrait and its talk bubble, the timed screen text, the black
// screen, the inventory (HXInventory), and the windows of the dialogs and the journal.
//
// Taps are handled on touch end in a fixed rule order (see onTouchesEnded). A window, button or
// HUD sprite counts as shown exactly when its opacity is 255, so during a 0.1 s fade it is neither
// shown nor hidden for taps.
class HXHUDLayer : public hx::Layer {
public:
    static constexpr int kBlackScreenZOrder = 30;
    static constexpr int kFadeAllZOrder = 100;
    static constexpr int kHintGlowActionTag = 10;
    static constexpr float kButtonActionDelay = 0.2f;

    static HXHUDLayer* create();
    ~HXHUDLayer() override;

    bool init() override;
    // Builds the frame: batches, corner pieces, panel, buttons, flask, glows, black screen, texts.
    void addHUD();

    // Ignore taps for `seconds`. Calls do not nest: the first pending clear to run clears the flag.
    void setBusy(float seconds);
    void unsetBusy();

    // Dims the screen under a window (z-order 30), or takes the dim away.
    void showBlackScreen();
    void hideBlackScreen();
    // Black over everything (z-order 100) in 0.5 s, or back to transparent; both keep the HUD busy.
    virtual void fadeOutAll();
    virtual void fadeInAll();
    // Posts "ResumeScene".
    void sendResumeNotification();

    void showPanel();
    void hidePanel();
    // For good: buttons, batches, flask and items no longer show or react; open windows still do.
    virtual void hideHUD();

    virtual void showProf();
    virtual void hideProf();
    // The character says the localised text of `key`.
    virtual void showProfText(const std::string& key);
    virtual void hideProfText();
    // Shows an already localised text for 7 s.
    virtual void showScreenText(const std::string& text);
    virtual void hideScreenText();

    // --- inventory (HXInventory) ---
    void loadInventory() { inventory.loadInventory(); }
    void saveInventory() const { inventory.saveInventory(); }
    // Adds an item straight into its slot, or flying in from `from` (HUD coordinates).
    virtual void addItem(const std::string& name);
    virtual void addItem(const std::string& name, hx::Vec2 from);
    virtual void removeItem(const std::string& name);
    void removeItemFromBatch(hx::Node* node) { inventory.removeItemFromBatch(node); }
    void selectItemAtPosition(int slot) { inventory.selectItemAtPosition(slot); }
    void selectItemWithName(const std::string& name) { inventory.selectItemWithName(name); }
    virtual void deselectItem() { inventory.deselectItem(); }
    // The selected inventory item is `name`.
    [[nodiscard]] virtual bool checkSelectedItem(const std::string& name) const;
    [[nodiscard]] virtual bool isCollected(const std::string& name) const { return inventory.isCollected(name); }
    void hintItemAtPosition(int slot) { inventory.hintItemAtPosition(slot); }
    virtual void hintItemWithName(const std::string& name) { inventory.hintItemWithName(name); }
    void clearInventory() { inventory.clearInventory(); }
    void fadeInventoryTo(float seconds, int opacity) { inventory.fadeInventoryTo(seconds, opacity); }
    virtual void showInventory();
    virtual void hideInventory();

    // --- hint flask and penalty (HXHintFlask) ---
    virtual void refillHint(float start);
    virtual void useHint();
    virtual void showHint();
    virtual void showItemHint();
    // Removes any hint glow still showing.
    virtual void hideHint();
    void addPunishment();
    virtual void showPunishment();
    virtual void hidePunishment();

    // --- hidden-object task lists (HXTaskLists) ---
    virtual void initHogLabels();
    virtual void setLabelAtPosition(int position, const std::string& text, bool special);
    virtual void changeLabelAtPosition(int position, const std::string& text, bool special);
    virtual void removeLabelAtPosition(int position);
    virtual void addSimpleHOG(const std::string& goal, int total);
    virtual void showSimpleHOGTask();
    virtual void hideSimpleHOGTask();
    virtual void updateSimpleHOG(int found);

    // --- journal (HXJournalView) ---
    void addJournal();
    virtual void showJournal();
    void hideJournal();
    // Records journal page `page`; false when it was recorded already.
    virtual bool addPage(int32_t page);
    void openDiary();
    void closeDiary();

    // --- menus and dialogs (HXHUDDialogs) ---
    void addMenuTab();
    void addOptionsTab();
    void addExitTab();
    void addRateWindow();
    void showMenu();
    void hideMenu();
    // The observer of "ShowMenu": opens the menu in a plain location unless a window is open.
    void showMenu(hx::Ref* object);
    void showOptions();
    void hideOptions();
    virtual void showRateWindow();
    void hideRatewindow();
    void gotoRate();
    void showExitTab();
    void hideExitTab();
    void exitGame();
    void gotoStartScene();

    // One of the windows (menu, options, journal, exit, rating) is open: from the start of its
    // opening fade to the start of its closing fade. Only the open windows' buttons react then.
    [[nodiscard]] bool windowOpen() const;
    // Whether the tap at screen point `world` is the HUD's, so the location must not take it as
    // well: every tap while a window is open, and a tap on a control or item the player sees,
    // whether or not the HUD can act on it now (busy, flask not full). The location asks this of
    // its HUD before it runs a tap; both layers hear every touch.
    [[nodiscard]] bool ownsTap(hx::Vec2 world) const;

    // Touch begin: turns the journal's page. Touch end: the tap dispatch. Back key: closes the top
    // window or asks the location.
    void onTouchesBegan(const std::vector<hx::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<hx::Touch*>& touches) override;
    void onBackKey() override;

    // --- fields (engine nodes are owned by the node tree; these are plain pointers) ---
    bool busy = false;          // taps and the back key are ignored
    bool menuShown = false;     // the in-game menu window is open
    bool optionsShown = false;  // the options window is open
    bool exitShown = false;     // the exit confirmation is open
    bool journalShown = false;  // the journal is open
    bool rateShown = false;     // the rating window is open
    bool hudHidden = false;     // hideHUD was called
    hx::Size winSize;
    hx::Sprite* profSprite = nullptr;
    hx::NineSlice* talkBubble = nullptr;
    hx::Label* profText = nullptr;
    hx::Sprite* impLeft = nullptr;
    hx::Sprite* impRight = nullptr;
    hx::Sprite* panel = nullptr;
    hx::Sprite* flask = nullptr;
    hx::ProgressBar* flaskLevel = nullptr;
    hx::Sprite* flaskBack = nullptr;
    hx::Sprite* flaskStar1 = nullptr;
    hx::Sprite* flaskStar2 = nullptr;
    hx::Sprite* diaryClosed = nullptr;
    hx::Sprite* diaryOpened2 = nullptr;
    hx::Sprite* diaryOpened1 = nullptr;
    hx::Sprite* diaryGlow = nullptr;
    HXButton* menuButton = nullptr;
    HXButton* hintButton = nullptr;
    hx::Sprite* decorImpLeft = nullptr;
    hx::Sprite* decorImpRight = nullptr;
    hx::Sprite* decorDiary = nullptr;
    hx::Sprite* decorPanel = nullptr;
    hx::SpriteBatch* hudBatch = nullptr;
    hx::SpriteBatch* overlayBatch = nullptr;
    hx::ColorQuad* blackScreen = nullptr;
    hx::Sprite* menuWindow = nullptr;
    HXButton* resumeButton = nullptr;
    HXButton* optionsButton = nullptr;
    HXButton* mainMenuButton = nullptr;
    hx::Sprite* optionsWindow = nullptr;
    hx::Label* musicLabel = nullptr;
    hx::Slider* musicSlider = nullptr;
    hx::Label* soundLabel = nullptr;
    hx::Slider* soundSlider = nullptr;
    HXButton* optionsOkButton = nullptr;
    hx::Sprite* rateWindow = nullptr;
    hx::Label* rateText = nullptr;
    HXButton* rateYesButton = nullptr;
    HXButton* rateNoButton = nullptr;
    HXButton* rateLaterButton = nullptr;
    hx::Sprite* exitWindow = nullptr;
    hx::Label* exitText = nullptr;
    HXButton* exitYesButton = nullptr;
    HXButton* exitNoButton = nullptr;
    std::string journalPagePath;
    hx::Sprite* journalWindow = nullptr;
    HXButton* journalCloseButton = nullptr;
    hx::Sprite* journalPicture = nullptr;
    hx::Label* journalText = nullptr;
    HXGameManager* gameManager = nullptr;
    hx::Label* screenText = nullptr;
    hx::Sprite* screenTextBack = nullptr;
    int simpleHogTotal = 0;
    std::string simpleHogGoal;
    hx::Label* simpleHogLabel = nullptr;
    hx::RefVector<hx::Label> hogLabels;
    hx::ProgressBar* hogLine = nullptr;
    // The inventory: selectedItemName, selectedItemIndex, itemNameLabel, itemHighlight, items, itemBatch.
    HXInventory inventory{*this};
    // The journal window and the dialog windows, over the fields above.
    HXJournalView journal{*this};
    HXHUDDialogs dialogs{*this};
    hx::Sprite* sceneHintGlow = nullptr;
    hx::Sprite* itemHintGlow = nullptr;
    hx::Vec2 sceneHintPosition;
    hx::Vec2 itemHintPosition;
    hx::RefVector<hx::Sprite> punishmentSprites;

private:
    // --- addHUD's parts ---
    void addCornerPieces();
    void addCharacterText();
    void addPanel();
    void addButtons();
    void addOverlay();
    void addHintGlows();
    void addBlackScreen();
    void addScreenText();

    // The character text label of `key`, at the bubble's centre; the bubble fitted around it.
    void placeProfText(const std::string& key);
    [[nodiscard]] float profTextScale() const;

    // Tap rules 2 to 6 (windows) and 8 to 11 (HUD controls): true when the rule took the tap. An
    // open window takes every tap, so the controls under it do not react.
    bool dispatchToWindows(hx::Vec2 world);
    bool dispatchToControls(hx::Vec2 world);
    // A window button: its busy period, what happens at the tap and what 0.2 s later.
    struct ButtonAction {
        HXButton* button;
        float busySeconds;
        std::function<void()> immediately;
        std::function<void()> afterDelay;
    };
    // Presses the first of `buttons` whose box, in `window`'s space, holds the tap; false for none.
    bool pressHitButton(const hx::Node* window, hx::Vec2 world, std::initializer_list<ButtonAction> buttons);
    // The analytics event of a rating answer; "yes" and "no" also set the game manager's `rated`.
    void rateAnswered(const std::string& event, bool rated);
    // setBusy, the press feedback and the action 0.2 s later on the layer.
    void pressButton(HXButton* button, float busySeconds, std::function<void()> action);
    // Runs `action` on the layer after the button delay.
    void runAfterButtonDelay(std::function<void()> action);
    [[nodiscard]] bool flaskIsFull() const;
};
