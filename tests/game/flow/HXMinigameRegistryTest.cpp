/*
 * Checks the fixed table that turns location names into minigame numbers, and the shared registry
 * that builds a layer or scene from such a name. The fixture resets the registry on both sides of
 * each test, so a builder added or removed in one test does not reach the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "game/flow/HXMinigameRegistry.h"
#include "game/scene/HXLayer.h"

namespace {

class HXMinigameRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { HXMinigameRegistry::resetShared(); }
    void TearDown() override {
        HXMinigameRegistry::resetShared();
        hx::AutoreleasePool::shared().drain();
    }
};

TEST_F(HXMinigameRegistryTest, EveryMinigameLocationHasItsFixedNumber) {
    const std::pair<const char*, int> expected[] = {
        {"library", 0}, {"library_new", 1}, {"lab2", 2},      {"lab2_new", 3}, {"house", 4},    {"den", 5},
        {"kaktus", 6},  {"garden", 7},      {"terrace", 8},   {"hall_new", 9}, {"lab_new", 10}, {"kunstkamera", 11},
        {"toilet", 12}, {"corridor", 13},   {"terrace2", 14}, {"cabinet", 15}, {"river", 16},   {"altar", 17},
        {"rock", 18},   {"lift", 19},       {"tree", 20},
    };
    // The loop below looks up just the names listed here, so the size check is what notices a name
    // added to the table without a row.
    EXPECT_EQ(HXMinigameRegistry::minigameTypes().size(), std::size(expected));
    for (const auto& [name, value] : expected) {
        const auto type = HXMinigameRegistry::minigameTypeFor(name);
        ASSERT_TRUE(type.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*type), value) << name;
    }
}

TEST_F(HXMinigameRegistryTest, NamesMatchExactly) {
    for (const char* name : {"Lab2", "lab2 ", "LIFT", "", "start_scene", "greenhouse"}) {
        EXPECT_FALSE(HXMinigameRegistry::minigameTypeFor(name).has_value()) << name;
    }
}

TEST_F(HXMinigameRegistryTest, BuildsOnlyRegisteredMinigamesAndResetGoesBackToTheBuiltInOnes) {
    HXMinigameRegistry& registry = HXMinigameRegistry::shared();
    // Read instead of assumed, so the check after the reset holds whether or not a lift builder is
    // built in.
    const bool liftBuiltIn = registry.has(MinigameType::Lift);
    registry.remove(MinigameType::Mahjong);
    std::string builtWith;
    // The builder refers to the local builtWith, so it must not outlive this test; the reset below
    // drops it.
    registry.add(MinigameType::Lift, [&builtWith](const std::string& name) {
        builtWith = name;
        return HXLayer::createWithName(name);
    });
    EXPECT_TRUE(registry.has(MinigameType::Lift));
    hx::RefPtr<HXLayer> lift(registry.createLayer("lift"));
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(builtWith, "lift");
    // "tree" has a number in the table, so null here means no builder, while "elevator" is not a
    // known name.
    EXPECT_EQ(registry.createScene("tree"), nullptr);
    EXPECT_EQ(registry.createScene("elevator"), nullptr);

    HXMinigameRegistry::resetShared();
    EXPECT_EQ(HXMinigameRegistry::shared().has(MinigameType::Lift), liftBuiltIn);
}

}  // namespace
