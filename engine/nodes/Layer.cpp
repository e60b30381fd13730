/*
 * Keeps a layer's registration with the touch dispatcher in step with two things, whether it is on
 * stage and whether touches or the back key are enabled, by passing each change through
 * updateRegistration().
 */
#include "engine/nodes/Layer.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"

namespace hx {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

Layer::Layer() {
    setContentSize(Director::shared().getWinSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position then means the bottom-left corner, while scale and rotation still work about
    // the middle.
    setIgnoreAnchorPointForPosition(true);
}

Layer::~Layer() {
    // The dispatcher must not keep a pointer to a destroyed layer.
    TouchDispatcher::shared().removeTouchLayer(this);
    TouchDispatcher::shared().removeBackKeyLayer(this);
}

void Layer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // Off stage the flag is just stored, and onEnter() applies it.
    if (isRunning()) {
        updateRegistration(true);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    keypadEnabled_ = enabled;
    if (isRunning()) {
        updateRegistration(true);
    }
}

void Layer::onEnter() {
    // Before the children: a layer hears touches before the layers inside it.
    updateRegistration(true);
    Node::onEnter();
}

void Layer::onExit() {
    updateRegistration(false);
    Node::onExit();
}

void Layer::updateRegistration(bool onStage) {
    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    if (onStage && touchEnabled_) {
        dispatcher.addTouchLayer(this);
    } else {
        dispatcher.removeTouchLayer(this);
    }
    if (onStage && keypadEnabled_) {
        dispatcher.addBackKeyLayer(this);
    } else {
        dispatcher.removeBackKeyLayer(this);
    }
}

}  // namespace hx
