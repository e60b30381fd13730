/*
 * Builds one small location from inline XML and checks the JSON that HXLayerDump produces from it.
 * Atlases and strings are written first, then the scene is built, and the dump functions read the
 * finished layer: objects, close-ups, particle systems and scene state. The expected rock position
 * comes from the live node, not from the XML numbers.
 */
#include <gtest/gtest.h>

#include "game/scene/HXLayerDump.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

class LayerDumpTest : public SceneTest {};

TEST_F(LayerDumpTest, ObjectsClosupsAndParticles) {
    addAtlas("loc", {{"rock", 30, 20}});
    addAtlas("cu", {{"key", 10, 10}});
    writeStrings({{"SIGN", "hello"}});
    const HXLayer* layer = buildScene(R"(<batch file="loc"><sprite frame="rock" active="true" x="10" y="10"/>
        <label string="SIGN"/></batch>
        <closeup name="box" type="5"><batch file="cu"/><sprite frame="key"/></closeup>
        <particle_system file="smoke"/>)");
    const nlohmann::json objects = HXLayerDump::objects(*layer);
    // The rock, the label and the sprite inside the close-up make three; the particle system is
    // reported by particles() instead. Without a name attribute, entries are keyed by frame or
    // string key.
    ASSERT_EQ(objects.size(), 3u);
    const nlohmann::json& rock = objects.at("rock");
    EXPECT_EQ(rock.at("kind"), "sprite");
    EXPECT_EQ(rock.at("frame"), "rock.png");
    EXPECT_EQ(rock.at("active"), true);
    EXPECT_EQ(rock.at("opacity"), 255);
    const hx::Vec2 position = node(*layer, "rock").getPosition();
    EXPECT_FLOAT_EQ(rock.at("position")[0].get<float>(), position.x);
    // The layer sits at the origin unscaled, so world and parent positions agree.
    EXPECT_NEAR(rock.at("world")[1].get<float>(), position.y, 1e-3f);
    EXPECT_EQ(objects.at("SIGN").at("kind"), "label");
    EXPECT_EQ(objects.at("SIGN").at("text"), "hello");
    const nlohmann::json& key = objects.at("key");
    EXPECT_EQ(key.at("inCloseup"), true);
    // The close-up was never opened, so its sprite reports as hidden.
    EXPECT_EQ(key.at("visible"), false);
    EXPECT_NEAR(key.at("scale")[0].get<float>(), 0.8f, 1e-5f);  // type 5 at 1280 x 800: 1.0667 x 0.75

    EXPECT_EQ(HXLayerDump::closeups(*layer), (nlohmann::json{{"box", {{"open", false}, {"nodes", 5}}}}));
    EXPECT_EQ(HXLayerDump::particles(*layer).at("smoke").at("visible"), true);
    const nlohmann::json scene = HXLayerDump::scene(*layer);
    EXPECT_EQ(scene.at("location"), "test_location");
    EXPECT_EQ(scene.at("sceneType"), 1);
    EXPECT_EQ(scene.at("currentCloseup"), "none");
}

}  // namespace
