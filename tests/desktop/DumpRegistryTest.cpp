/*
 * Checks how named callbacks become one JSON object: each test registers sections under keys, then
 * dumps and compares the result. A key holds one section, which a later add replaces and a default
 * leaves alone. A section that throws or yields a discarded value does not stop the dump.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "hosts/desktop/DumpRegistry.h"

namespace hx::desktop {
namespace {

using nlohmann::json;

class DumpRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    DumpRegistry registry;
};

TEST_F(DumpRegistryTest, EachSectionFillsItsKey) {
    registry.add("frame", [] { return json(12); });
    registry.add("scene", [] { return json{{"class", "HXLayer"}}; });
    EXPECT_EQ(registry.dump(), (json{{"frame", 12}, {"scene", {{"class", "HXLayer"}}}}));
    EXPECT_EQ(DumpRegistry().dump(), json::object());
}

TEST_F(DumpRegistryTest, LaterSectionsReplaceAndDefaultsYield) {
    registry.add("scene", [] { return json("first"); });
    registry.add("scene", [] { return json("second"); });
    // False tells that the key was taken, so the section "second" stays in place; the free key
    // below gives true.
    EXPECT_FALSE(registry.addDefault("scene", [] { return json("fallback"); }));
    EXPECT_TRUE(registry.addDefault("objects", [] { return json::object(); }));
    EXPECT_EQ(registry.dump()["scene"], "second");
    EXPECT_TRUE(registry.has("objects"));
    registry.remove("objects");
    EXPECT_FALSE(registry.has("objects"));
}

TEST_F(DumpRegistryTest, AFailingSectionShowsItsErrorAndTheRestStays) {
    registry.add("bad", []() -> json { throw std::runtime_error("no layer"); });
    registry.add("good", [] { return json(true); });
    const json dump = registry.dump();
    EXPECT_EQ(dump["bad"], (json{{"error", "no layer"}}));
    EXPECT_EQ(dump["good"], true);
    // The error reaches the log as well as the dump, and recentLines keeps it even with the echo
    // off.
    EXPECT_NE(Log::recentLines().back().find("no layer"), std::string::npos);
}

TEST_F(DumpRegistryTest, DiscardedSectionsAreLeftOut) {
    registry.add("render", [] { return json(json::value_t::discarded); });
    EXPECT_FALSE(registry.dump().contains("render"));
}

TEST_F(DumpRegistryTest, TextSurvivesInvalidUtf8) {
    // The byte E9 starts a multi-byte UTF-8 sequence that never follows, so the text form puts
    // U+FFFD (EF BF BD) in its place instead of throwing.
    const json value = {{"log", std::string("caf\xE9")}};
    EXPECT_EQ(DumpRegistry::toText(value, -1), "{\"log\":\"caf\xEF\xBF\xBD\"}");
    EXPECT_NE(DumpRegistry::toText(value, 2).find("\n  \"log\""), std::string::npos);
}

}  // namespace
}  // namespace hx::desktop
