#pragma once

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

    bool busy = false;          // taps and the back key are ignored
    bool menuShown = false;     // the in-game menu window is open
    bool optionsShown = false;  // the options window is open
    bool exitShown = false;     // the exit confirmation is open
    bool journalShown = false;  // the journal is open
    bool rateShown = false;     // the rating window is open
};
