/*
 * Small XML descriptions are turned into locations, and the tests read back what the builder
 * stored: scene type, name table, touch and save lists, scripts, close-ups and hidden object
 * tasks. buildScene yields the finished layer, and namesOf reduces its node lists to names so that
 * order and duplicates can be compared directly. Several of these lists are filled from the same
 * elements, so one description often checks how an attribute affects more than one of them. The
 * last part feeds faulty descriptions through a parameterised test and counts what was still
 * built.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXSceneBuilder.h"
#include "game/widgets/HXLabel.h"
#include "game/widgets/HXSprite.h"
#include "tests/game/scene/SceneTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using SceneType = HXLayer::SceneType;

class SceneContentTest : public SceneTest {
protected:
    // Five small frames are enough for the descriptions, which look at names, flags and order and
    // not at size.
    void SetUp() override {
        SceneTest::SetUp();
        addAtlas("loc", {{"a", 10, 10}, {"b", 10, 10}, {"c", 10, 10}, {"d", 10, 10}, {"e", 10, 10}});
    }

    // Keeps the order and the duplicates of the list. A node without an object behind it shows up
    // as "?", so a comparison fails visibly and no null pointer is followed.
    static std::vector<std::string> namesOf(const hx::RefVector<hx::Node>& nodes) {
        std::vector<std::string> names;
        for (const auto& node : nodes) {
            const HXObject* object = HXLayer::objectOf(node.get());
            names.push_back(object != nullptr ? object->objectName : "?");
        }
        return names;
    }

    using Names = std::vector<std::string>;
};

TEST_F(SceneContentTest, SceneTypeFromTheSceneElement) {
    // The last three rows are the fallback: an unlisted type, a missing attribute and an empty
    // description all give Plain.
    const std::pair<const char*, SceneType> cases[] = {
        {R"(<scene type="minigame"/>)", SceneType::Minigame},
        {R"(<scene type="simple_hog"/>)", SceneType::SimpleHog},
        {R"(<scene type="hog"/>)", SceneType::Hog},
        {R"(<scene type="start_scene"/>)", SceneType::Plain},
        {R"(<scene/>)", SceneType::Plain},
        {"", SceneType::Plain},
    };
    int index = 0;
    for (const auto& [xml, type] : cases) {
        // The running index gives each case its own scene name, from type_0 to type_5, so no case
        // reuses the description of another.
        const HXLayer* layer = buildScene(xml, "type_" + std::to_string(index++));
        EXPECT_EQ(layer->sceneType, type) << xml;
    }
}

TEST_F(SceneContentTest, MissingOrBrokenDescriptionGivesAnEmptyLocation) {
    // Nothing was written under this name. The builder reports the file in the log and still
    // returns a layer, so callers get an empty location and not a null pointer.
    const HXLayer* missing = build("nowhere");
    EXPECT_TRUE(missing->sprites.empty());
    EXPECT_TRUE(logHas("Scenes/nowhere.xml: "));
    const HXLayer* broken = buildScene(R"(<batch file="loc"><sprite frame="a"/></batch><batch)");
    EXPECT_EQ(broken->sceneType, SceneType::Plain);
    // The text breaks off inside a tag. The test asks only for the default type and the two
    // standard batches, and leaves open whether sprite a survives.
    EXPECT_NE(broken->interfaceBatch, nullptr);
    EXPECT_NE(broken->auxBatch, nullptr);
}

TEST_F(SceneContentTest, LayerPreparation) {
    // An empty description leaves only what the layer prepares for itself, so the values below do
    // not come from XML.
    const HXLayer* layer = buildScene("");
    EXPECT_EQ(layer->locationName, "test_location");
    // The count pins the whole command table: adding or removing a script command means changing
    // this number as well.
    EXPECT_EQ(layer->commandTypes.size(), 46u);
    EXPECT_EQ(layer->commandTypes.at("set_zoom"), HXLayer::ScriptCommandType::SetZoom);
    EXPECT_EQ(layer->currentCloseup, "none");
    EXPECT_EQ(layer->selectedSprite, "none");
    EXPECT_EQ(layer->tapIntervals, std::deque<float>(5, 100.0f));
    // Exact equality works only while the clock stands still between the build and this line.
    EXPECT_EQ(layer->lastTapTime, hx::Clock::shared().wallSeconds());
    EXPECT_FLOAT_EQ(layer->minScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer->maxScale(), 1.5f);
    EXPECT_FLOAT_EQ(layer->getmaxTouchDistanceToClick(), 64);
    // The orders form a stack: lenses and arrows at 30, close-up pictures at 40 with their labels
    // at 41, and the interface batch at 50. An open close-up thus covers the arrows, while its
    // borders, which live in the interface batch, stay on top.
    EXPECT_EQ(layer->interfaceBatch->getLocalZOrder(), 50);
    EXPECT_EQ(layer->auxBatch->getLocalZOrder(), 30);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(hx::NotificationCenter::shared().hasObserver(layer, "ShowHint"));
    EXPECT_TRUE(logHas("bounds rect 42 42 1280 800"));
}

TEST_F(SceneContentTest, SceneWithNameHoldsTheHudAndTheLocation) {
    writeScene("plain", "");
    nextScene = "plain";
    // The reference keeps the scene, and with it the layer and the HUD, alive for the checks.
    hx::RefPtr<hx::Scene> scene(HXLayer::sceneWithName("plain"));
    auto* layer = dynamic_cast<HXLayer*>(scene->getChildByTag(HXLayer::kTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 10);
    ASSERT_NE(layer->hud, nullptr);
    EXPECT_EQ(layer->hud->getParent(), scene.get());
    // HUD and location are siblings in the scene, and 20 against 10 draws the HUD over the
    // location whatever the location's own children use.
    EXPECT_EQ(layer->hud->getLocalZOrder(), 20);
}

TEST_F(SceneContentTest, SwitchesFromAttributes) {
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="a" active="true"/>
        <sprite frame="b" shown="false"/>
        <sprite frame="c" selectable="false"/>
        <sprite frame="d" selectable="yes"/>
        <sprite frame="e" name="plain"/>
    </batch>)");
    EXPECT_TRUE(object(*layer, "a").active);
    EXPECT_FALSE(object(*layer, "b").shown);
    EXPECT_EQ(node(*layer, "b").getOpacity(), 0);
    // The mere presence of selectable makes a sprite active, even with the value false; the value
    // decides only whether it can be selected.
    EXPECT_TRUE(object(*layer, "c").active);
    EXPECT_FALSE(object(*layer, "c").selectable);
    // Words such as "yes" count as true, not just "true".
    EXPECT_TRUE(object(*layer, "d").selectable);
    const HXObject& plain = object(*layer, "plain");
    EXPECT_FALSE(plain.active);
    EXPECT_TRUE(plain.shown);
    EXPECT_EQ(node(*layer, "plain").getOpacity(), 255);
    // Being active is not enough for this list: a is active but has neither a script nor the
    // selectable attribute. For c the attribute alone suffices, although its value is false.
    EXPECT_EQ(namesOf(layer->touchableSprites), (Names{"c", "d"}));
    EXPECT_EQ(namesOf(layer->allObjects), (Names{"a", "b", "c", "d", "plain"}));
}

TEST_F(SceneContentTest, TapScripts) {
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="a" script="open_door"/>
        <sprite frame="b" script="ignored"><script>
            sound(click);
		set_variable(door,   1)
        </script></sprite>
        <sprite frame="c"/>
    </batch>)");
    // The attribute holds the name of a script and not commands, so it is wrapped in a run_script
    // call.
    EXPECT_EQ(object(*layer, "a").script, "run_script(open_door);");
    // A script element wins over the attribute. Its text is cleaned: the ends are trimmed, line
    // breaks and tabs disappear, runs of spaces shrink to one, and a closing semicolon is added.
    EXPECT_EQ(object(*layer, "b").script, "sound(click);set_variable(door, 1);");
    EXPECT_EQ(object(*layer, "c").script, "");
    EXPECT_EQ(namesOf(layer->touchableSprites), (Names{"a", "b"}));
}

TEST_F(SceneContentTest, NamedScripts) {
    const HXLayer* layer = buildScene(R"(<script name="start">
            show_prof;
            delay(1) { hide_prof }
        </script>
        <script name="empty"></script>)");
    // A space remains after the first command here because this line is indented with spaces,
    // which shrink to one. In the tap script above, the second line is indented with tabs, which
    // vanish.
    EXPECT_EQ(layer->scripts.at("start"), "show_prof; delay(1) { hide_prof };");
    // An empty script stays empty and gets no semicolon, and asking for an unknown one also gives
    // an empty string.
    EXPECT_EQ(layer->scripts.at("empty"), "");
    EXPECT_EQ(layer->scriptNamed("none"), "");
}

TEST_F(SceneContentTest, LensesAndArrows) {
    const HXLayer* layer = buildScene(R"(<aux>
        <sprite type="lens" name="lens1" link="desk" frame="ignored"/>
        <sprite type="arrow" name="to_hall" link="hall"/>
        <sprite type="arrow" name="to_yard" link="yard" script="extra"/>
    </aux>)");
    auto& lens = dynamic_cast<HXSprite&>(node(*layer, "lens1"));
    auto& arrow = dynamic_cast<HXSprite&>(node(*layer, "to_hall"));
    // The frame attribute has no effect on a lens, which starts with its own fixed picture.
    EXPECT_EQ(lens.getSpriteFrameName(), "lupa-1.png");
    EXPECT_EQ(arrow.getSpriteFrameName(), "arrow.png");
    EXPECT_EQ(lens.getParent(), layer->auxBatch);
    // The table is keyed by the link, that is by the close-up or scene the sprite leads to, and
    // not by the sprite's name.
    EXPECT_EQ(layer->linkedSprites.at("desk"), &lens);
    EXPECT_EQ(layer->linkedSprites.at("hall"), &arrow);
    EXPECT_EQ(arrow.script, "goto_scene(hall);");
    // A script attribute on an arrow replaces its goto script.
    EXPECT_EQ(object(*layer, "to_yard").script, "run_script(extra);");
    EXPECT_EQ(namesOf(layer->savedSprites), (Names{"lens1", "to_hall", "to_yard"}));
    // The lens has no script and is absent. to_yard appears twice, having both the script it gets
    // as an arrow and the one from its attribute, so code that walks this list can meet the same
    // node more than once.
    EXPECT_EQ(namesOf(layer->touchableSprites), (Names{"to_hall", "to_yard", "to_yard"}));
    // The lens changes frames and moves up and down at the same time, which takes two actions; the
    // arrow only pulses in scale.
    EXPECT_EQ(lens.getNumberOfRunningActions(), 2u);
    EXPECT_EQ(arrow.getNumberOfRunningActions(), 1u);
}

TEST_F(SceneContentTest, LensAndArrowAnimationsRun) {
    HXLayer* layer =
        buildScene(R"(<aux><sprite type="lens" name="lens"/><sprite type="arrow" name="arrow" link="x"/></aux>)");
    // Actions advance only while the layer is on stage, so it is entered by hand here and left
    // again at the end.
    layer->onEnter();
    auto& lens = dynamic_cast<HXSprite&>(node(*layer, "lens"));
    hx::Node& arrow = node(*layer, "arrow");
    const float startY = lens.getPositionY();
    const float g = arrow.getScale();
    std::set<std::string> frames;
    float highest = startY;
    float largest = g;
    // Six seconds in steps of a sixtieth are long enough to meet every frame and both extremes of
    // the movement.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        step(1.0f / 60);
        frames.insert(lens.getSpriteFrameName());
        highest = std::max(highest, lens.getPositionY());
        largest = std::max(largest, arrow.getScale());
    }
    EXPECT_EQ(frames.size(), 9u);
    // The lens may rise by 1.5% of the screen height, 12 points of 800. The sampled peak must lie
    // between 6 and 12, since a step need not hit the top exactly.
    EXPECT_GT(highest, startY + 0.5f * 0.015f * 800);
    EXPECT_LE(highest, startY + 0.015f * 800 + 1e-3f);
    EXPECT_NEAR(largest, 1.05f * g, 0.02f * g);
    // Both actions are still running after six seconds, so they repeat and do not end after one
    // round.
    EXPECT_EQ(lens.getNumberOfRunningActions(), 2u);
    layer->onExit();
}

TEST_F(SceneContentTest, ParticleSystems) {
    const HXLayer* layer = buildScene(R"(<particle_system file="smoke" name="chimney" x="100.5" y="50"/>
        <particle_system file="sparks"/>)");
    ASSERT_EQ(layer->particleSystems.size(), 2u);
    hx::ParticleSystem* chimney = layer->particleSystems.at("chimney");
    const float s = scaleFactor;
    // Scaling is about the screen's centre and y is turned upwards. With a scale of 1.0667 the
    // point (100.5, 50) lands at about (64.53, 773.33). Unlike a sprite, a particle system gets no
    // offset of half a picture.
    EXPECT_NEAR(chimney->getPositionX(), 640 + s * (100.5f - 640), 1e-3f);
    EXPECT_NEAR(chimney->getPositionY(), 400 + s * (400 - 50), 1e-3f);
    EXPECT_FLOAT_EQ(chimney->getScale(), s);
    EXPECT_EQ(chimney->getPositionType(), hx::ParticleSystem::PositionType::Relative);
    EXPECT_EQ(chimney->getLocalZOrder(), 20);
    EXPECT_EQ(chimney->getParent(), layer);
    // Without a name attribute the file name becomes the key.
    EXPECT_NE(layer->particleSystems.at("sparks"), nullptr);
}

TEST_F(SceneContentTest, CloseupMembers) {
    addAtlas("cu", {{"key", 10, 10}});
    const HXLayer* layer = buildScene(R"(<closeup name="drawer" type="2"><batch file="cu"/>
        <sprite frame="key" active="true" script="take_key"/>
        <label string="NOTE"/>
    </closeup>)");
    hx::Node& key = node(*layer, "key");
    hx::Node& note = node(*layer, "NOTE");
    EXPECT_TRUE(object(*layer, "key").inCloseup);
    // Members start both invisible and transparent, and opening the close-up has to undo both.
    EXPECT_FALSE(key.isVisible());
    EXPECT_EQ(key.getOpacity(), 0);
    EXPECT_EQ(key.getParent(), layer->closeupBatches.at("drawer"));
    EXPECT_EQ(layer->closeupBatches.at("drawer")->getLocalZOrder(), 40);
    EXPECT_EQ(note.getParent(), layer);
    // Labels cannot join the close-up's batch, so they sit on the layer one step above it.
    EXPECT_EQ(note.getLocalZOrder(), 41);
    EXPECT_FALSE(note.isVisible());
    EXPECT_TRUE(object(*layer, "NOTE").inCloseup);
    // This list holds only the sprites, while closeupNodes also has the label and the borders,
    // which must appear and fade together with them.
    EXPECT_EQ(namesOf(layer->closeupSprites.at("drawer")), (Names{"key"}));
    EXPECT_EQ(layer->closeupNodes.at("drawer").size(), 6u);  // key, the label, then four borders
    EXPECT_EQ(layer->closeupNodes.at("drawer")[1], &note);
    // The key is active and has a script, yet it stays out of the location's list, so it cannot be
    // tapped while the close-up is shut.
    EXPECT_TRUE(layer->touchableSprites.empty());
}

TEST_F(SceneContentTest, SaveListInDescriptionOrderAfterLensesAndArrows) {
    const HXLayer* layer =
        buildScene(R"(<batch file="loc"><sprite frame="a"/><sprite frame="b"/><sprite frame="c"/></batch>
        <aux><sprite type="arrow" name="arrow" link="x"/></aux>
        <save>c, a
            ghost ,b</save>)");
    // The arrow comes first although its element follows the batch. The rest keep the order of the
    // save element, with commas, spaces and line breaks all taken as separators.
    EXPECT_EQ(namesOf(layer->savedSprites), (Names{"arrow", "c", "a", "b"}));
    EXPECT_TRUE(logHas("save: no sprite named ghost"));
}

TEST_F(SceneContentTest, SimpleHiddenObjectTask) {
    const HXLayer* layer = buildScene(R"(<scene type="simple_hog"/>
        <batch file="loc"><sprite frame="a"/><sprite frame="b"/><sprite frame="c"/></batch>
        <save>c</save>
        <hog goal="FIND_THINGS"><sprites>a, b ghost</sprites></hog>)");
    EXPECT_EQ(layer->hogGoal, "FIND_THINGS");
    // The unknown ghost is dropped before counting; otherwise the task would wait for an item that
    // cannot be found.
    EXPECT_EQ(layer->hogItemCount, 2);
    EXPECT_EQ(namesOf(layer->hogSprites), (Names{"a", "b"}));
    // Task sprites are added to the save list by themselves, after the names in the save element.
    EXPECT_EQ(namesOf(layer->savedSprites), (Names{"c", "a", "b"}));
    // Being a target makes a sprite active without any attribute; c is only saved and stays
    // inactive.
    EXPECT_TRUE(object(*layer, "a").active);
    EXPECT_FALSE(object(*layer, "c").active);
}

TEST_F(SceneContentTest, TaskListsWithSlotsAndWaitingItems) {
    // The limit is read while the task is built, so it has to be set first.
    maxHogItems = 3;
    const HXLayer* layer = buildScene(R"(<scene type="hog"/>
        <batch file="loc"><sprite frame="a"/><sprite frame="b"/><sprite frame="c"/><sprite frame="d"/><sprite frame="e"/></batch>
        <hog>
            <item strings="TWO_CUPS ONE_CUP" targets="a, b"/>
            <item strings="KEY" targets="c" special="true"/>
            <item strings="X" targets="d ghost"/>
            <item strings="Y" targets="e"/>
            <item strings="Z" targets="a"/>
        </hog>)");
    // Items waiting for a slot are counted too, not just the three that can be shown.
    EXPECT_EQ(layer->hogItemCount, 5);
    EXPECT_EQ(layer->hogStrings[0], (Names{"TWO_CUPS", "ONE_CUP"}));
    EXPECT_EQ(layer->hogTargets[0], (Names{"a", "b"}));
    EXPECT_EQ(layer->hogTargets[2], (Names{"d"}));
    EXPECT_EQ(layer->hogSpecial, (std::vector<bool>{false, true, false, false, false}));
    // The first three items take slots 0 to 2 and start with their number of existing targets: a
    // and b make 2, c makes 1, and d makes 1 since ghost was dropped. The two waiting items hold
    // -1 here and in the positions.
    EXPECT_EQ(layer->hogRemaining, (std::vector<int32_t>{2, 1, 1, -1, -1}));
    EXPECT_EQ(layer->hogPositions, (std::vector<int32_t>{0, 1, 2, -1, -1}));
    // Sprite a is a target of the first and the last item, and neither list removes the duplicate.
    EXPECT_EQ(namesOf(layer->hogSprites), (Names{"a", "b", "c", "d", "e", "a"}));
    EXPECT_EQ(namesOf(layer->savedSprites), (Names{"a", "b", "c", "d", "e", "a"}));
    EXPECT_FALSE(object(*layer, "c").active);  // special targets stay inactive
    EXPECT_TRUE(object(*layer, "e").active);
}

TEST_F(SceneContentTest, NameTableHoldsSpritesAndLabels) {
    const HXLayer* layer = buildScene(R"(<batch file="loc"><sprite frame="a"/><label string="TITLE"/>
        <label string="TITLE" name="other_title"/></batch>)");
    EXPECT_NE(dynamic_cast<HXSprite*>(layer->nodeByName("a")), nullptr);
    // A label without a name is stored under its string key. The second TITLE label needs its own
    // name to have a separate entry.
    EXPECT_NE(dynamic_cast<HXLabel*>(layer->nodeByName("TITLE")), nullptr);
    EXPECT_EQ(object(*layer, "other_title").objectName, "other_title");
    EXPECT_EQ(layer->nodeByName("missing"), nullptr);
    // Looking up a missing name must not add an entry to the table, as indexing a map would.
    EXPECT_EQ(layer->sprites.count("missing"), 0u);
}

TEST_F(SceneContentTest, CreateWithNameLogsTheAnalyticsEvent) {
    buildScene("");
    EXPECT_TRUE(logHas("bounds rect"));
}

}  // namespace

namespace {

// Descriptions with mistakes build a location anyway; what can be built is.
struct OddDescription {
    const char* name;
    std::string xml;
    std::size_t objects;  // entries of the name table
};

// Builds on the content fixture, so the loc atlas is registered and only the mistake in each
// description differs from a good one.
class OddDescriptionTest : public SceneContentTest, public ::testing::WithParamInterface<OddDescription> {};

TEST_P(OddDescriptionTest, BuildsWhatItCan) {
    const HXLayer* layer = buildScene(GetParam().xml);
    EXPECT_EQ(layer->sprites.size(), GetParam().objects);
}

// Makes a chain in which each sprite is the child of the one before, named n0, n1 and so on. For a
// depth of 2 that is n1 inside n0 inside the batch.
std::string deeplyNested(int depth) {
    std::string xml = "<batch file=\"loc\">";
    for (int i = 0; i < depth; ++i) {
        xml += "<sprite frame=\"a\" name=\"n" + std::to_string(i) + "\">";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</sprite>";
    }
    return xml + "</batch>";
}

// Unknown frames and atlases and absurd numbers still produce named objects, while unknown
// elements are passed over. In the last case the levels from 0 to kMaxNesting are built and the
// remaining 19 are cut off, which leaves kMaxNesting + 1 entries.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, OddDescriptionTest,
    ::testing::Values(
        OddDescription{"unknown_frame", R"(<batch file="loc"><sprite frame="nothing"/></batch>)", 1},
        OddDescription{"no_frame_no_name", R"(<batch file="loc"><sprite/><label/></batch>)", 1},
        OddDescription{"unknown_atlas", R"(<batch file="missing"><sprite frame="a"/></batch>)", 1},
        OddDescription{"closeup_without_batch", R"(<closeup name="x" type="-3"><sprite frame="a"/></closeup>)", 1},
        OddDescription{"numbers_out_of_range",
                       R"(<batch file="loc"><sprite frame="a" x="99999999999" z="-2147483649" xScale="nan"
                          rotation="1e40"/><label string="b" r="900" g="-5" scale="-1"/></batch>)",
                       2},
        OddDescription{"unknown_elements", R"(<batch file="loc"><thing/><sprite frame="a"><label/></sprite></batch>
                          <hog><item/></hog><save/><script/>)",
                       2},
        OddDescription{"hog_without_items", R"(<scene type="hog"/><hog/>)", 0},
        OddDescription{"nested_too_deep", deeplyNested(HXSceneBuilder::kMaxNesting + 20),
                       HXSceneBuilder::kMaxNesting + 1}),
    hx::test::CaseName());

}  // namespace
