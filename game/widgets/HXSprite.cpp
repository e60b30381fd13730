/*
 * Builds a location's sprite and times its busy switch. Creation sets the frame first and then
 * resets the object record, while setBusy runs its timer as an action on the sprite itself.
 */
#include "game/widgets/HXSprite.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"

HXSprite* HXSprite::createWithSpriteFrameName(const char* frameName) {
    auto* sprite = new HXSprite();
    sprite->initWithSpriteFrameName(frameName);
    sprite->autorelease();
    return sprite;
}

bool HXSprite::initWithSpriteFrameName(const char* frameName) {
    // A null name is looked up as an empty one. Without a frame the record is still reset.
    hx::SpriteFrame* frame = hx::SpriteFrameCache::shared().spriteFrameByName(frameName != nullptr ? frameName : "");
    if (frame != nullptr) {
        initWithSpriteFrame(frame);
    }
    setInitialState();
    return true;
}

void HXSprite::setBusy(float seconds) {
    busy = true;
    // The timer is an action of this sprite, so stopping the sprite's actions early would leave
    // busy set.
    runAction(hx::Sequence::create(hx::DelayTime::create(seconds), hx::CallFunc::create([this] { unsetBusy(); })));
}
