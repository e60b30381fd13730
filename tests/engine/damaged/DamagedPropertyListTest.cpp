/*
 * Feeds broken property lists to the parser and checks that it returns less data or none, keeps
 * its counts consistent and leaves a log line. The corpus test reads each seed whole, then reads
 * its damaged variants through the same helper and compares the two reports. What a variant may
 * still give depends on the kind of damage. The other tests use small literal documents, or a very
 * deep one, to pin down a single rule each.
 */
#include <cstdint>
#include <limits>

#include "DamagedFileFixture.h"

namespace hx::test {
namespace {

class DamagedPropertyListTest : public DamagedFileTest {
protected:
    // Variants share one file name, so two reports can differ only through the bytes.
    PropertyListReport read(const std::string& bytes) const {
        return exercisePropertyList(install("damaged.plist", bytes));
    }
};

TEST_F(DamagedPropertyListTest, DamagedCopiesOfEverySeedReadAsLessOrNothingAndAreLogged) {
    for (const CorpusFile& seed : seedCorpus("fuzz_property_list")) {
        const PropertyListReport whole = read(seed.bytes);
        // The seed must read and hold more than one value, or the comparisons with it below would
        // prove little.
        ASSERT_TRUE(whole.read) << seed.name;
        ASSERT_GT(whole.values, 1U) << seed.name;
        for (const DamagedVariant& variant : textVariants(seed.bytes)) {
            SCOPED_TRACE(seed.name + ": " + variant.name);
            const PropertyListReport damaged = read(variant.bytes);
            EXPECT_EQ(damaged.inconsistent, 0U);
            switch (variant.damage) {
                case Damage::Emptied:
                    EXPECT_FALSE(damaged.read);
                    break;
                case Damage::RandomBytes:
                case Damage::RandomTail:
                    EXPECT_FALSE(damaged.read);
                    EXPECT_TRUE(logged("PropertyList: " + folder().path().string()));
                    break;
                case Damage::Truncated:
                    // A cut may fall behind the last value, so a successful read is allowed here;
                    // a failed one has to be logged.
                    EXPECT_LE(damaged.values, whole.values);
                    EXPECT_TRUE(damaged.read || logged("PropertyList:"));
                    break;
                case Damage::TextForNumbers:
                case Damage::HugeNumbers:
                case Damage::Negated:
                    // The structure stands; only the values are wrong.
                    EXPECT_TRUE(damaged.read);
                    EXPECT_EQ(damaged.values, whole.values);
                    break;
                default:
                    break;
            }
        }
    }
}

TEST_F(DamagedPropertyListTest, WordsWhereNumbersGoReadAsZeroWithALogLine) {
    const PropertyList value = PropertyList::parse(
        "<plist><dict><key>count</key><integer>many</integer><key>ratio</key><real></real></dict></plist>");
    EXPECT_EQ(value["count"].asInteger(), 0);
    EXPECT_EQ(value["ratio"].asDouble(), 0);
    EXPECT_TRUE(logged("has a <integer> that is no number: \"many\""));
}

TEST_F(DamagedPropertyListTest, HugeNumbersSaturateInsteadOfOverflowing) {
    // The first integer is about 1e20 while int64_t ends near 9.2e18, so it clamps to the maximum,
    // and -1e300 clamps to the minimum. 1e999 is beyond the range of a double.
    const PropertyList value = PropertyList::parse(
        "<plist><array><integer>99999999999999999999</integer><integer>-1e300</integer><real>1e999</real></array>"
        "</plist>");
    ASSERT_EQ(value.size(), 3U);
    EXPECT_EQ(value.values()[0].asInteger(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(value.values()[1].asInteger(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(value.values()[2].asInteger(), 0);  // an infinity has no whole value
}

TEST_F(DamagedPropertyListTest, DeepNestingIsCutOffWithOneLogLine) {
    for (const char* container : {"array", "dict"}) {
        SCOPED_TRACE(container);
        // A dict takes a nested value only behind a key, so each dict level brings its own; an
        // array level needs none.
        const std::string open = std::string("<") + container + ">" + (container[0] == 'd' ? "<key>k</key>" : "");
        const std::string close = std::string("</") + container + ">";
        const PropertyListReport report = read("<plist>" + nested(open, close, 100000) + "</plist>");
        EXPECT_TRUE(report.read);
        // Of the 100000 levels only those above the depth limit may become values, yet the
        // document still counts as read.
        EXPECT_LT(report.values, 300U);
        EXPECT_TRUE(logged("nests deeper than"));
    }
}

TEST_F(DamagedPropertyListTest, StrayElementsAndValuesWithoutKeysAreSkipped) {
    const PropertyList value = PropertyList::parse(
        "<plist><dict><integer>1</integer><key>a</key><bogus/><key>b</key><data>!!!</data><key>c</key></dict></plist>");
    ASSERT_TRUE(value.isDictionary());
    // The key "a" stays in the list without a value because its element is unknown, whereas "c"
    // has no element behind it and is left out.
    EXPECT_EQ(value.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(value["a"].isNone());
    EXPECT_TRUE(value["b"].asData().empty());
    EXPECT_TRUE(logged("has a <integer> without a key"));
    EXPECT_TRUE(logged("has an unknown element <bogus>"));
}

}  // namespace
}  // namespace hx::test
