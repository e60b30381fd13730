#pragma once

#include "engine/nodes/Sprite.h"
#include "game/widgets/HXObject.h"

// A location's sprite: an engine sprite with the scene-object record.
class HXSprite : public hx::Sprite, public HXObject {
public:
    // Autoreleased; the frame comes from the sprite-frame cache (an unknown name gives an empty
    // sprite and a log line).
    static HXSprite* createWithSpriteFrameName(const char* frameName);

    virtual bool initWithSpriteFrameName(const char* frameName);
    // Ignores taps for `seconds`. Calls do not nest: the first timer to run out clears `busy`.
    void setBusy(float seconds);
};
