/*
 * Checks how a dotted name finds its node through resolvers registered by prefix. The longest
 * prefix that fits is chosen, and its resolver gets only the rest of the name. The result tells
 * separately whether a resolver was found and which node it gave.
 */
#include <gtest/gtest.h>

#include "engine/nodes/Node.h"
#include "hosts/desktop/NodeResolverRegistry.h"

namespace hx::desktop {
namespace {

class NodeResolverRegistryTest : public ::testing::Test {
protected:
    // Answers with `node` and remembers the name it was asked for.
    NodeResolverRegistry::Resolver answering(Node* node, std::string& asked) {
        // The name is stored through a reference, so the string passed in has to outlive the
        // resolver.
        return [node, &asked](const std::string& name) {
            asked = name;
            return node;
        };
    }

    NodeResolverRegistry registry;
    // Never retained by anyone: plain objects do.
    Node hudNode, itemNode, objectNode;
    Node* hud = &hudNode;
    Node* item = &itemNode;
    Node* object = &objectNode;
    std::string askedHud, askedItem, askedObject;
};

// "hud.item.key" fits all three prefixes; "hud.item." is the longest, so its resolver is asked for
// "key". The empty prefix fits any name and catches what the others leave.
TEST_F(NodeResolverRegistryTest, TheLongestMatchingPrefixResolves) {
    registry.add("hud.", answering(hud, askedHud));
    registry.add("hud.item.", answering(item, askedItem));
    registry.add("", answering(object, askedObject));

    EXPECT_EQ(registry.find("hud.hintButton").node, hud);
    EXPECT_EQ(askedHud, "hintButton");
    EXPECT_EQ(registry.find("hud.item.key").node, item);
    EXPECT_EQ(askedItem, "key");
    EXPECT_EQ(registry.find("door").node, object);
    EXPECT_EQ(askedObject, "door");
    EXPECT_EQ(registry.find("hud").node, object);  // not "hud." itself
}

TEST_F(NodeResolverRegistryTest, TellsAMissingResolverFromAMissingNode) {
    registry.add("title.", [](const std::string&) -> Node* { return nullptr; });
    const auto missingNode = registry.find("title.playButton");
    // The resolver was found and answered null, which is a different result from having no
    // resolver at all.
    EXPECT_TRUE(missingNode.resolverFound);
    EXPECT_EQ(missingNode.node, nullptr);
    const auto noResolver = registry.find("closeup.desk");
    EXPECT_FALSE(noResolver.resolverFound);
}

TEST_F(NodeResolverRegistryTest, DefaultsYieldToRegisteredResolvers) {
    registry.add("", answering(object, askedObject));
    registry.addDefault("", answering(hud, askedHud));
    EXPECT_EQ(registry.find("door").node, object);
    // The default was turned down rather than kept in reserve, so removing the resolver leaves
    // nothing for the empty prefix.
    registry.remove("");
    EXPECT_FALSE(registry.find("door").resolverFound);
}

}  // namespace
}  // namespace hx::desktop
