/*
 * Fades the nodes of the location's current close-up in and out, and answers taps and the back key
 * while it is open. The state lives in the layer: currentCloseup is the key to its tables of
 * buttons, nodes and sprites, so it must be set before showCloseUp is called. hideCloseUp puts it
 * back to "none" and clears closeupOpen, which the back key depends on.
 */
#include "game/scene/HXCloseups.h"

#include <map>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXTapResolver.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXObject.h"

namespace {

// The nodes of close-up `name`; an empty list for a name the location does not have.
const hx::RefVector<hx::Node>& nodesOf(const std::map<std::string, hx::RefVector<hx::Node>>& table,
                                       const std::string& name) {
    // The function returns a reference, so the empty list has to outlive the call.
    static const hx::RefVector<hx::Node> kNone;
    const auto found = table.find(name);
    return found == table.end() ? kNone : found->second;
}

}  // namespace

HXCloseups::HXCloseups(HXLayer& layer) : layer_(layer) {}

HXButton* HXCloseups::closeButton() const {
    const auto found = layer_.closeupButtons.find(layer_.currentCloseup);
    return found == layer_.closeupButtons.end() ? nullptr : found->second;
}

void HXCloseups::hideHudTexts() {
    if (layer_.hud != nullptr) {
        layer_.hud->hideScreenText();
        layer_.hud->hideHint();
    }
}

void HXCloseups::showCloseUp() {
    layer_.centerView();
    if (HXButton* button = closeButton()) {
        button->appear();
    }
    for (const hx::RefPtr<hx::Node>& nodeEntry : nodesOf(layer_.closeupNodes, layer_.currentCloseup)) {
        hx::Node* node = nodeEntry.get();
        node->setVisible(true);
        const HXObject* record = HXLayer::objectOf(node);
        // Hidden sprites stay transparent until a script shows them.
        if (record != nullptr && record->shown) {
            node->runAction(hx::FadeTo::create(kFadeSeconds, 255));
        }
    }
    hideHudTexts();
}

void HXCloseups::hideCloseUp() {
    // A second close, such as a delayed one that comes late, ends here without touching the HUD.
    if (layer_.currentCloseup == "none") {
        return;
    }
    if (HXButton* button = closeButton()) {
        button->disappear();
    }
    HXLayer* layer = &layer_;
    for (const hx::RefPtr<hx::Node>& nodeEntry : nodesOf(layer_.closeupNodes, layer_.currentCloseup)) {
        hx::Node* node = nodeEntry.get();
        // The node is made invisible as the last step of the sequence; done earlier, it would cut
        // the fade short.
        node->runAction(hx::Sequence::create(hx::FadeTo::create(kFadeSeconds, 0),
                                             hx::CallFunc::create([layer, node] { layer->makeInvisible(node); })));
    }
    hideHudTexts();
    // The name is reset only now because the button and node lookups above depend on it.
    layer_.currentCloseup = "none";
    layer_.closeupOpen = false;
}

bool HXCloseups::onBackClicked() {
    if (layer_.busy || !layer_.closeupOpen) {
        return false;
    }
    hideCloseUp();
    return true;
}

void HXCloseups::processTouch(const hx::Vec2& point) {
    HXButton* button = closeButton();
    if (button != nullptr && HXTapResolver::boxContains(*button, point)) {
        // The busy time of 0.3 s outlasts the 0.2 s delay, so the back key is refused until the
        // close has begun, and the remaining 0.1 s matches the fade.
        layer_.setBusy(kCloseBusySeconds);
        button->push();
        HXLayer* layer = &layer_;
        layer_.runAfterDelay(kCloseDelaySeconds, [layer] { layer->hideCloseUp(); });
        return;
    }
    if (hx::Node* sprite =
            HXTapResolver::getTouchedSprite(nodesOf(layer_.closeupSprites, layer_.currentCloseup), point)) {
        // The script may remove the very sprite that was tapped, so a reference keeps the sprite
        // and the script text is copied before it runs.
        const hx::RefPtr<hx::Node> keepSprite(sprite);
        const HXObject* record = HXLayer::objectOf(sprite);
        const std::string script = record->script;
        layer_.runScript(script, HXScriptOrigin::tapScriptOf(record->objectName));
    }
    if (layer_.hud != nullptr) {
        // The selected item is dropped even when the tap hit no sprite, but not when it hit the
        // close button, which returns above.
        layer_.hud->deselectItem();
    }
}
