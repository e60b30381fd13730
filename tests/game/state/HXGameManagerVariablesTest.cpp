/*
 * Pins how the manager keeps variables, the current scene and the inventory as elements of the
 * profile document, and how it reads them back. Values are stored as text, so the tests fix both
 * the text comparison of checkVariable and the number parsing of getVariable. They also fix where
 * a rewritten element ends up, because that order shows in the saved profile.
 */
#include <gtest/gtest.h>

#include "tests/game/state/StateTestFixture.h"

namespace {

using VariablesTest = StateTest;

struct CheckCase {
    const char* stored;  // nullptr: never set
    const char* asked;
    bool matches;
};

TEST_F(VariablesTest, CheckVariableTreatsUnsetAsFalseAndZeroAndOtherwiseComparesText) {
    // Unset and stored-empty behave alike: both match "0" and "false" but not "". Any other stored
    // text has to be equal character for character, so a stored "0" does not match "false" and "7"
    // does not match "07".
    const CheckCase cases[] = {
        {nullptr, "0", true},  {nullptr, "false", true}, {nullptr, "", false}, {nullptr, "1", false},
        {"", "0", true},       {"", "false", true},      {"", "", false},      {"1", "1", true},
        {"1", "true", false},  {"true", "true", true},   {"true", "1", false}, {"0", "0", true},
        {"0", "false", false}, {"open", "Open", false},  {"a b", "a b", true}, {"7", "07", false},
    };
    for (const CheckCase& c : cases) {
        // A fresh manager per row keeps the previous row's door from leaking into the nullptr
        // rows, which need it unset.
        HXGameManager::resetShared();
        if (c.stored != nullptr) {
            manager().setVariable("door", c.stored);
        }
        EXPECT_EQ(manager().checkVariable("door", c.asked), c.matches)
            << "stored " << (c.stored ? c.stored : "(unset)") << ", asked \"" << c.asked << "\"";
    }
}

struct ReadCase {
    const char* stored;
    int32_t value;
};

TEST_F(VariablesTest, GetVariableReadsTheLeadingDecimalNumber) {
    // Parsing skips leading blanks, takes a sign and stops at the first non-digit, so "0x10" gives
    // 0. A number beyond 32 bits gives 0 as well, not the nearest limit.
    const ReadCase cases[] = {
        {"7", 7},
        {"-3", -3},
        {"+4", 4},
        {" 12", 12},
        {"5 apples", 5},
        {"abc", 0},
        {"", 0},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", 0},
        {"-", 0},
    };
    for (const ReadCase& c : cases) {
        manager().setVariable("count", c.stored);
        EXPECT_EQ(manager().getVariable("count"), c.value) << "stored \"" << c.stored << "\"";
    }
    EXPECT_EQ(manager().getVariable("never_set"), 0);
}

TEST_F(VariablesTest, SettingTwiceLeavesOneElementAtTheEnd) {
    manager().setVariable("count", "7");
    manager().setVariable("other", "x");
    // The second set of count moves it behind other, unlike the inventory, which keeps its place.
    manager().setVariable("count", "8");
    int elements = 0;
    for (pugi::xml_node variable : manager().getProfile().children("variable")) {
        elements += std::string(variable.attribute("name").as_string()) == "count" ? 1 : 0;
    }
    EXPECT_EQ(elements, 1);
    const pugi::xml_node last = manager().getProfile().last_child();
    EXPECT_STREQ(last.attribute("name").as_string(), "count");
    EXPECT_STREQ(last.attribute("value").as_string(), "8");
    EXPECT_STREQ(last.first_attribute().name(), "name");
}

TEST_F(VariablesTest, CurrentSceneDefaultsToTheFirstLocation) {
    EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
    manager().saveCurrentSceneName("");
    EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
    manager().saveCurrentSceneName("hall");
    manager().saveCurrentSceneName("library");
    EXPECT_EQ(manager().loadCurrentSceneName(), "library");
    EXPECT_STREQ(manager().getProfile().last_child().name(), "current_scene");
    // Three saves, one of them empty, have left a single element in the profile.
    EXPECT_FALSE(manager().getProfile().first_child().next_sibling());
}

TEST_F(VariablesTest, InventoryKeepsItsPlaceWhenRewritten) {
    EXPECT_EQ(manager().loadInventory(), "");
    manager().saveInventory("key");
    manager().setVariable("door", "1");
    // The markup characters check that the text is escaped on writing and comes back unchanged.
    manager().saveInventory("key,rose & <thorn>");
    EXPECT_EQ(manager().loadInventory(), "key,rose & <thorn>");
    EXPECT_STREQ(manager().getProfile().first_child().name(), "inventory");
    manager().saveInventory("");
    EXPECT_EQ(manager().loadInventory(), "");
}

}  // namespace
