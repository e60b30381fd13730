/*
 * Checks how PropertyList turns plist text into values and how forgiving its accessors are. Most
 * tests wrap a short body with plist(), parse it and read the result back through operator[] and
 * the as...() conversions. Missing or unsuitable values read as empty or zero, while broken
 * documents give an empty list and a log line. The last test goes through a file, which relies on
 * the data root set by the fixture.
 */
#include <gtest/gtest.h>

#include <limits>

#include "MediaFixture.h"
#include "engine/assets/PropertyList.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

// The body goes in unescaped, so it has to be valid markup unless the test wants it broken.
std::string plist(const std::string& body) {
    return "<plist version=\"1.0\">" + body + "</plist>";
}

class PropertyListTest : public MediaFixture {};

TEST_F(PropertyListTest, ReadsEveryKindOfValue) {
    const PropertyList root = PropertyList::parse(plist(R"(<dict>
        <key>name</key><string>smoke</string>
        <key>real</key><real>2.5</real>
        <key>integer</key><integer>-7</integer>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>data</key><data>aGVs
            bG8=</data>
        <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
        <key>when</key><date>2026-12-23T00:00:00Z</date>
    </dict>)"));
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root["name"].asString(), "smoke");
    EXPECT_FLOAT_EQ(root["real"].asFloat(), 2.5f);
    EXPECT_EQ(root["integer"].asInt(), -7);
    EXPECT_TRUE(root["yes"].asBool());
    EXPECT_FALSE(root["no"].asBool());
    EXPECT_EQ(root["data"].type(), PropertyList::Type::Data);
    // The base64 text above is split by a newline and spaces, which must neither end the data
    // early nor add bytes to it.
    EXPECT_EQ(std::string(root["data"].asData().begin(), root["data"].asData().end()), "hello");
    ASSERT_EQ(root["list"].size(), 3u);
    EXPECT_EQ(root["list"].values()[1].asString(), "two");
    EXPECT_TRUE(root["list"].values()[2].isDictionary());
    EXPECT_EQ(root["when"].type(), PropertyList::Type::Date);
    EXPECT_EQ(root["when"].asString(), "2026-12-23T00:00:00Z");
    // Keys keep the order of the document. Sorted, they would begin with "data" and end with
    // "yes".
    EXPECT_EQ(root.keys().front(), "name");
    EXPECT_EQ(root.keys().back(), "when");
}

TEST_F(PropertyListTest, NumbersReadEitherWay) {
    struct Case {
        std::string element;
        double asDouble;
        int64_t asInteger;
    };
    // Integers are cut towards zero, so -3.9 gives -3 and not -4. The conversion goes by the
    // content and not by the element: an integer may be written as 4.0 or have spaces around it, a
    // string of digits counts as a number, and true counts as 1.
    const Case cases[] = {
        {"<real>12</real>", 12, 12},       {"<real>0.75</real>", 0.75, 0},     {"<real>-3.9</real>", -3.9, -3},
        {"<integer>40</integer>", 40, 40}, {"<integer>4.0</integer>", 4, 4},   {"<integer> 9 </integer>", 9, 9},
        {"<real>1e3</real>", 1000, 1000},  {"<string>770</string>", 770, 770}, {"<true/>", 1, 1},
    };
    for (const Case& c : cases) {
        const PropertyList root = PropertyList::parse(plist("<dict><key>v</key>" + c.element + "</dict>"));
        EXPECT_DOUBLE_EQ(root["v"].asDouble(), c.asDouble) << c.element;
        EXPECT_EQ(root["v"].asInteger(), c.asInteger) << c.element;
    }
}

TEST_F(PropertyListTest, MissingAndMismatchedValuesReadAsNothing) {
    const PropertyList root = PropertyList::parse(plist("<dict><key>s</key><string>abc</string></dict>"));
    EXPECT_TRUE(root["absent"].isNone());
    EXPECT_EQ(root["absent"].asString(), "");
    EXPECT_EQ(root["absent"].asInt(), 0);
    EXPECT_EQ(root["s"].asInt(), 0);
    EXPECT_FALSE(root["s"].asBool());
    // Looking up a key in something that is no dictionary gives an empty value, so lookups can be
    // chained without checking each level.
    EXPECT_TRUE(root["s"]["deeper"].isNone());
    // Unlike operator[], find() tells an absent key by a null pointer.
    EXPECT_EQ(root.find("absent"), nullptr);
}

TEST_F(PropertyListTest, HugeRealsClampInsteadOfOverflowing) {
    const PropertyList root =
        PropertyList::parse(plist("<dict><key>v</key><real>1e300</real><key>n</key>"
                                  "<real>nan</real></dict>"));
    EXPECT_EQ(root["v"].asInteger(), std::numeric_limits<int64_t>::max());
    // NaN compares false with both limits, so clamping alone would not catch it; it has to become
    // 0 separately.
    EXPECT_EQ(root["n"].asInteger(), 0);
}

TEST_F(PropertyListTest, LaterKeysReplaceEarlierOnes) {
    const PropertyList root =
        PropertyList::parse(plist("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"));
    // The size is checked as well, since a duplicate key that was kept twice could still return
    // the later value.
    EXPECT_EQ(root.size(), 1u);
    EXPECT_EQ(root["a"].asInt(), 2);
}

TEST_F(PropertyListTest, MalformedDocumentsAreLoggedAndEmpty) {
    // Among these are a document cut off before its closing tags, one whose root is no <plist>,
    // and a <plist> with no value in it.
    const std::string documents[] = {
        "<plist><dict><key>a</key>",
        "<dict><key>a</key><string>x</string></dict>",
        "",
        "<plist></plist>",
    };
    for (const std::string& text : documents) {
        // Without this, the line from the previous document would satisfy the check, as they share
        // the name "bad.plist".
        Log::clearRecentLines();
        EXPECT_TRUE(PropertyList::parse(text, "bad.plist").isNone()) << text;
        EXPECT_TRUE(logContains("bad.plist")) << text;
    }
}

TEST_F(PropertyListTest, DeepNestingIsCutOff) {
    // The tags are balanced, so depth is the only thing wrong with this document.
    std::string body;
    for (int i = 0; i < 5000; ++i) {
        body += "<array>";
    }
    for (int i = 0; i < 5000; ++i) {
        body += "</array>";
    }
    const PropertyList root = PropertyList::parse(plist(body), "deep.plist");
    // The outer levels survive the cut: the result is still an array and not an empty value.
    EXPECT_TRUE(root.isArray());
    EXPECT_TRUE(logContains("nests deeper"));
}

TEST_F(PropertyListTest, ReadsFilesThroughFileUtils) {
    writeText("Effects/fire.plist", plist("<dict><key>maxParticles</key><real>50</real></dict>"));
    // The relative path is resolved against the fixture's temporary folder, and the <real>
    // converts to an int on reading.
    EXPECT_EQ(PropertyList::readFile("Effects/fire.plist")["maxParticles"].asInt(), 50);
    EXPECT_TRUE(PropertyList::readFile("Effects/missing.plist").isNone());
}

}  // namespace
}  // namespace hx
