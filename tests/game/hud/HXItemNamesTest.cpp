/*
 * Checks the name rules for inventory items without a HUD: which table key gives an item's shown
 * name, which names form the flower group, and how a row is written to and read from its saved
 * form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/HXItemNames.h"

namespace {

TEST(ItemNamesTest, DisplayKeysFollowTheTable) {
    // Numbered names share a key only within their range: ph_13 becomes ph, but ph_14 stays as it
    // is. The near misses pin the limits: vial02 has a leading zero, ph_ has no number, and eyes
    // merely begins like eye. A name without a rule is its own key.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"botan_symbol", "tolstyk_symbol"},
        {"ideec_symbol", "tolstyk_symbol"},
        {"kerry_symbol", "tolstyk_symbol"},
        {"blondyn_symbol", "tolstyk_symbol"},
        {"eye", "eye_c"},
        {"gorgyle_eye", "gorgyle_eye_c"},
        {"lesnica", "ladder"},
        {"lupa", "probka"},
        {"packetick_pick", "packetick__pick"},
        {"pud", "pud_c"},
        {"stameska", "steel"},
        {"terrassa_kolzo1", "kolzo"},
        {"tube_green", "tube_green_pick"},
        {"zvetok_dveri2", "zvetok_dveri1"},
        {"palitra", "palitra_c"},
        {"ph_1", "ph"},
        {"ph_13", "ph"},
        {"ph_14", "ph_14"},
        {"ph_", "ph_"},
        {"romashka9", "romashka"},
        {"romashka10", "romashka10"},
        {"vial2", "vial"},
        {"vial4", "vial4"},
        {"vial02", "vial02"},
        {"flower7", "zvetok1"},
        {"flower12", "zvetok1"},
        {"flower13", "flower13"},
        {"flower", "flower"},
        {"gir3", "gir"},
        {"gir0", "gir0"},
        {"key", "key"},
        {"eyes", "eyes"},
    };
    for (const auto& [item, key] : cases) {
        EXPECT_EQ(HXItemNames::displayKey(item), key) << item;
    }
}

TEST(ItemNamesTest, FlowerGroupIsOneToTwelve) {
    const std::vector<std::string> names = HXItemNames::flowerNames();
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names.front(), "flower1");
    EXPECT_EQ(names.back(), "flower12");
    EXPECT_TRUE(HXItemNames::isFlower("flower5"));
    // A flower needs a number, and numbers start at 1.
    EXPECT_FALSE(HXItemNames::isFlower("flower"));
    EXPECT_FALSE(HXItemNames::isFlower("flower0"));
    EXPECT_FALSE(HXItemNames::isFlower("flowers"));
}

TEST(ItemNamesTest, SavedFormEndsEveryNameWithASpace) {
    EXPECT_EQ(HXItemNames::savedForm({}), "");
    EXPECT_EQ(HXItemNames::savedForm({"a", "b"}), "a b ");
    // The space after the last name must not be read back as an empty third name.
    EXPECT_EQ(HXItemNames::parseSavedForm(HXItemNames::savedForm({"a", "b"})), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(HXItemNames::parseSavedForm(" \t\n").empty());
}

}  // namespace
