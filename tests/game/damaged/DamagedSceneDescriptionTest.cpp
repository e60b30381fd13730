/*
 * Builds whole and damaged scene descriptions into real layers, runs and draws them, leaves them
 * so that their state is saved, and compares the counts taken on the way. buildAndLeave does that
 * cycle and returns a Built, which outlives the layer. The damaged builds are measured against one
 * build of kDescription, and a later build of the whole text shows that state saved from a damaged
 * location does not spoil it. Other tests compare the builder's links with HXLocationMap, check
 * the log lines for values that do not parse, and restore broken saved states.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "game/state/HXLocationMap.h"
#include "tests/game/scene/SceneTestFixture.h"
#include "tests/support/DamagedVariants.h"
#include "tests/support/ReaderExercises.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/SeedCorpus.h"

namespace {

using hx::test::Damage;
using hx::test::DamagedVariant;

// The counts the tests rely on come from this text, so adding or removing an element changes them.
// It mixes nested sprites, labels, scripts, a lens, an arrow, a close-up and a save list, so that
// damage can hit each of these.
const std::string kDescription = R"(<?xml version="1.0" encoding="utf-8"?>
<scene type="plain"/>
<track name="greenhouse_theme"/>
<batch file="greenhouse">
	<sprite frame="greenhouse_background" x="0" y="0"/>
	<sprite frame="gh_door" name="door" x="560" y="250" z="1" active="true" xAnc="0.5" yAnc="1" rotation="5">
		<script>echo(greenhouse_locked);</script>
		<sprite frame="gh_key" name="door_knob" x="12" y="30" shown="false"/>
	</sprite>
	<sprite frame="gh_rose" name="rose" x="830" y="470" z="2" selectable="true" xScale="1.5" yFlip="true"/>
	<label string="title" name="sign" x="100" y="80" width="200" align="center" scale="0.8" r="200" g="10" b="10"/>
</batch>
<particle_system file="sparkles" name="key_sparkles" x="1050" y="690"/>
<aux>
	<sprite type="lens" name="bench_lens" link="potting_bench" x="220" y="390" active="true">
		<script>show_closeup(potting_bench);</script>
	</sprite>
	<sprite type="arrow" name="to_hall" link="hall" x="640" y="760"/>
</aux>
<closeup name="potting_bench" type="2">
	<batch file="greenhouse_bench"/>
	<sprite frame="bench_closeup" x="0" y="0"/>
	<sprite frame="bench_shears" name="shears" x="520" y="170" active="true" script="take_shears"/>
	<label string="title" name="bench_sign" x="10" y="10"/>
</closeup>
<save>door rose shears bench_lens to_hall</save>
<script name="take_shears">add_item(shears, shears); remove(shears);</script>
)";

// What a built location holds and draws.
struct Built {
    // Plain counts rather than pointers, since the layer they are taken from is destroyed before
    // the result is returned.
    std::size_t objects = 0;
    std::size_t touchable = 0;
    std::size_t particles = 0;
    std::size_t closeups = 0;
    std::size_t scripts = 0;
    hx::test::DrawCounts drawn;
};

class DamagedSceneDescriptionTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The atlases have to hold the frames that kDescription names; the sizes are small because
        // just the building and drawing matter.
        addAtlas("greenhouse",
                 {{"greenhouse_background", 400, 300}, {"gh_door", 40, 80}, {"gh_key", 8, 8}, {"gh_rose", 20, 30}});
        addAtlas("greenhouse_bench", {{"bench_closeup", 300, 200}, {"bench_shears", 20, 20}});
        // The first seed of the particle corpus serves as the effect, so that corpus must not be
        // empty.
        writeData("Effects/sparkles.plist", hx::test::seedCorpus("fuzz_particle_system").front().bytes);
        writeStrings({{"title", "Greenhouse"}});
    }

    // Builds the description, runs a second of frames, draws it, then leaves it (which saves it).
    Built buildAndLeave(const std::string& xml) {
        Built built;
        HXLayer* layer = buildScene(xml);
        layer->onEnter();
        for (int frame = 0; frame < 60; ++frame) {
            step(1.0f / 60);
        }
        // Counted after the 60 frames, so anything the running scripts changed is included, and
        // before onExit and destroyLayers, after which the layer must not be touched.
        built.objects = layer->sprites.size();
        built.touchable = layer->touchableSprites.size();
        built.particles = layer->particleSystems.size();
        built.closeups = layer->closeupNodes.size();
        built.scripts = layer->scripts.size();
        built.drawn = hx::test::drawOnce(*layer);
        // Leaving has to come before destroying: onExit is what saves the state that the next
        // build of the location restores.
        layer->onExit();
        destroyLayers();
        return built;
    }

    // Two kinds of depth are added to the usual variants: sprites inside a batch and close-ups
    // inside each other, which the builder handles as different elements.
    static std::vector<DamagedVariant> damagedDescriptions() {
        std::vector<DamagedVariant> variants = hx::test::textVariants(kDescription);
        variants.push_back({"sprites nested 100000 deep", Damage::Nested,
                            "<batch file=\"greenhouse\">" +
                                hx::test::nested("<sprite frame=\"gh_key\">", "</sprite>", 100000) + "</batch>"});
        variants.push_back({"close-ups nested 100000 deep", Damage::Nested,
                            hx::test::nested("<closeup name=\"c\">", "</closeup>", 100000)});
        return variants;
    }
};

TEST_F(DamagedSceneDescriptionTest, ADamagedDescriptionBuildsWhatItStillHoldsAndLeavesCleanly) {
    const Built whole = buildAndLeave(kDescription);
    // Five in the batch, counting the nested door_knob and the label, two in aux and three in the
    // close-up make ten. Asserted, because the comparisons below would mean nothing against an
    // empty baseline.
    ASSERT_EQ(whole.objects, 10U);
    ASSERT_EQ(whole.particles, 1U);
    ASSERT_EQ(whole.closeups, 1U);
    ASSERT_GT(whole.drawn.quads, 0U);
    for (const DamagedVariant& variant : damagedDescriptions()) {
        SCOPED_TRACE(variant.name);
        hx::Log::clearRecentLines();
        const Built damaged = buildAndLeave(variant.bytes);
        EXPECT_TRUE(logHas("Scenes/test_location.xml: "));
        // Holds for each kind of damage: a broken text may lose the particle system but must not
        // multiply it.
        EXPECT_LE(damaged.particles, whole.particles);
        switch (variant.damage) {
            case Damage::Emptied:
            case Damage::RandomBytes:
                EXPECT_EQ(damaged.objects, 0U);
                EXPECT_EQ(damaged.particles, 0U);
                EXPECT_EQ(damaged.closeups, 0U);
                break;
            // A text cut short is a prefix of the whole one, so it can lose objects but not gain
            // them.
            case Damage::Truncated:
                EXPECT_LE(damaged.objects, whole.objects);
                break;
            // These change attribute values and leave the elements standing, so each object is
            // still built, just with odd positions or scales.
            case Damage::TextForNumbers:
            case Damage::HugeNumbers:
            case Damage::Negated:
                EXPECT_EQ(damaged.objects, whole.objects);
                EXPECT_EQ(damaged.closeups, whole.closeups);
                break;
            default:
                break;
        }
        // The state saved when the damaged location was left restores into the whole one.
        const Built restored = buildAndLeave(kDescription);
        // This build is saved on leaving as well, so the next variant starts from the state of a
        // whole location and not from that of the variant before it.
        EXPECT_EQ(restored.objects, whole.objects);
    }
}

// The location map reads the same damaged file as the builder: the way the hints find through a
// damaged location is the arrows it shows, cut off where the damage starts.
TEST_F(DamagedSceneDescriptionTest, TheLocationMapReadsADamagedDescriptionAsTheBuilderDoes) {
    const std::string arrows = R"(<?xml version="1.0" encoding="utf-8"?>
<scene type="plain"/>
<aux>
	<sprite type="arrow" name="to_hall" link="hall" x="640" y="760"/>
	<sprite type="arrow" name="to_garden" link="garden" x="40" y="400"/>
	<sprite frame="gh_door" name="shed_door" link="hog_shed" x="900" y="300"/>
	<sprite type="arrow" name="to_attic" link="attic" x="1200" y="400"/>
</aux>
)";
    // The map takes its keys from this list, without the extension, so the location has to be
    // named here for the lookup below to find it.
    writeData("Scenes/scene_list.txt", "test_location.xml\n");
    std::vector<DamagedVariant> variants = hx::test::textVariants(arrows);
    // The text ends inside the name attribute of the last arrow, so three linked sprites come
    // before the cut. One of them, shed_door, has a frame instead of the arrow type and still
    // counts as a way out.
    variants.push_back({"cut inside the last arrow", Damage::Truncated, arrows.substr(0, arrows.find("to_attic"))});
    for (const DamagedVariant& variant : variants) {
        SCOPED_TRACE(variant.name);
        writeScene("test_location", variant.bytes);
        std::set<std::string> shownLinks;
        // The link names are copied into a set, so they can still be compared once destroyLayers
        // has taken the layer away.
        for (const auto& entry : build("test_location")->linkedSprites) {
            shownLinks.insert(entry.first);
        }
        destroyLayers();
        const std::vector<std::string> mapped = HXLocationMap::read().at("test_location");
        // Compared as sets: the map keeps document order and might repeat a link, while the
        // builder's side is keyed by link name.
        EXPECT_EQ(std::set<std::string>(mapped.begin(), mapped.end()), shownLinks);
        if (variant.name == "cut inside the last arrow") {
            // At least three, because it is left open whether the half-written arrow adds an
            // entry. Asserted, since begin() + 3 would run past the end of a shorter list.
            ASSERT_GE(mapped.size(), 3U);
            EXPECT_EQ(std::vector<std::string>(mapped.begin(), mapped.begin() + 3),
                      (std::vector<std::string>{"hall", "garden", "hog_shed"}));
        }
    }
}

TEST_F(DamagedSceneDescriptionTest, WrongAttributeTypesReadAsZeroAndUnknownNamesAreLogged) {
    // Well-formed XML in which values have the wrong type and names lead nowhere, so the parser
    // has no complaint and the builder must cope alone.
    const Built built = buildAndLeave(R"(<scene type="hog"/>
<batch file="greenhouse">
	<sprite frame="gh_key" name="k" x="left" y="" z="99999999999" xScale="nan" rotation="inf" xAnc="abc" active="perhaps"/>
	<sprite frame="no_such_frame" name="ghost" x="1e39" y="-1e39" target="nobody"/>
	<label string="no_such_key" width="-50" scale="1e39" r="300" g="-5" align="diagonal"/>
</batch>
<particle_system file="no_such_effect" x="nan"/>
<closeup name="c" type="-7"><batch file="no_such_atlas"/><sprite frame="gh_key" name="inside"/></closeup>
<save>k ghost nobody , ,,</save>
<hog><item targets="k nobody" strings="a b" special="maybe"/><item/></hog>
<script>no name</script>)");
    // The sprites k, ghost and inside and the label: an unknown frame or a missing text does not
    // keep an object from being built. The particle system without its effect file is counted in
    // the same way.
    EXPECT_EQ(built.objects, 4U);
    EXPECT_EQ(built.particles, 1U);
    EXPECT_TRUE(logHas("save: no sprite named nobody, skipped"));
    EXPECT_TRUE(logHas("hog: no sprite named nobody, skipped"));
    EXPECT_TRUE(logHas("target: no sprite named nobody, position kept"));
    EXPECT_TRUE(logHas("ParticleSystem: cannot read Effects/no_such_effect.plist"));
    // Numbers that do not parse are read as before, and each is said with the file and the attribute.
    const char* const numbers[] = {
        "Scenes/test_location.xml: sprite \"k\" has x=\"left\", which is not a whole number; read as 0",
        "sprite \"k\" has y=\"\", which is not a whole number",
        "sprite \"k\" has z=\"99999999999\", which is not a whole number",
        "sprite \"k\" has xScale=\"nan\", which is not a finite number",
        "sprite \"k\" has rotation=\"inf\", which is not a finite number",
        "sprite \"k\" has xAnc=\"abc\", which is not a finite number; read as 0",
        "sprite \"ghost\" has x=\"1e39\", which is not a whole number; read as 1",
        "label \"no_such_key\" has scale=\"1e39\", which is not a finite number",
        "particle_system \"no_such_effect\" has x=\"nan\", which is not a finite number",
    };
    // Positions are whole numbers read from their leading digits, so "1e39" gives 1 and "left"
    // gives 0. Scales, rotations and anchors must be finite, which is why "nan" and "inf" are
    // reported although they can be read as floating-point values.
    for (const char* line : numbers) {
        EXPECT_TRUE(logHas(line)) << line;
    }
    EXPECT_FALSE(logHas("r=\"300\""));    // a whole number, held to 255 as a colour
    EXPECT_FALSE(logHas("type=\"-7\""));  // a whole number, an unknown close-up type
}

TEST_F(DamagedSceneDescriptionTest, ADescriptionWhoseNumbersAllParseLogsNoneOfThem) {
    buildAndLeave(kDescription);
    // Both messages, for whole and for finite numbers, share these words, so one search covers
    // them. Fractions such as xAnc="0.5" must pass unreported.
    EXPECT_FALSE(logHas("which is not a"));
}

TEST_F(DamagedSceneDescriptionTest, ADamagedSavedStateOfTheLocationRestoresWhatItCan) {
    // In turn: a word and a negative number among the states, one run of 5000 digits, item ids
    // that are huge or negative, and far more numbers than the five names in the description's
    // save list.
    for (const std::string& saved :
         {std::string("<scene name=\"test_location\">1 x 0 1 2 2 -1</scene>"),
          std::string("<scene name=\"test_location\" minigame_complete=\"perhaps\">") + std::string(5000, '1') +
              "</scene>",
          std::string(
              "<scene name=\"test_location\"><item id=\"99999999999\" status=\"-5\"/><item id=\"-1\"/></scene>"),
          std::string("<scene name=\"test_location\">1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1</scene>")}) {
        SCOPED_TRACE(saved);
        HXGameManager& game = *HXGameManager::sharedGameManager();
        // The name decides which file profilePath gives, so it has to be set before the file is
        // written and loaded.
        game.currentProfileName = "current";
        hx::testsupport::writeSavedFile(game.profilePath(), saved);
        game.loadCurrentProfile();
        const Built built = buildAndLeave(kDescription);
        // Saved state may change how objects look or whether they are shown, but not how many the
        // description builds.
        EXPECT_EQ(built.objects, 10U);
    }
}

}  // namespace
