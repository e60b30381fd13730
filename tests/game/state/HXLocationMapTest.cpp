/*
 * Tests the map of neighbouring locations and the search for the first step of a route. One half
 * writes a location list and scene descriptions to the data root, lets the manager build the map
 * from them and compares it link by link. The other half hands ready-made graphs and parent maps
 * to the search, without files. Link order matters throughout, because the search is depth first
 * and explores the last link first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/state/HXLocationMap.h"
#include "tests/game/state/StateTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Links = std::vector<std::string>;
using Neighbours = HXLocationMap::Neighbours;

// Descriptions and a location list written into the temporary data root.
class LocationMapTest : public StateTest {
protected:
    void writeList(const std::string& text) const { writeData("Scenes/scene_list.txt", text); }
    // The body goes inside a top-level aux element, a sibling of scene, because that is where
    // links are read from. The file name is used as given, so tests can write names without an
    // extension.
    void writeScene(const std::string& fileName, const std::string& auxBody) const {
        writeData("Scenes/" + fileName, "<scene type=\"1\"/>\n<aux>\n" + auxBody + "</aux>\n");
    }
    static std::string arrow(const std::string& link) { return "<sprite type=\"arrow\" link=\"" + link + "\"/>\n"; }

    // Builds the map through the shared manager and returns a copy, so the list and the scenes
    // have to be written first.
    static Neighbours filled() {
        manager().fillNeighboursMap();
        return manager().neighbours;
    }

    // Compares the whole line, so a missing trailing space or an extra link fails.
    static bool logHasLine(const std::string& line) {
        const auto& lines = hx::Log::recentLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// --- which sprites are links ---

struct LinkRuleCase {
    const char* name;
    const char* fileName;
    const char* type;  // nullptr: no attribute
    const char* link;  // nullptr: no attribute
    bool leadsSomewhere;
};

// GoogleTest picks this overload up for the parameter and shows the row's name in messages instead
// of its raw bytes.
void PrintTo(const LinkRuleCase& row, std::ostream* out) {
    *out << row.name;
}

class LinkRuleTest : public LocationMapTest, public ::testing::WithParamInterface<LinkRuleCase> {};

TEST_P(LinkRuleTest, SpriteCountsAsLinkByItsRules) {
    const LinkRuleCase& row = GetParam();
    std::string sprite = "<sprite name=\"s\"";
    // A null field leaves the attribute out altogether, which is a different case from an empty
    // value.
    if (row.type != nullptr) {
        sprite += std::string(" type=\"") + row.type + "\"";
    }
    if (row.link != nullptr) {
        sprite += std::string(" link=\"") + row.link + "\"";
    }
    writeList(row.fileName);
    writeScene(row.fileName, sprite + "/>\n");

    const Neighbours neighbours = filled();

    // The key comes from the production function, since it is not always the name without its
    // extension: for the row with the four-letter name lab2 it is empty.
    const std::string key = HXLocationMap::locationKey(row.fileName);
    ASSERT_TRUE(neighbours.contains(key));
    // A sprite that counts but has no link attribute still adds one entry, the empty name, so its
    // expected list has one element rather than none.
    const Links expected = row.leadsSomewhere ? Links{row.link == nullptr ? "" : row.link} : Links{};
    EXPECT_EQ(neighbours.at(key), expected);
}

// An arrow counts whatever its link, but the type has to match exactly. Other sprites count when
// the link contains "hog" or "theatre" in lower case, at any position. "micro" counts only in the
// file named exactly lab2.xml, so lab22.xml and plain lab2 get nothing from it.
INSTANTIATE_TEST_SUITE_P(
    Rules, LinkRuleTest,
    ::testing::Values(LinkRuleCase{"Arrow", "hall.xml", "arrow", "garden", true},
                      LinkRuleCase{"ArrowTypeIsExact", "hall.xml", "Arrow", "garden", false},
                      LinkRuleCase{"ArrowTypeWithSpace", "hall.xml", "arrow ", "garden", false},
                      LinkRuleCase{"PlainLinkIsNoRoute", "hall.xml", "door", "garden", false},
                      LinkRuleCase{"ArrowWithoutLinkAddsEmptyName", "hall.xml", "arrow", nullptr, true},
                      LinkRuleCase{"NoTypeNoLink", "hall.xml", nullptr, nullptr, false},
                      LinkRuleCase{"HogAtStart", "hall.xml", "door", "hog_kitchen", true},
                      LinkRuleCase{"HogAtEndWithoutType", "hall.xml", nullptr, "attic_hog2", true},
                      LinkRuleCase{"HogIsCaseSensitive", "hall.xml", "door", "HOG_room", false},
                      LinkRuleCase{"Theatre", "hall.xml", "object", "theatre", true},
                      LinkRuleCase{"TheatreInside", "hall.xml", "object", "old_theatre_stage", true},
                      LinkRuleCase{"MicroInLab2", "lab2.xml", "object", "microscope", true},
                      LinkRuleCase{"MicroElsewhere", "lab1.xml", "object", "microscope", false},
                      LinkRuleCase{"MicroInLongerName", "lab22.xml", "object", "micro", false},
                      LinkRuleCase{"MicroInLab2WithoutExtension", "lab2", "object", "micro", false},
                      LinkRuleCase{"MicroArrowElsewhere", "lab1.xml", "arrow", "microscope", true}),
    hx::test::CaseName());

TEST_F(LocationMapTest, LinksComeFromDirectSpritesOfFirstTopLevelAuxInOrder) {
    writeList("hall.xml");
    // Four links are placed where they must be ignored: before the aux, in a nested group, on a
    // particle and in a second aux. The repeated b stays, as the list is not made unique.
    writeData("Scenes/hall.xml", "<scene type=\"1\"/>\n" + arrow("outside") + "<aux>\n" + arrow("b") + "<group>" +
                                     arrow("nested") + "</group>\n" +
                                     "<particle type=\"arrow\" link=\"notASprite\"/>\n" + arrow("a") + arrow("b") +
                                     "</aux>\n<aux>" + arrow("secondAux") + "</aux>\n");

    EXPECT_EQ(filled().at("hall"), (Links{"b", "a", "b"}));
}

TEST_F(LocationMapTest, DescriptionWithoutTopLevelAuxHasNoLinks) {
    // In yard.xml the aux sits below a root element, so its arrow is not found, yet both locations
    // still get an entry with an empty list.
    writeList("hall.xml yard.xml");
    writeData("Scenes/hall.xml", "<scene type=\"1\"/>\n");
    writeData("Scenes/yard.xml", "<root><aux>" + arrow("hall") + "</aux></root>\n");

    EXPECT_EQ(filled(), (Neighbours{{"hall", {}}, {"yard", {}}}));
}

// --- the location list ---

TEST_F(LocationMapTest, ListWordsAreSplitByAnyWhiteSpaceAndKeysLoseFourCharacters) {
    // The key drops the last four characters whatever they are: d.txt becomes d, abcd becomes the
    // empty name, and ab, being shorter than four, stays whole. Tabs, line feeds and carriage
    // returns separate entries just as spaces do.
    writeList("  a.xml\n\tb.xml   c.xml\r\nab\nd.txt abcd\n");
    writeScene("a.xml", arrow("b"));
    writeScene("b.xml", arrow("c") + arrow("a"));
    writeScene("c.xml", "");
    writeScene("ab", arrow("a"));
    writeScene("d.txt", arrow("a"));
    writeScene("abcd", arrow("c"));

    EXPECT_EQ(filled(),
              (Neighbours{{"a", {"b"}}, {"b", {"c", "a"}}, {"c", {}}, {"ab", {"a"}}, {"d", {"a"}}, {"", {"c"}}}));
}

TEST_F(LocationMapTest, LaterEntryWithSameKeyReplacesEarlierList) {
    // Both names shorten to the key a. The later list replaces the earlier one and is not merged
    // with it.
    writeList("a.xml a.XML");
    writeScene("a.xml", arrow("first"));
    writeScene("a.XML", arrow("second"));

    EXPECT_EQ(filled(), (Neighbours{{"a", {"second"}}}));
}

TEST_F(LocationMapTest, LogsOneLinePerLocationWithItsLinks) {
    writeList("hall.xml cellar.xml");
    writeScene("hall.xml", arrow("garden") + "<sprite type=\"door\" link=\"hog_kitchen\"/>\n");
    writeScene("cellar.xml", "");

    filled();

    // Every link is followed by a space, and so is the location itself, which is why a location
    // without links still ends in one.
    EXPECT_TRUE(logHasLine("hall garden hog_kitchen "));
    EXPECT_TRUE(logHasLine("cellar "));
}

// --- files that are missing or broken ---

TEST_F(LocationMapTest, MissingListGivesEmptyMapAndNoRoutes) {
    // The old entry must disappear even though there is no list to read: filling starts from an
    // empty map.
    manager().neighbours = {{"stale", {"old"}}};

    EXPECT_TRUE(filled().empty());
    // This string is what findPath answers when no route exists, so callers have to compare with
    // it rather than test for an empty result.
    EXPECT_EQ(manager().findPath("hall", "garden"), "fuckup");
}

// A broken description gives the links of what parsed before the damage, as its location's
// builder shows them; missing, empty and unreadable ones give none.
TEST_F(LocationMapTest, MissingOrBrokenDescriptionsGiveWhatParsedAndTheRestIsRead) {
    writeList("gone.xml broken.xml text.xml empty.xml hall.xml");
    // The text breaks off inside the second sprite. The first one has been parsed by then, so its
    // link is kept.
    writeData("Scenes/broken.xml", "<scene type=\"1\"/>\n<aux>\n" + arrow("lost") + "<sprite type=");
    writeData("Scenes/text.xml", "not xml at all <<<");
    writeData("Scenes/empty.xml", "");
    writeScene("hall.xml", arrow("garden"));

    EXPECT_EQ(filled(),
              (Neighbours{{"gone", {}}, {"broken", {"lost"}}, {"text", {}}, {"empty", {}}, {"hall", {"garden"}}}));
    // The damage is reported in the log under the file's name, while the remaining locations are
    // still read.
    EXPECT_TRUE(logHas("broken.xml: "));
}

// An entry is a file name of the scenes folder: one that leads out of it is never opened.
TEST_F(LocationMapTest, EntriesThatAreNoPlainFileNamesAreRefusedAndTheRestIsRead) {
    // This file exists and holds a valid link, so opening it would show up in the map as an entry
    // leading to beyond.
    writeData("outside.xml", "<aux>\n" + arrow("beyond") + "</aux>\n");
    writeList("../outside.xml /etc/passwd hall.xml");
    writeScene("hall.xml", arrow("garden"));

    EXPECT_EQ(filled(), (Neighbours{{"hall", {"garden"}}}));
    EXPECT_TRUE(logHas("Scenes/scene_list.txt: the entry \"../outside.xml\" is refused"));
    EXPECT_TRUE(logHas("the entry \"/etc/passwd\" is refused"));
}

TEST_F(LocationMapTest, LinksOfOneDescriptionDoNotCarryOverToAMissingNextOne) {
    // A missing and an empty description follow one with links, so anything left over from the
    // previous document would show up as garden in their lists.
    writeList("hall.xml gone.xml empty.xml");
    writeScene("hall.xml", arrow("garden"));
    writeData("Scenes/empty.xml", "");

    EXPECT_EQ(filled(), (Neighbours{{"hall", {"garden"}}, {"gone", {}}, {"empty", {}}}));
}

// --- routes over files, through the game manager ---

TEST_F(LocationMapTest, RoutesFollowTheLinksOfTheDescriptions) {
    writeList("a.xml b.xml c.xml lab2.xml lab1.xml");
    writeScene("a.xml", arrow("b"));
    writeScene("b.xml", arrow("c") + "<sprite type=\"door\" link=\"hog_b\"/>\n");
    writeScene("c.xml", arrow("lab2"));
    writeScene("lab2.xml", "<sprite type=\"object\" link=\"microscope\"/>\n");
    writeScene("lab1.xml", "<sprite type=\"object\" link=\"microscope\"/>\n");
    // findPath searches the map as it was last filled, so this has to come after the files are
    // written.
    manager().fillNeighboursMap();

    EXPECT_EQ(manager().findPath("a", "c"), "b");
    // The target needs no entry of its own in the list: hog_b is known only as a link of b and is
    // still reached, with b as the first step.
    EXPECT_EQ(manager().findPath("a", "hog_b"), "b");
    EXPECT_EQ(manager().findPath("a", "microscope"), "b");
    EXPECT_EQ(manager().findPath("lab2", "microscope"), "microscope");
    // The same sprite leads nowhere from lab1, because "micro" links count in lab2.xml alone.
    EXPECT_EQ(manager().findPath("lab1", "microscope"), "fuckup");
    // Links run one way. The chain from a to c does not give a way back.
    EXPECT_EQ(manager().findPath("c", "a"), "fuckup");
}

// --- the route search ---

struct RouteCase {
    const char* name;
    Neighbours neighbours;
    const char* from;
    const char* to;
    // The neighbour of from to enter next, not the whole route.
    const char* firstStep;
};

void PrintTo(const RouteCase& row, std::ostream* out) {
    *out << row.name;
}

// These graphs are passed in directly, so no data root or manager is involved.
class RouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, FirstStepIsTheOneTheDepthFirstSearchFinds) {
    const RouteCase& row = GetParam();
    EXPECT_EQ(HXLocationMap::findPath(row.neighbours, row.from, row.to), row.firstStep);
}

// The result is not the shortest route. With A linking to C and then B, and B to C, B is explored
// first and becomes the parent of C, so the answer is B although C is a direct neighbour. If the
// last link is a dead end, the search falls back to an earlier one. Asking for the start itself
// finds nothing, even in a cycle that returns to it.
INSTANTIATE_TEST_SUITE_P(
    Graphs, RouteTest,
    ::testing::Values(
        RouteCase{"LastLinkIsExploredFirst", {{"A", {"B", "C"}}, {"B", {"C"}}}, "A", "C", "C"},
        RouteCase{"TwoStepsAway", {{"A", {"B"}}, {"B", {"C"}}}, "A", "C", "B"},
        RouteCase{"DirectLinkLosesToLaterLink", {{"A", {"C", "B"}}, {"B", {"C"}}}, "A", "C", "B"},
        RouteCase{"TargetReachedThroughLastLink", {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"B", "D"}}}, "A", "D", "C"},
        RouteCase{"RepushedLocationLeadsTheWay", {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"B"}}}, "A", "D", "C"},
        RouteCase{
            "LongerRouteOfLastLinkWins", {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"E"}}, {"E", {"D"}}}, "A", "D", "C"},
        RouteCase{"DeadEndThenBacktrack", {{"A", {"B", "C"}}, {"B", {"D"}}, {"C", {"E"}}}, "A", "D", "B"},
        RouteCase{"UnlistedLocationIsReachable", {{"A", {"X"}}}, "A", "X", "X"},
        RouteCase{"UnlistedLocationLeadsNowhere", {{"A", {"X"}}, {"Y", {"Z"}}}, "A", "Z", "fuckup"},
        RouteCase{"Unreachable", {{"A", {"B"}}, {"B", {}}, {"C", {"A"}}}, "A", "C", "fuckup"},
        RouteCase{"UnknownStart", {{"B", {"C"}}}, "A", "C", "fuckup"}, RouteCase{"EmptyMap", {}, "A", "B", "fuckup"},
        RouteCase{"ThroughCycle", {{"A", {"B"}}, {"B", {"A", "C"}}, {"C", {"A"}}}, "A", "C", "B"},
        RouteCase{"BackAroundCycle", {{"A", {"B"}}, {"B", {"A", "C"}}, {"C", {"A"}}}, "C", "B", "A"},
        RouteCase{"CycleWithoutTarget", {{"A", {"B"}}, {"B", {"C"}}, {"C", {"A"}}}, "A", "Z", "fuckup"},
        RouteCase{"SelfLink", {{"A", {"A", "B"}}, {"B", {"B"}}}, "A", "B", "B"},
        RouteCase{"EmptyNameIsADeadEnd", {{"A", {"", "B"}}, {"B", {"C"}}}, "A", "C", "B"},
        RouteCase{"SameStartAndTarget", {{"A", {"B"}}, {"B", {"A"}}}, "A", "A", "fuckup"}),
    hx::test::CaseName());

TEST(RouteSearchTest, DenseGraphFollowsLastLinksRatherThanTheDirectOne) {
    // Every location links to every other; the search dives through the last links and reaches
    // the target from its successor, so the first step is the last location, not the target.
    constexpr int kLocations = 60;
    Neighbours neighbours;
    // Links are added in ascending order, which makes n59 the last link of n0 and n58 the last
    // link of n59.
    for (int from = 0; from < kLocations; ++from) {
        for (int to = 0; to < kLocations; ++to) {
            if (to != from) {
                neighbours[hx::test::numberedName("n", from)].push_back(hx::test::numberedName("n", to));
            }
        }
    }
    // The dive runs n59, n58 and so on down to n31, whose last unvisited link is n30. Walking back
    // from there ends at n59.
    EXPECT_EQ(HXLocationMap::findPath(neighbours, "n0", "n30"), "n59");
    EXPECT_EQ(HXLocationMap::findPath(neighbours, "n0", "n59"), "n59");
}

// --- walking the parents back ---

struct ParentWalkCase {
    const char* name;
    // Maps a location to the one it was reached from, so a chain is followed from the target back
    // to the start.
    HXLocationMap::Parents parents;
    const char* from;
    const char* node;
    const char* firstStep;
};

void PrintTo(const ParentWalkCase& row, std::ostream* out) {
    *out << row.name;
}

class ParentWalkTest : public ::testing::TestWithParam<ParentWalkCase> {};

// Starting at D with parents D to C, C to B and B to A, the walk goes back until the parent is A
// and returns B, the first step out of A.
TEST_P(ParentWalkTest, EndsAtTheLocationWhoseParentIsTheStart) {
    const ParentWalkCase& row = GetParam();
    EXPECT_EQ(pathFromMap(row.parents, row.from, row.node), row.firstStep);
}

// A chain that never meets the start gives an empty name, and so does a circle, which must end
// rather than loop forever. A missing parent reads as the empty name, so when the start is empty
// too, X counts as its direct successor and is returned.
INSTANTIATE_TEST_SUITE_P(Chains, ParentWalkTest,
                         ::testing::Values(ParentWalkCase{"OneStep", {{"B", "A"}}, "A", "B", "B"},
                                           ParentWalkCase{
                                               "ThreeSteps", {{"D", "C"}, {"C", "B"}, {"B", "A"}}, "A", "D", "B"},
                                           ParentWalkCase{"NoParent", {{"B", "A"}}, "A", "X", ""},
                                           ParentWalkCase{"NoParentFromEmptyName", {}, "", "X", "X"},
                                           ParentWalkCase{"BrokenChain", {{"D", "C"}}, "A", "D", ""},
                                           ParentWalkCase{"Circle", {{"B", "C"}, {"C", "B"}}, "A", "B", ""}),
                         hx::test::CaseName());

}  // namespace
