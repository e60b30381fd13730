/*
 * Looks up scenes and nodes in the live stage. Nothing is kept between calls, so an answer holds
 * only for the moment it was asked.
 */
#include "hosts/desktop/StageQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <typeinfo>

#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TransitionFade.h"

namespace hx::desktop {

Scene* StageQuery::currentScene() {
    Scene* running = Director::shared().getRunningScene();
    // The cast of a null scene gives null, so having no scene yet falls through to the return
    // below. Only TransitionFade is unwrapped.
    if (const auto* transition = dynamic_cast<TransitionFade*>(running)) {
        return transition->getInScene();
    }
    return running;
}

Node* StageQuery::locationLayer() {
    const Scene* scene = currentScene();
    return scene != nullptr ? scene->getChildByTag(kLocationLayerTag) : nullptr;
}

Node* StageQuery::findDescendant(const Node& root, const std::string& name) {
    std::deque<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node* node = pending.front();
        pending.pop_front();
        for (Node* child : node->getChildren()) {
            // Children are compared as their parent is visited, so with duplicate names the
            // shallowest node wins, then the earlier one in child order.
            if (child->getName() == name) {
                return child;
            }
            pending.push_back(child);
        }
    }
    return nullptr;
}

Vec2 StageQuery::worldCentre(const Node& node) {
    // The bounding box is in the parent's coordinates, so the parent converts its centre, not the
    // node.
    const Vec2 centre = node.getBoundingBox().center();
    const Node* parent = node.getParent();
    return parent != nullptr ? parent->convertToWorldSpace(centre) : centre;
}

std::string StageQuery::className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free. The
    // returned string is a copy made before that happens.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace hx::desktop
