/*
 * Connects the HUD to the driver by registering one dump section and two node resolvers. The
 * lambdas capture nothing and look the HUD up again whenever they run, so they stay valid across
 * scene changes and hold no pointer to a HUD that may be gone.
 */
#include "hosts/desktop/HudDriverSections.h"

#include <nlohmann/json.hpp>

#include "engine/nodes/Scene.h"
#include "game/hud/HXHUDDriverHooks.h"
#include "game/hud/HXHUDLayer.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

HXHUDLayer* currentHUD() {
    return HXHUDDriverHooks::findHUD(StageQuery::currentScene());
}

}  // namespace

void HudDriverSections::add(DumpRegistry& dumps, NodeResolverRegistry& resolvers) {
    dumps.add("hud", [] {
        const HXHUDLayer* hud = currentHUD();
        // Without a HUD the key stays in the dump as null, while the resolvers below answer with a
        // null node.
        return hud != nullptr ? HXHUDDriverHooks::dump(*hud) : nlohmann::json(nullptr);
    });
    resolvers.add("hud.", [](const std::string& field) -> Node* {
        const HXHUDLayer* hud = currentHUD();
        return hud != nullptr ? HXHUDDriverHooks::fieldNode(*hud, field) : nullptr;
    });
    resolvers.add("hud.item.", [](const std::string& name) -> Node* {
        const HXHUDLayer* hud = currentHUD();
        return hud != nullptr ? HXHUDDriverHooks::itemNode(*hud, name) : nullptr;
    });
}

}  // namespace hx::desktop
