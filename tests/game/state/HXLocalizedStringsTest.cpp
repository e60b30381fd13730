/*
 * Tests the lookup of translated texts by name. loadTable writes a table under the language's
 * folder, sets the global languageSuffix and has the manager parse it; stringByName then returns
 * the text with line break tags turned into newlines. For Japanese the text also goes through
 * character separation, which the table at the end tests directly, malformed UTF-8 included.
 */
#include <gtest/gtest.h>

#include "engine/runtime/MessageBox.h"
#include "game/app/HXGlobals.h"
#include "tests/game/state/StateTestFixture.h"

namespace {

// The break tag appears both as escaped entities and inside CDATA, since the parser hands both
// over as the same text. The nested entry is there to be missed.
const char* const kTable =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<string name=\"title\">Greenhouse</string>\n"
    "<string name=\"two_lines\">First line&lt;br&gt;second line</string>\n"
    "<string name=\"cdata\"><![CDATA[One<br>Two]]></string>\n"
    "<string name=\"ja\">\xE6\x97\xA5\xE8\xA8\x98</string>\n"
    "<group><string name=\"nested\">hidden</string></group>\n";

class StringsTest : public StateTest {
protected:
    // The language is a global that outlives the manager, so the display globals are reset before
    // and after each test.
    void SetUp() override {
        StateTest::SetUp();
        resetDisplayGlobals();
    }
    void TearDown() override {
        resetDisplayGlobals();
        StateTest::TearDown();
    }

    void loadTable(const std::string& language) {
        writeData("Localized/" + language + "/strings.xml", kTable);
        // The file and the suffix both have to be in place before initStringRoot, which picks the
        // table by language.
        languageSuffix = language;
        manager().initStringRoot();
    }
};

TEST_F(StringsTest, LookupReplacesLineBreakTags) {
    loadTable("En");
    EXPECT_EQ(manager().stringByName("title"), "Greenhouse");
    EXPECT_EQ(manager().stringByName("two_lines"), "First line\nsecond line");
    EXPECT_EQ(manager().stringByName("cdata"), "One\nTwo");
    // This is pugixml's description of a successful parse, which the manager logs.
    EXPECT_TRUE(logHas("No error"));
}

TEST_F(StringsTest, MissingKeysAndNestedEntriesAreEmpty) {
    loadTable("En");
    EXPECT_EQ(manager().stringByName("no_such_key"), "");
    EXPECT_EQ(manager().stringByName("nested"), "");
}

TEST_F(StringsTest, JapaneseSeparatesEveryCharacterOtherLanguagesDoNot) {
    loadTable("Ja");
    EXPECT_EQ(manager().stringByName("ja"), "\xE6\x97\xA5 \xE8\xA8\x98 ");
    // Separation applies to the whole table, not just to Japanese characters: three letters with
    // their spaces make these six bytes.
    EXPECT_EQ(manager().stringByName("two_lines").substr(0, 6), "F i r ");
    HXGameManager::resetShared();
    loadTable("De");
    EXPECT_EQ(manager().stringByName("ja"), "\xE6\x97\xA5\xE8\xA8\x98");
}

TEST_F(StringsTest, MissingTableGivesEmptyTextsWithoutAMessageBox) {
    hx::MessageBox::clearShownBoxes();
    manager().loadCommonState();  // switches the pop-up off, then reads the table of no language
    EXPECT_EQ(manager().stringByName("title"), "");
    EXPECT_TRUE(hx::MessageBox::shownBoxes().empty());
}

TEST_F(StringsTest, LoadCommonStateReadsTheTableOfTheLanguage) {
    // The letter c is written as \x63 because a hex escape takes every hex digit that follows, and
    // a plain c would be swallowed by \xA4.
    writeData("Localized/De/strings.xml", "<string name=\"title\">Gew\xC3\xA4\x63hshaus</string>");
    languageSuffix = "De";
    manager().loadCommonState();
    EXPECT_EQ(manager().stringByName("title"), "Gew\xC3\xA4\x63hshaus");
}

struct SeparateCase {
    const char* name;
    std::string text;
    std::string separated;
};

TEST(SeparateChars, PutsASpaceAfterEveryCodePoint) {
    // Each byte that starts no valid sequence becomes one U+FFFD with its own space, so the two
    // bytes of a cut-off three-byte character give two. The explicit length 5 keeps the zero
    // inside the string, and the split literals stop a hex escape from absorbing the next letter.
    const SeparateCase cases[] = {
        {"empty", "", ""},
        {"ascii", "abc", "a b c "},
        {"two-byte", "\xC3\xA4\xC3\xB6", "\xC3\xA4 \xC3\xB6 "},
        {"four-byte", "\xF0\x9F\x8C\xB9", "\xF0\x9F\x8C\xB9 "},
        {"newline kept", "a\nb", "a \n b "},
        {"stops at a zero", std::string("ab\0cd", 5), "a b "},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a \xEF\xBF\xBD b "},
        {"truncated sequence", "\xE6\x97", "\xEF\xBF\xBD \xEF\xBF\xBD "},
        {"invalid lead byte",
         "\xFF"
         "a",
         "\xEF\xBF\xBD a "},
        {"overlong encoding", "\xC0\xAF", "\xEF\xBF\xBD \xEF\xBF\xBD "},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD "},
        {"truncated at the end", "ok\xF0\x9F\x8C", "o k \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD "},
    };
    for (const SeparateCase& c : cases) {
        EXPECT_EQ(separateChars(c.text), c.separated) << c.name;
    }
}

}  // namespace
