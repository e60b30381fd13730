#pragma once

#include <string>

// The game record that every scene object (sprite or label) carries: its name in the location's
// tables, its tap script and the switches that scripts, taps, hints and saved state read.
// `active` and `shown` are saved with the location; `busy` is not.
class HXObject {
public:
    bool inCloseup = false;
    std::string objectName;
    std::string script;
    bool active = false;
    bool shown = true;
    bool busy = false;
    bool selectable = false;

    // The state of a freshly built object; the name is kept.
    void setInitialState();
    void unsetBusy() { busy = false; }
};
