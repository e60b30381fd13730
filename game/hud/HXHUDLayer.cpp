#include "game/hud/HXHUDLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "game/state/HXGameManager.h"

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

// Placeholders for the script commands; the HUD issue gives them their windows and animations.
void HXHUDLayer::showJournal() {}
void HXHUDLayer::hideHUD() {}
void HXHUDLayer::showInventory() {}
void HXHUDLayer::hideInventory() {}
void HXHUDLayer::showProf() {}
void HXHUDLayer::hideProf() {}
void HXHUDLayer::showProfText(const std::string& /*key*/) {}
void HXHUDLayer::hideProfText() {}
void HXHUDLayer::showScreenText(const std::string& /*text*/) {}
void HXHUDLayer::fadeOutAll() {}
void HXHUDLayer::showRateWindow() {}

bool HXHUDLayer::addPage(int32_t page) {
    return HXGameManager::sharedGameManager()->addPage(page);
}

void HXHUDLayer::addItem(const std::string& /*name*/) {}
void HXHUDLayer::addItem(const std::string& /*name*/, hx::Vec2 /*from*/) {}
void HXHUDLayer::removeItem(const std::string& /*name*/) {}

bool HXHUDLayer::checkSelectedItem(const std::string& /*name*/) const {
    return false;
}
