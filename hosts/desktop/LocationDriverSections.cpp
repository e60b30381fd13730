/*
 * Finds nodes of the running location by name: add() registers two lookups under their prefixes,
 * the empty one for objects and "closeup." for close buttons. Each lookup asks StageQuery again
 * for the location layer, so nothing is kept between calls and a change of location needs no new
 * registration.
 */
#include "hosts/desktop/LocationDriverSections.h"

#include "game/scene/HXLayer.h"
#include "game/widgets/HXButton.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {
namespace {

// Null both when there is no location layer and when the layer is of another class; object() asks
// StageQuery again to tell the two apart.
HXLayer* runningLocation() {
    return dynamic_cast<HXLayer*>(StageQuery::locationLayer());
}

}  // namespace

void LocationDriverSections::add(NodeResolverRegistry& resolvers) {
    resolvers.add("", object);
    resolvers.add("closeup.", closeButton);
}

Node* LocationDriverSections::object(const std::string& name) {
    if (HXLayer* layer = runningLocation()) {
        return layer->nodeByName(name);
    }
    // A layer that is not a location (a bare engine scene): look among its nodes by name.
    const Node* layer = StageQuery::locationLayer();
    return layer != nullptr ? StageQuery::findDescendant(*layer, name) : nullptr;
}

Node* LocationDriverSections::closeButton(const std::string& closeupName) {
    HXLayer* layer = runningLocation();
    if (layer == nullptr) {
        return nullptr;
    }
    const auto found = layer->closeupButtons.find(closeupName);
    return found != layer->closeupButtons.end() ? found->second : nullptr;
}

}  // namespace hx::desktop
