/*
 * Covers the list of hint records held by the manager: adding, removing by value, and the round
 * trip through the hints element of the profile. A record is identified by its four strings and
 * the hogHint flag together, and the list keeps the order of addition. The last test checks
 * ownership, since records are reference counted and have to survive the autorelease pool.
 */
#include <gtest/gtest.h>

#include "tests/game/state/StateTestFixture.h"

namespace {

using HintsTest = StateTest;

TEST_F(HintsTest, RemoveTakesTheFirstEqualRecordOnly) {
    manager().addHint("rose", "none", "greenhouse", "shears", false);
    manager().addHint("key", "desk", "hall", "none", false);
    manager().addHint("rose", "none", "greenhouse", "shears", false);
    // The list is rose, key, rose. Removing the first match leaves key, rose, so key at index 0
    // shows that the front copy went and the order held.
    manager().removeHint("rose", "none", "greenhouse", "shears", false);
    ASSERT_EQ(manager().getHintRecords().size(), 2u);
    EXPECT_EQ(manager().getHintRecords()[0]->item, "key");
    manager().removeHint("rose", "none", "greenhouse", "shears", false);
    ASSERT_EQ(manager().getHintRecords().size(), 1u);
    EXPECT_EQ(manager().getHintRecords()[0]->item, "key");
}

struct MismatchCase {
    const char* field;
    const char* item;
    const char* closeup;
    const char* location;
    const char* tool;
    bool hogHint;
};

// Each row differs from the stored record in the one field it names, so a comparison that skips a
// field fails on that row. A failed removal logs the requested record first and then the list.
TEST_F(HintsTest, RecordDifferingInAnyFieldIsNotRemovedAndTheListIsLogged) {
    const MismatchCase cases[] = {
        {"item", "Rose", "none", "greenhouse", "shears", false},
        {"closeup", "rose", "", "greenhouse", "shears", false},
        {"location", "rose", "none", "hall", "shears", false},
        {"tool", "rose", "none", "greenhouse", "none", false},
        {"hogHint", "rose", "none", "greenhouse", "shears", true},
    };
    for (const MismatchCase& c : cases) {
        HXGameManager::resetShared();
        // The line count below is exact, so lines from earlier rows have to be gone before the
        // removal.
        hx::Log::clearRecentLines();
        manager().addHint("rose", "none", "greenhouse", "shears", false);
        manager().removeHint(c.item, c.closeup, c.location, c.tool, c.hogHint);
        EXPECT_EQ(manager().getHintRecords().size(), 1u) << c.field;
        const auto& lines = hx::Log::recentLines();
        ASSERT_EQ(lines.size(), 2u) << c.field;
        // The flag is not part of the logged text: in the hogHint row both lines read the same.
        EXPECT_EQ(lines[0], std::string(c.item) + " " + c.closeup + " " + c.location + " " + c.tool);
        EXPECT_EQ(lines[1], "rose none greenhouse shears");
    }
}

TEST_F(HintsTest, SaveAndLoadKeepOrderAndStringsWithSpaces) {
    manager().addHint("rose bush", "glass case", "green house", "garden shears", true);
    manager().addHint("key", "none", "hall", "none", false);
    manager().saveHints();
    // Saving twice checks that the second save replaces the stored hints instead of appending them
    // again; the text below has two hint elements, not four.
    manager().saveHints();
    const std::string saved = HXXmlValues::serialize(manager().getProfile());
    EXPECT_EQ(saved,
              "<?xml version=\"1.0\"?>\n<hints>\n"
              "\t<hint item=\"rose bush\" closeup=\"glass case\" location=\"green house\" tool=\"garden shears\" "
              "hog_hint=\"true\" />\n"
              "\t<hint item=\"key\" closeup=\"none\" location=\"hall\" tool=\"none\" hog_hint=\"false\" />\n"
              "</hints>\n");

    HXGameManager::resetShared();
    ASSERT_TRUE(manager().getProfile().load_string(saved.c_str()));
    manager().loadHints();
    ASSERT_EQ(manager().getHintRecords().size(), 2u);
    EXPECT_TRUE(manager().getHintRecords()[0]->equals("rose bush", "glass case", "green house", "garden shears", true));
    EXPECT_TRUE(manager().getHintRecords()[1]->equals("key", "none", "hall", "none", false));
}

TEST_F(HintsTest, MissingAttributesLoadAsEmptyAndFalse) {
    ASSERT_TRUE(
        manager().getProfile().load_string("<hints><hint item=\"rose\"/><other/></hints><hints><hint/></hints>"));
    // Loading skips the element that is not a hint and reads the first hints block alone, so one
    // record results from this profile.
    manager().loadHints();
    ASSERT_EQ(manager().getHintRecords().size(), 1u);
    EXPECT_TRUE(manager().getHintRecords()[0]->equals("rose", "", "", "", false));
}

TEST_F(HintsTest, RecordsOutliveTheirAutoreleasePool) {
    manager().addHint("rose", "none", "greenhouse", "none", false);
    // Draining gives up the pool's claims on the record. The count of 1 afterwards is the list's
    // own reference, without which the record would be gone.
    hx::AutoreleasePool::shared().drain();
    ASSERT_EQ(manager().getHintRecords().size(), 1u);
    EXPECT_EQ(manager().getHintRecords()[0]->item, "rose");
    EXPECT_EQ(manager().getHintRecords()[0]->referenceCount(), 1u);
}

}  // namespace
