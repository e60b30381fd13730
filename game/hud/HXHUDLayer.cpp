#include "game/hud/HXHUDLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

HXHUDLayer* HXHUDLayer::create() {
    auto* layer = new HXHUDLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HXHUDLayer::init() {
    if (!hx::Layer::init()) {
        return false;
    }
    busy = false;
    menuShown = false;
    optionsShown = false;
    exitShown = false;
    journalShown = false;
    rateShown = false;
    return true;
}

void HXHUDLayer::setBusy(float seconds) {
    busy = true;
    runAction(hx::Sequence::create(hx::DelayTime::create(seconds), hx::CallFunc::create([this] { unsetBusy(); })));
}

void HXHUDLayer::unsetBusy() {
    busy = false;
}

void HXHUDLayer::hideHint() {
    // No glows yet: they arrive with the rest of the HUD.
}
