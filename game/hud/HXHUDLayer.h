#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"

// The heads-up display over every location. For now only what the location's pan-and-zoom base
// needs: the busy guard, the flags of the open windows and the hint glow hook. The HUD issue
// completes the class (frame, inventory, flask, task lists, journal, dialogs).
class HXHUDLayer : public hx::Layer {
public:
    static HXHUDLayer* create();

    bool init() override;

    // Ignore taps for `seconds`. Calls do not nest: the first pending clear to run clears the flag.
    void setBusy(float seconds);
    void unsetBusy();

    // Removes any hint glow still showing (the glows come with the HUD issue).
    void hideHint();

    // --- what the location's scripts call; completed by the HUD (placeholder bodies until then) ---
    virtual void showJournal();
    virtual void hideHUD();
    virtual void showInventory();
    virtual void hideInventory();
    virtual void showProf();
    virtual void hideProf();
    // The character says the localised text of `key`.
    virtual void showProfText(const std::string& key);
    virtual void hideProfText();
    // Shows an already localised text for a few seconds.
    virtual void showScreenText(const std::string& text);
    virtual void fadeOutAll();
    virtual void showRateWindow();
    // Records journal page `page`; false when it was recorded already.
    virtual bool addPage(int32_t page);
    // Adds an item straight into its slot, or flying in from `from` (HUD coordinates).
    virtual void addItem(const std::string& name);
    virtual void addItem(const std::string& name, hx::Vec2 from);
    virtual void removeItem(const std::string& name);
    // The selected inventory item is `name`.
    [[nodiscard]] virtual bool checkSelectedItem(const std::string& name) const;

    bool busy = false;          // taps and the back key are ignored
    bool menuShown = false;     // the in-game menu window is open
    bool optionsShown = false;  // the options window is open
    bool exitShown = false;     // the exit confirmation is open
    bool journalShown = false;  // the journal is open
    bool rateShown = false;     // the rating window is open
};
