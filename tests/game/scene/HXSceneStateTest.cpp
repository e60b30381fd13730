/*
 * Checks how a location's state travels through the profile: a layer is built from a description,
 * its switches are changed, saveScene writes a scene element, and building the same location again
 * reads that element back. The text of the element holds two numbers per saved object, active and
 * then shown, in the order of the save list. Task list progress goes into item children and the
 * minigame flag into an attribute. The profile belongs to the shared HXGameManager, so tests that
 * restore a handwritten element must store it there before they build the layer.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/scene/HXSceneState.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

// Also the base of the parameterised SceneRestoreTest below, so a change to this set-up or to its
// helpers reaches both suites.
class SceneStateTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        addAtlas("loc", {{"a", 10, 10}, {"b", 10, 10}, {"c", 10, 10}, {"d", 10, 10}});
        addAtlas("cu", {{"key", 10, 10}});
    }

    // The profile's element for `name` as the profile file writes it.
    static std::string savedElement(const std::string& name) {
        std::ostringstream text;
        // Child elements are indented with one tab and the text ends in a newline, which the
        // expected strings must repeat. A name the profile does not hold gives an empty node, and
        // printing that writes nothing.
        HXGameManager::sharedGameManager()->XMLNodeByName(name).print(text, "\t");
        return text.str();
    }

    // Assigns the two fields directly, without a script, so what saveScene writes can be compared
    // with exactly these values.
    static void setSwitches(const HXLayer& layer, const std::string& name, bool active, bool shown) {
        object(layer, name).active = active;
        object(layer, name).shown = shown;
    }

    // With no shown attribute these sprites start shown as well as active, so an untouched save
    // reads 1 1 1 1 1 1 and a 0 in a result comes from setSwitches.
    static constexpr const char* kThreeSaved = R"(<batch file="loc">
        <sprite frame="a" active="true"/><sprite frame="b" active="true"/><sprite frame="c" active="true"/>
    </batch><save>a b c</save>)";
};

// Only b is switched off, so the pairs read a = 1 1, b = 0 0, c = 1 1. The trailing space belongs
// to the format, because a space follows each number.
TEST_F(SceneStateTest, SwitchPairsOfTheSavedSprites) {
    HXLayer* layer = buildScene(kThreeSaved);
    setSwitches(*layer, "b", false, false);
    layer->saveScene();
    EXPECT_EQ(savedElement("test_location"),
              "<scene name=\"test_location\" minigame_complete=\"false\">1 1 0 0 1 1 </scene>\n");
    EXPECT_NE(savedProfile().find("<scene name=\"test_location\" minigame_complete=\"false\">1 1 0 0 1 1 </scene>"),
              std::string::npos);
    // Saving a location also records it as the current one.
    EXPECT_EQ(HXGameManager::sharedGameManager()->loadCurrentSceneName(), "test_location");

    // The description still says that b is active, so a false value here can come only from the
    // saved element. The restored shown switch also sets the opacity: 0 for b, 255 for c.
    const HXLayer* rebuilt = build("test_location");
    EXPECT_FALSE(object(*rebuilt, "b").active);
    EXPECT_FALSE(object(*rebuilt, "b").shown);
    EXPECT_EQ(node(*rebuilt, "b").getOpacity(), 0);
    EXPECT_TRUE(object(*rebuilt, "c").active);
    EXPECT_EQ(node(*rebuilt, "c").getOpacity(), 255);
}

// With nothing to save, the element still gets a text, an empty one, so it prints as an opening
// and a closing tag and not as a self-closing one.
TEST_F(SceneStateTest, NothingSavedGivesAnEmptyText) {
    buildScene("")->saveScene();
    EXPECT_EQ(savedElement("test_location"), "<scene name=\"test_location\" minigame_complete=\"false\"></scene>\n");
}

// The description has no save list, yet the four targets are saved, in the order a b c d. They
// count as active without an active attribute, which is why b, c and d give 1 1.
TEST_F(SceneStateTest, TaskListItemsAfterTheText) {
    maxHogItems = 2;
    HXLayer* layer = buildScene(R"(<scene type="hog"/>
        <batch file="loc"><sprite frame="a"/><sprite frame="b"/><sprite frame="c"/><sprite frame="d"/></batch>
        <hog><item strings="A" targets="a"/><item strings="B1 B2" targets="b c"/><item strings="D" targets="d"/></hog>)");
    // The first item is done and the third has moved into its slot.
    setSwitches(*layer, "a", false, false);
    // One entry per task list item, indexed by its id: the first vector is written as status, the
    // second as position. The second item still has both of its targets, b and c, so its status is
    // 2.
    layer->hogRemaining = {0, 2, 1};
    layer->hogPositions = {0, 1, 0};
    layer->saveScene();
    // The first item follows the text on the same line because an XML printer may not add white
    // space after text. The later ones start on lines of their own.
    EXPECT_EQ(savedElement("test_location"),
              "<scene name=\"test_location\" minigame_complete=\"false\">0 0 1 1 1 1 1 1 "
              "<item id=\"0\" status=\"0\" position=\"0\" />\n"
              "\t<item id=\"1\" status=\"2\" position=\"1\" />\n"
              "\t<item id=\"2\" status=\"1\" position=\"0\" />\n"
              "</scene>\n");

    const HXLayer* rebuilt = build("test_location");
    EXPECT_EQ(rebuilt->hogRemaining, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(rebuilt->hogPositions, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_FALSE(object(*rebuilt, "a").active);
}

TEST_F(SceneStateTest, SavingTwiceLeavesOneElementAtTheEnd) {
    HXLayer* layer = buildScene(kThreeSaved);
    layer->saveScene();
    // Puts another element into the profile between the two saves, as a marker for where the
    // second save places its element.
    HXGameManager::sharedGameManager()->setVariable("later", "1");
    setSwitches(*layer, "a", false, true);
    layer->saveScene();
    pugi::xml_document& profile = HXGameManager::sharedGameManager()->getProfile();
    int count = 0;
    // Counts by name, since a second element with the same name would leave it open which one a
    // later build reads.
    for (const pugi::xml_node& element : profile.children("scene")) {
        count += std::string(element.attribute("name").as_string()) == "test_location" ? 1 : 0;
    }
    EXPECT_EQ(count, 1);
    // The new element follows everything the profile held before it (the hint and journal
    // elements that writing the profile refreshes come after it).
    pugi::xml_node element = HXGameManager::sharedGameManager()->XMLNodeByName("test_location");
    EXPECT_STREQ(element.text().get(), "0 1 1 1 1 1 ");
    bool variableBefore = false;
    // Walks back from the scene element to the start of the profile. Finding the marker on the way
    // shows that the second save did not reuse the old place of the element.
    for (pugi::xml_node previous = element.previous_sibling(); previous; previous = previous.previous_sibling()) {
        variableBefore = variableBefore || std::string(previous.attribute("name").as_string()) == "later";
    }
    EXPECT_TRUE(variableBefore);
}

TEST_F(SceneStateTest, MinigameCompleteComesBack) {
    HXLayer* layer = buildScene(R"(<scene type="minigame"/>)");
    EXPECT_FALSE(layer->minigameComplete);
    layer->minigameComplete = true;
    // The flag must pass through the profile, because the layer built next is a different object
    // with its own flag.
    layer->saveScene();
    EXPECT_TRUE(build("test_location")->minigameComplete);
}

TEST_F(SceneStateTest, TitleSceneAndNamelessLayersAreNeverSaved) {
    buildScene("", "start_scene")->saveScene();
    EXPECT_FALSE(HXGameManager::sharedGameManager()->XMLNodeByName("start_scene"));
    EXPECT_NE(HXGameManager::sharedGameManager()->loadCurrentSceneName(), "start_scene");
    buildScene("", "")->saveScene();
    // Looks for a scene element of any name, so it covers both layers of this test.
    EXPECT_FALSE(HXGameManager::sharedGameManager()->getProfile().child("scene"));
}

// There is no call to saveScene here: destroying the layer has to write the profile. The pair 1 0
// for c, active but not shown, tells this save apart from the starting state.
TEST_F(SceneStateTest, DestroyedLayerSavesItself) {
    HXLayer* layer = buildScene(kThreeSaved);
    setSwitches(*layer, "c", true, false);
    int destroyed = 0;
    hx::NotificationCenter::shared().addObserver(this, "LayerDestroyed", [&destroyed](hx::Ref*) { ++destroyed; });
    destroyLayers();
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(savedProfile().find(">1 1 1 1 1 0 </scene>"), std::string::npos);
    // The observer holds a reference to the local counter, so it has to be removed before the
    // function returns. A later notification would otherwise write to a variable that is gone.
    hx::NotificationCenter::shared().removeAllObservers(this);
}

// Restoring an element written by hand into the profile.
struct RestoreCase {
    const char* name;
    const char* element;
    // The switches expected after the build, not the ones in the element; the two differ where the
    // element leaves a value out.
    bool aActive, aShown, bActive, bShown;
    uint8_t bOpacity;
};

class SceneRestoreTest : public SceneStateTest, public ::testing::WithParamInterface<RestoreCase> {};

// The two sprites start in opposite states, so a value that was read can be told from one that was
// kept.
TEST_P(SceneRestoreTest, ReadsPairsAndKeepsTheRest) {
    const RestoreCase& param = GetParam();
    pugi::xml_document element;
    ASSERT_TRUE(element.load_string(param.element));
    // Stores the scene element itself, not the document around it, and does so before buildScene,
    // which reads the profile.
    HXGameManager::sharedGameManager()->saveXMLNode(element.first_child());
    // a starts active and shown; b inactive and hidden.
    const HXLayer* layer =
        buildScene(R"(<batch file="loc"><sprite frame="a" active="true"/><sprite frame="b" shown="false"/></batch>
                      <save>a b</save>)");
    EXPECT_EQ(object(*layer, "a").active, param.aActive);
    EXPECT_EQ(object(*layer, "a").shown, param.aShown);
    EXPECT_EQ(object(*layer, "b").active, param.bActive);
    EXPECT_EQ(object(*layer, "b").shown, param.bShown);
    EXPECT_EQ(node(*layer, "b").getOpacity(), param.bOpacity);
}

// Values are matched by position. In "short", 0 1 fills the pair of a and b keeps its own. In
// "words", the two words use up the places of a without changing it, so 1 0 still reaches b. An
// element with another name is not applied at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, SceneRestoreTest,
    ::testing::Values(
        RestoreCase{"full", R"(<scene name="test_location">0 0 1 1 </scene>)", false, false, true, true, 255},
        RestoreCase{"short", R"(<scene name="test_location">0 1</scene>)", false, true, false, false, 0},
        RestoreCase{"empty", R"(<scene name="test_location"/>)", true, true, false, false, 0},
        RestoreCase{"not binary", R"(<scene name="test_location">2 1 1 1</scene>)", true, true, true, true, 255},
        RestoreCase{"words", R"(<scene name="test_location">true true 1 0</scene>)", true, true, true, false, 0},
        RestoreCase{"other name", R"(<scene name="elsewhere">0 0 1 1 </scene>)", true, true, false, false, 0}),
    [](const ::testing::TestParamInfo<RestoreCase>& test) {
        std::string name = test.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "not binary"
        // becomes "not_binary".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The saved pair 1 1 makes the key active, but its close-up has not been opened. Its node must
// stay transparent and invisible, or it would appear over the location.
TEST_F(SceneStateTest, CloseupMemberSavedAsShownStaysTransparent) {
    writeScene("test_location",
               R"(<closeup name="box"><batch file="cu"/><sprite frame="key"/></closeup><save>key</save>)");
    pugi::xml_document element;
    ASSERT_TRUE(element.load_string(R"(<scene name="test_location">1 1 </scene>)"));
    HXGameManager::sharedGameManager()->saveXMLNode(element.first_child());
    const HXLayer* layer = build("test_location");
    EXPECT_TRUE(object(*layer, "key").active);
    EXPECT_EQ(node(*layer, "key").getOpacity(), 0);
    EXPECT_FALSE(node(*layer, "key").isVisible());
}

// Two items exist, so ids 2 and -1 match nothing and are dropped. Ids count, not the order of the
// elements: id 1 comes first in the profile and still fills the second entry, with status 0 and
// position 3, the last of four slots.
TEST_F(SceneStateTest, ItemsOutOfRangeAreIgnored) {
    maxHogItems = 4;
    pugi::xml_document element;
    ASSERT_TRUE(element.load_string(R"(<scene name="test_location" minigame_complete="true">
        <item id="1" status="0" position="3"/><item id="2" status="5" position="1"/><item id="-1" status="9"/>
        <item id="0" status="-2"/></scene>)"));
    HXGameManager::sharedGameManager()->saveXMLNode(element.first_child());
    const HXLayer* layer = buildScene(R"(<scene type="hog"/>
        <batch file="loc"><sprite frame="a"/><sprite frame="b"/></batch>
        <hog><item strings="A" targets="a"/><item strings="B" targets="b"/></hog>)");
    EXPECT_EQ(layer->hogRemaining, (std::vector<int32_t>{-2, 0}));
    EXPECT_EQ(layer->hogPositions, (std::vector<int32_t>{0, 3}));  // a missing position reads 0
    EXPECT_TRUE(layer->minigameComplete);
}

// A waiting item's status is the negated number of its targets; the most negative integer has no
// positive twin, so it is read as the most negative one that has.
TEST_F(SceneStateTest, AWaitingStatusAtTheIntegerLimitIsHeldWhereItCanBeNegated) {
    maxHogItems = 1;
    pugi::xml_document element;
    ASSERT_TRUE(element.load_string(R"(<scene name="test_location">
        <item id="0" status="0" position="0"/><item id="1" status="-2147483648" position="-1"/></scene>)"));
    HXGameManager::sharedGameManager()->saveXMLNode(element.first_child());
    const HXLayer* layer = buildScene(R"(<scene type="hog"/>
        <batch file="loc"><sprite frame="a"/><sprite frame="b"/></batch>
        <hog><item strings="A" targets="a"/><item strings="B" targets="b"/></hog>)");
    // Item 0 is done and keeps 0; item 1 is raised by one, from -2147483648 to -2147483647.
    EXPECT_EQ(layer->hogRemaining, (std::vector<int32_t>{0, -2147483647}));
}

}  // namespace
