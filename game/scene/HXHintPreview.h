#pragma once

#include <string>
#include <vector>

// What a hint asked for now would show, in names (HXHintResolver::preview): nothing is shown
// and the flask keeps its charge. The answers are the resolution's, in its order.
struct HXHintPreview {
    enum class Kind {
        unavailable,     // the location is busy or has no HUD: the request is swallowed
        hiddenObject,    // an object of the hidden-object task still to find
        closeupTarget,   // a target in the open close-up
        minigame,        // a close-up target naming a minigame: the minigame is solved at once
        mainTarget,      // a target in the location's main view
        anotherCloseup,  // the sprite that opens the close-up holding a target
        hogLink,         // the link to a hidden-object location
        otherLocation,   // the link one step along the route to another location
        boring,          // no record applies: the "boring" text
    };

    Kind kind = Kind::unavailable;
    std::string target;      // the object the scene glow goes on ("" for none)
    std::string tool;        // the inventory item that blinks ("" or "none": none)
    std::string toolSprite;  // a hidden-object record: the object the item glow goes on
    bool spendsCharge = false;
    // hogLink and otherLocation: the location of the record, and the locations from this one to
    // it, one step at a time as the hint in each of them would lead (the location map's routes).
    std::string location;
    std::vector<std::string> route;
    bool routeComplete = true;  // false when the steps stop short of `location`
};
