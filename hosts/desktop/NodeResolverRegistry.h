#pragma once

#include <functional>
#include <map>
#include <string>

namespace hx {
class Node;
}

namespace hx::desktop {

// How `tap-node NAME` finds its node. Subsystems register a resolver for a prefix of names
// ("hud.", "hud.item.", "title.", "closeup.", or "" for the objects of the location layer); the
// longest prefix that NAME starts with picks the resolver, which gets the rest of the name.
class NodeResolverRegistry {
public:
    // The node for a name without its prefix, or nullptr when there is none.
    using Resolver = std::function<Node*(const std::string& name)>;

    struct Lookup {
        Node* node = nullptr;
        bool resolverFound = false;
    };

    static NodeResolverRegistry& shared();
    // No resolvers (tests).
    static void resetShared();

    void add(const std::string& prefix, Resolver resolver);
    // Sets the resolver only when the prefix has none yet.
    void addDefault(const std::string& prefix, Resolver resolver);
    void remove(const std::string& prefix);

    [[nodiscard]] Lookup find(const std::string& name) const;

private:
    std::map<std::string, Resolver> resolvers_;
};

}  // namespace hx::desktop
