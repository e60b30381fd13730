#pragma once

namespace hx::desktop {

class DumpRegistry;
class NodeResolverRegistry;

// The HUD's part of the driver: the dump key "hud" and the `tap-node` prefixes "hud." (a HUD
// field) and "hud.item." (an inventory item), all on the HUD of the current scene.
class HudDriverSections {
public:
    static void add(DumpRegistry& dumps, NodeResolverRegistry& resolvers);
};

}  // namespace hx::desktop
