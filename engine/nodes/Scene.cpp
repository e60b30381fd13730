/*
 * Makes scenes as large as the director's window, whose size is read once, in the constructor.
 */
#include "engine/nodes/Scene.h"

#include "engine/runtime/Director.h"

namespace hx {

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->init();
    scene->autorelease();
    return scene;
}

Scene::Scene() {
    setContentSize(Director::shared().getWinSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
}

}  // namespace hx
