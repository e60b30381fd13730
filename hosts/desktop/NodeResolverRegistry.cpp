/*
 * Keeps a map from name prefixes to resolver functions, shared by the process through shared().
 * add() replaces what a prefix had, while addDefault() gives way to it, so the order of those two
 * calls does not matter.
 */
#include "hosts/desktop/NodeResolverRegistry.h"

namespace hx::desktop {

NodeResolverRegistry& NodeResolverRegistry::shared() {
    static NodeResolverRegistry registry;
    return registry;
}

void NodeResolverRegistry::resetShared() {
    shared().resolvers_.clear();
}

void NodeResolverRegistry::add(const std::string& prefix, Resolver resolver) {
    resolvers_[prefix] = std::move(resolver);
}

void NodeResolverRegistry::addDefault(const std::string& prefix, Resolver resolver) {
    if (!resolvers_.contains(prefix)) {
        resolvers_.emplace(prefix, std::move(resolver));
    }
}

void NodeResolverRegistry::remove(const std::string& prefix) {
    resolvers_.erase(prefix);
}

NodeResolverRegistry::Lookup NodeResolverRegistry::find(const std::string& name) const {
    const std::pair<const std::string, Resolver>* best = nullptr;
    for (const auto& entry : resolvers_) {
        // With "hud." and "hud.item." registered, "hud.item.3" goes to the second, which receives
        // "3".
        if (name.starts_with(entry.first) && (best == nullptr || entry.first.size() > best->first.size())) {
            best = &entry;
        }
    }
    if (best == nullptr || !best->second) {
        return {};
    }
    // resolverFound is true even if the resolver returns nullptr, which tells an unknown node from
    // an unknown prefix.
    return {best->second(name.substr(best->first.size())), true};
}

}  // namespace hx::desktop
