#pragma once

#include <string>

namespace hx {
class Node;
}

namespace hx::desktop {

class NodeResolverRegistry;

// The running location's part of `tap-node`: a plain NAME is an object of the location layer's
// name table, `closeup.NAME` the close button of close-up NAME.
class LocationDriverSections {
public:
    static void add(NodeResolverRegistry& resolvers);
    [[nodiscard]] static Node* object(const std::string& name);
    [[nodiscard]] static Node* closeButton(const std::string& closeupName);
};

}  // namespace hx::desktop
