/*
 * Loads damaged string tables and checks the texts that HXLocalizedStrings gives for a fixed set
 * of keys. lookUp writes one table into a language folder, loads it into a fresh object and
 * collects the texts. The same bytes are read as En and as Ja, because Japanese texts come back
 * separated by spaces and that splitting must not cut a character apart.
 */
#include <utf8.h>

#include "game/state/HXLocalizedStrings.h"
#include "tests/game/state/StateTestFixture.h"
#include "tests/support/DamagedVariants.h"

namespace {

using hx::test::Damage;
using hx::test::DamagedVariant;

// The line break occurs twice, once as escaped markup and once in CDATA, as the two forms reach
// the reader differently. The ja entry consists of three-byte characters, which splitting between
// bytes would break.
const std::string kTable =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<string name=\"title\">Greenhouse</string>\n"
    "<string name=\"two_lines\">First line&lt;br&gt;second line</string>\n"
    "<string name=\"count\">Find 12 of 30 objects</string>\n"
    "<string name=\"ja\">\xE6\x97\xA5\xE8\xA8\x98\xE3\x81\xAE\xE9\xA0\x81</string>\n"
    "<string name=\"cdata\"><![CDATA[One<br>Two]]></string>\n";
// The last key has no entry in the table, so looking it up shows what an unknown name gives.
const std::vector<std::string> kKeys = {"title", "two_lines", "count", "ja", "cdata", "missing"};

class DamagedStringTableTest : public StateTest {
protected:
    static std::vector<DamagedVariant> damagedTables() {
        std::vector<DamagedVariant> variants = hx::test::textVariants(kTable);
        // Holds a lead byte followed by a plain character, and sequences that end early: E2 82
        // lacks its third byte and F0 9F 99 its fourth.
        variants.push_back({"invalid UTF-8 inside texts", Damage::FlippedBytes,
                            "<string name=\"title\">\xC3\x28\xE2\x82 cut \xF0\x9F\x99</string>"
                            "<string name=\"ja\">\xFF\xFE\xE6\x97</string>"});
        // Joined from pieces because a literal turned into a std::string ends at its first zero
        // byte, which would lose the "B".
        variants.push_back({"zero bytes inside texts", Damage::FlippedBytes,
                            std::string("<string name=\"title\">A") + '\0' + "B</string>"});
        variants.push_back({"strings nested 100000 deep", Damage::Nested,
                            hx::test::nested("<string name=\"title\">", "</string>", 100000)});
        return variants;
    }

    std::map<std::string, std::string> lookUp(const std::string& table, const std::string& language) const {
        writeData("Localized/" + language + "/strings.xml", table);
        // A new object for each table, so no text of an earlier variant can answer for one that is
        // missing now.
        HXLocalizedStrings strings;
        strings.load(language);
        std::map<std::string, std::string> texts;
        for (const std::string& key : kKeys) {
            texts[key] = strings.stringByName(key, language);
        }
        return texts;
    }
};

TEST_F(DamagedStringTableTest, ADamagedTableGivesEmptyOrPartialTextsAndSeparatedTextsStayValidUtf8) {
    const auto whole = lookUp(kTable, "En");
    ASSERT_EQ(whole.at("two_lines"), "First line\nsecond line");
    for (const DamagedVariant& variant : damagedTables()) {
        SCOPED_TRACE(variant.name);
        const auto english = lookUp(variant.bytes, "En");
        const auto japanese = lookUp(variant.bytes, "Ja");
        EXPECT_EQ(english.at("missing"), "");
        for (const std::string& key : kKeys) {
            SCOPED_TRACE(key);
            const std::string& separated = japanese.at(key);
            EXPECT_TRUE(utf8::is_valid(separated.begin(), separated.end()));
            // A space follows each separated piece, the last included, so a text that is not empty
            // must end in one.
            EXPECT_TRUE(separated.empty() || separated.back() == ' ');
            // After these three kinds of damage nothing of the table is usable. Other damage may
            // leave partial texts, which are not compared here.
            if (variant.damage == Damage::Emptied || variant.damage == Damage::RandomBytes ||
                variant.damage == Damage::Nested) {
                EXPECT_EQ(english.at(key), "");
            }
        }
    }
}

TEST_F(DamagedStringTableTest, ADeeplyNestedTableIsLoggedAndReadAsEmpty) {
    // The title stands whole before the nested part and must be lost all the same: 5000 levels
    // exceed the limit of 100, and the table is dropped as a unit.
    writeData("Localized/En/strings.xml",
              "<string name=\"title\">Kept?</string>" + hx::test::nested("<g>", "</g>", 5000));
    HXLocalizedStrings strings;
    strings.load("En");
    EXPECT_EQ(strings.stringByName("title", "En"), "");
    EXPECT_TRUE(logHas("nests deeper than 100 levels; read as empty"));
}

}  // namespace
