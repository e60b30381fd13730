#include <gtest/gtest.h>

#include "engine/assets/PropertyList.h"
#include "tools/hxbake/PlistValue.h"
#include "tools/hxbake/SpriteSheet.h"

namespace hx::bake {
namespace {

TEST(PlistWriter, ValuesReadBackThroughTheEngineReader) {
    PlistValue root = PlistValue::dictionary();
    root.set("count", PlistValue::integer(-42));
    root.set("ratio", PlistValue::real(0.125));
    root.set("flag", PlistValue::boolean(true));
    // Angle brackets and the ampersand have meaning in XML, so this value survives only if the
    // writer escapes it and the reader undoes that.
    root.set("name", PlistValue::string("a <b> & \"c\""));
    // The data is handed over as base64: AAEC stands for the three bytes 0, 1, 2 expected below.
    root.set("blob", PlistValue::data("AAEC"));
    PlistValue list = PlistValue::array();
    list.append(PlistValue::integer(1)).append(PlistValue::string("two"));
    root.set("list", std::move(list));
    root.set("count", PlistValue::integer(7));  // a later key replaces the earlier one

    const PropertyList parsed = PropertyList::parse(root.toDocument(), "test");
    ASSERT_TRUE(parsed.isDictionary());
    EXPECT_EQ(parsed["count"].asInt(), 7);
    EXPECT_DOUBLE_EQ(parsed["ratio"].asDouble(), 0.125);
    EXPECT_TRUE(parsed["flag"].asBool());
    EXPECT_EQ(parsed["name"].asString(), "a <b> & \"c\"");
    EXPECT_EQ(parsed["blob"].asData(), (std::vector<uint8_t>{0, 1, 2}));
    ASSERT_EQ(parsed["list"].size(), 2u);
    EXPECT_EQ(parsed["list"].values()[1].asString(), "two");
    // Keys keep the order of their first set. "count" was set again last, yet it stays in front
    // with its new value 7.
    EXPECT_EQ(parsed.keys(), (std::vector<std::string>{"count", "ratio", "flag", "name", "blob", "list"}));
}

TEST(PlistWriter, SpriteSheetIsFormatTwoWithEveryFrame) {
    const std::vector<SheetFrame> frames{{"panel.png", {2, 4, 100, 50}}, {"a&b.png", {110, 2, 7, 9}}};
    const PropertyList sheet = PropertyList::parse(spriteSheetPlist(frames, "interface-hd.png", 256, 128), "sheet");
    ASSERT_TRUE(sheet.isDictionary());
    const PropertyList& metadata = sheet["metadata"];
    EXPECT_EQ(metadata["format"].asInt(), 2);
    EXPECT_EQ(metadata["textureFileName"].asString(), "interface-hd.png");
    EXPECT_EQ(metadata["size"].asString(), "{256,128}");
    const PropertyList& list = sheet["frames"];
    ASSERT_EQ(list.size(), 2u);
    const PropertyList& panel = list["panel.png"];
    EXPECT_EQ(panel["frame"].asString(), "{{2,4},{100,50}}");
    EXPECT_EQ(panel["offset"].asString(), "{0,0}");
    EXPECT_FALSE(panel["rotated"].asBool());
    // Frames are written as untrimmed: the offset is zero and the source rectangle covers the full
    // 100 x 50, the same size as the frame.
    EXPECT_EQ(panel["sourceColorRect"].asString(), "{{0,0},{100,50}}");
    EXPECT_EQ(panel["sourceSize"].asString(), "{100,50}");
    EXPECT_EQ(list["a&b.png"]["frame"].asString(), "{{110,2},{7,9}}");
}

}  // namespace
}  // namespace hx::bake
