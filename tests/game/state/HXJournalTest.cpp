/*
 * Tests the journal on its own, without the game manager: a list of page numbers with a current
 * index, saved to and loaded from a journal element. An index of -1 means no current page, and the
 * page getters answer 0 when there is nothing to return. The load and save tests fix the exact
 * text of the element and what happens to damaged or oversized input.
 */
#include <gtest/gtest.h>

#include "game/state/HXJournal.h"
#include "game/state/HXXmlValues.h"

namespace {

class JournalTest : public ::testing::Test {
protected:
    // Puts the journal into its fresh state, the one FreshJournalHasNoPages describes.
    void SetUp() override { journal.reset(); }

    [[nodiscard]] std::string savedText() const { return HXXmlValues::serialize(profile); }

    HXJournal journal;
    pugi::xml_document profile;
};

TEST_F(JournalTest, FreshJournalHasNoPages) {
    EXPECT_EQ(journal.getCurrentPage(), 0);
    EXPECT_EQ(journal.getNextPage(), 0);
    EXPECT_EQ(journal.getPrevPage(), 0);
    EXPECT_EQ(journal.currentPageIndex(), -1);
    EXPECT_EQ(journal.lastPageIndex(), -1);
    EXPECT_TRUE(journal.isOpened());
}

TEST_F(JournalTest, PagingStopsAtBothEnds) {
    EXPECT_TRUE(journal.addPage(5));
    EXPECT_TRUE(journal.addPage(7));
    // A page already in the list is refused, wherever it stands.
    EXPECT_FALSE(journal.addPage(5));
    EXPECT_EQ(journal.getCurrentPage(), 7);
    // At either end the getter answers 0 and the current page stays put, so a caller can use 0 to
    // detect the end.
    EXPECT_EQ(journal.getNextPage(), 0);
    EXPECT_EQ(journal.getCurrentPage(), 7);
    EXPECT_EQ(journal.getPrevPage(), 5);
    EXPECT_EQ(journal.getPrevPage(), 0);
    EXPECT_EQ(journal.getCurrentPage(), 5);
    EXPECT_EQ(journal.getNextPage(), 7);
}

TEST_F(JournalTest, RepeatedPageKeepsTheCurrentPage) {
    journal.addPage(5);
    journal.addPage(7);
    journal.getPrevPage();
    EXPECT_FALSE(journal.addPage(7));
    EXPECT_EQ(journal.getCurrentPage(), 5);
}

TEST_F(JournalTest, HundredSlotsAtMostAndThe101stPageIsRefused) {
    for (int32_t page = 1; page <= HXJournal::kSlots; ++page) {
        ASSERT_TRUE(journal.addPage(page));
    }
    // Stepping back to page 99, at index 98, makes the check below meaningful: a refused page must
    // not move the reader to the last page.
    journal.getPrevPage();
    EXPECT_FALSE(journal.addPage(101));
    EXPECT_EQ(journal.lastPageIndex(), 99);
    EXPECT_EQ(journal.getCurrentPage(), 99);
    EXPECT_EQ(journal.pages().back(), 100);
}

TEST_F(JournalTest, SavedTextEndsEachPageWithASpace) {
    journal.addPage(3);
    journal.addPage(9);
    journal.save(profile);
    EXPECT_EQ(savedText(), "<?xml version=\"1.0\"?>\n<journal current_page=\"1\" opened=\"true\">3 9 </journal>\n");

    HXJournal loaded;
    loaded.load(profile);
    EXPECT_EQ(loaded.pages(), (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(loaded.currentPageIndex(), 1);
    EXPECT_TRUE(loaded.isOpened());
}

TEST_F(JournalTest, SavingAgainUpdatesTheElementInPlace) {
    // The first save creates the element. The variable appended after it shows that the next save
    // rewrites the journal where it stands instead of moving it behind.
    journal.save(profile);
    profile.append_child("variable");
    journal.addPage(2);
    journal.setOpened(false);
    journal.save(profile);
    EXPECT_EQ(savedText(),
              "<?xml version=\"1.0\"?>\n<journal current_page=\"0\" opened=\"false\">2 </journal>\n<variable />\n");
}

TEST_F(JournalTest, ExistingElementGetsNoMissingAttributes) {
    // The loaded element has no opened attribute. Saving updates current_page and the text but
    // does not add the missing one.
    ASSERT_TRUE(profile.load_string("<journal current_page=\"0\">4 </journal>"));
    journal.addPage(4);
    journal.addPage(6);
    journal.save(profile);
    EXPECT_EQ(savedText(), "<?xml version=\"1.0\"?>\n<journal current_page=\"1\">4 6 </journal>\n");
}

struct LoadCase {
    const char* xml;
    std::vector<int32_t> pages;
    int32_t currentPageIndex;
    bool opened;
};

TEST_F(JournalTest, LoadReadsPagesUntilAReadFails) {
    // Reading stops at the first word that is no number, so "3 x 9" gives 3 alone. With page text
    // present, a missing opened reads as false and a missing current_page as 0. The index
    // 4294967295 wraps to -1, and 50 with two pages is cut to 1, the last valid index.
    const LoadCase cases[] = {
        {"<journal current_page=\"-1\" opened=\"true\">3 9 </journal>", {3, 9}, -1, true},
        {"<journal current_page=\"4294967295\" opened=\"yes\">3</journal>", {3}, -1, true},
        {"<journal current_page=\"0\">3 x 9</journal>", {3}, 0, false},
        {"<journal>  12\n-4 7 </journal>", {12, -4, 7}, 0, false},
        // Attributes without page text: the fresh state stays.
        {"<journal current_page=\"5\" opened=\"false\"></journal>", {}, -1, true},
        {"<journal current_page=\"5\" opened=\"false\"/>", {}, -1, true},
        // An index outside the pages is brought back to them.
        {"<journal current_page=\"50\" opened=\"true\">1 2 </journal>", {1, 2}, 1, true},
        {"<journal current_page=\"-7\" opened=\"true\">1 2 </journal>", {1, 2}, -1, true},
        {"<journal current_page=\"1\" opened=\"true\">none</journal>", {}, -1, true},
    };
    for (const LoadCase& c : cases) {
        HXJournal loaded;
        // Gives the rows without page text a known state to keep.
        loaded.reset();
        ASSERT_TRUE(profile.load_string(c.xml)) << c.xml;
        loaded.load(profile);
        EXPECT_EQ(loaded.pages(), c.pages) << c.xml;
        EXPECT_EQ(loaded.currentPageIndex(), c.currentPageIndex) << c.xml;
        EXPECT_EQ(loaded.isOpened(), c.opened) << c.xml;
    }
}

// Loading obeys the same limit as addPage: of 150 numbers the first hundred are kept, so the last
// one is 100 at index 99.
TEST_F(JournalTest, LoadKeepsAtMostAHundredPages) {
    std::string text;
    for (int page = 1; page <= 150; ++page) {
        text += std::to_string(page) + " ";
    }
    profile.append_child("journal").text().set(text.c_str());
    journal.load(profile);
    EXPECT_EQ(journal.lastPageIndex(), 99);
    EXPECT_EQ(journal.pages().back(), 100);
}

}  // namespace
