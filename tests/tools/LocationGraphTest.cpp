// The map of locations: which locations the start reaches by links and scripts, the map as a graph,
// and the program that draws a data folder's map with Graphviz.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestNames.h"
#include "tests/tools/TempFolder.h"
#include "tools/hxbake/LocationGraph.h"

namespace hx::bake {
namespace {

using Location = LocationGraph::Location;

// Each Location is written as its name, the title flag, the minigame flag, the targets of its
// arrows and the targets of its scripts. The expected list holds names, and is empty when a way
// leads to each location that needs one.
struct ReachCase {
    const char* name;
    std::vector<Location> locations;
    std::vector<std::string> unreachable;
};

class Reach : public testing::TestWithParam<ReachCase> {};

TEST_P(Reach, ListsTheLocationsNoWayLeadsTo) {
    LocationGraph graph;
    for (const Location& location : GetParam().locations) {
        graph.add(location);
    }
    // The search starts at "greenhouse" in each case, so a case has to contain a location of that
    // name.
    EXPECT_EQ(graph.unreachableFrom("greenhouse"), GetParam().unreachable);
}

// Ways count in their own direction, and arrows and scripts count alike. In "two_steps_away" the
// greenhouse reaches the yard by an arrow and the yard reaches the tower by a script; the island
// links to the tower, but nothing links to the island, so it alone is listed. The title has no way
// leading to it either and must still be left out.
INSTANTIATE_TEST_SUITE_P(
    Table, Reach,
    testing::Values(ReachCase{"arrows_both_ways",
                              {{"greenhouse", false, false, {"yard"}, {}}, {"yard", false, false, {"greenhouse"}, {}}},
                              {}},
                    ReachCase{
                        "a_door_leads_on_where_no_arrow_does",
                        {{"greenhouse", false, false, {}, {"cellar"}}, {"cellar", false, true, {"greenhouse"}, {}}},
                        {}},
                    ReachCase{"a_way_back_is_no_way_there",
                              {{"greenhouse", false, false, {}, {}}, {"attic", false, false, {"greenhouse"}, {}}},
                              {"attic"}},
                    ReachCase{"two_steps_away",
                              {{"greenhouse", false, false, {"yard"}, {}},
                               {"yard", false, false, {}, {"tower"}},
                               {"tower", false, false, {}, {}},
                               {"island", false, false, {"tower"}, {}}},
                              {"island"}},
                    ReachCase{"the_title_is_never_unreachable",
                              {{"start_scene", true, false, {}, {}}, {"greenhouse", false, false, {}, {}}},
                              {}}),
    hx::test::CaseName());

TEST(LocationGraphDot, MarksTheStartMinigamesTheTitleAndUnreachableLocations) {
    LocationGraph graph;
    graph.add({"start_scene", true, false, {}, {}});
    graph.add({"greenhouse", false, false, {"yard"}, {}});
    // "cellar" is a target here but is never added to the graph. It must still get a node, marked
    // as not in the scene list, so that the broken link shows in the drawing.
    graph.add({"yard", false, false, {"greenhouse"}, {"puzzle", "cellar"}});
    graph.add({"puzzle", false, true, {"yard"}, {}});
    graph.add({"island", false, false, {}, {}});
    const std::string dot = graph.dot("greenhouse");
    // In the raw strings \n stays a backslash and an n, which Graphviz reads as a line break in a
    // label. The edge from greenhouse to yard is an ordinary string ending in a real line feed,
    // which proves that an arrow's edge carries no style. The title's dotted edge comes from no
    // link: the graph adds it towards the start location.
    for (
        const char* line : {
            R"dot("greenhouse" [label="greenhouse\n(start)", penwidth=3];)dot",
            R"dot("start_scene" [label="start_scene\n(title)", shape=note)dot",
            R"dot("puzzle" [label="puzzle\n(minigame)", style="rounded,filled,dashed", shape=hexagon];)dot",
            R"dot("island" [label="island\n(unreachable)", fillcolor="#b23a48")dot",
            R"dot("cellar" [style="rounded,dashed", color="#7a5230", fontcolor="#7a5230", label="cellar\n(not in the scene list)"];)dot",
            R"dot("start_scene" -> "greenhouse" [style=dotted, label="play"];)dot",
            "\"greenhouse\" -> \"yard\";\n",
            R"dot("yard" -> "puzzle" [style=dashed];)dot",
        }) {
        EXPECT_NE(dot.find(line), std::string::npos) << line << "\nnot in:\n" << dot;
    }
}

// A small data folder: the greenhouse leads to the yard, whose door opens the shed; nothing leads to the island.
class MapProgram : public testing::Test {
protected:
    // gtest runs this before each test on a new fixture, so a test may write into the folder
    // without disturbing the next one. The list names files with their .xml ending, while links
    // and scripts use the bare name.
    void SetUp() override {
        data.write("Scenes/scene_list.txt", "greenhouse.xml\nyard.xml\nshed.xml\nisland.xml\n");
        data.write("Scenes/greenhouse.xml", R"(<aux><sprite type="arrow" link="yard"/></aux>)");
        data.write("Scenes/yard.xml", R"(<batch file="yard"><sprite frame="door" active="true">
            <script>goto_scene(shed)</script></sprite></batch><aux><sprite type="arrow" link="greenhouse"/></aux>)");
        data.write("Scenes/shed.xml", R"(<scene type="minigame"/><aux><sprite type="arrow" link="yard"/></aux>)");
        data.write("Scenes/island.xml", "<scene/>");
    }

    // Runs the program through the shell and gives back the status of std::system, in which 0
    // means success. Messages on stderr go to log.txt in the data folder, where the tests read
    // them after the run.
    int run(const std::string& out) const {
        const std::string command =
            std::string(HXMAP_PROGRAM) + " " + data.path() + " " + out + " 2> " + data.file("log.txt");
        return std::system(command.c_str());
    }

    TempFolder data{"map"};
};

TEST_F(MapProgram, WritesTheGraphAndWarnsOfUnreachableLocations) {
    ASSERT_EQ(run(data.file("map.dot")), 0);
    const std::string dot = data.read("map.dot");
    EXPECT_NE(dot.find("\"yard\" -> \"shed\" [style=dashed];"), std::string::npos) << dot;
    EXPECT_NE(dot.find("shed\\n(minigame)"), std::string::npos) << dot;
    EXPECT_NE(dot.find("island\\n(unreachable)"), std::string::npos) << dot;
    // An unreachable location is a warning and no failure: the run above had to return 0 even
    // though the island cannot be reached.
    EXPECT_NE(data.read("log.txt").find("warning: " + data.path() + ": no way leads from \"greenhouse\" to \"island\""),
              std::string::npos)
        << data.read("log.txt");
}

TEST_F(MapProgram, DrawsItAsSvgWithGraphviz) {
    ASSERT_EQ(run(data.file("map.svg")), 0) << data.read("log.txt");
    const std::string svg = data.read("map.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // Graphviz puts the name of a node or edge into a title element. The arrow of an edge is
    // escaped there, so yard->shed has to be looked up as yard&#45;&gt;shed.
    for (const char* title :
         {"<title>greenhouse</title>", "<title>island</title>", "<title>yard&#45;&gt;shed</title>"}) {
        EXPECT_NE(svg.find(title), std::string::npos) << title;
    }
    // The intermediate graph text must be gone once the picture has been drawn.
    EXPECT_FALSE(std::filesystem::exists(data.file("map.svg.dot.tmp")));
}

TEST_F(MapProgram, RefusesAFolderWithoutALocationList) {
    // The folder from SetUp does have its list, so what is refused here is the output name, which
    // ends in neither .dot nor .svg. The missing folder comes on the next line.
    EXPECT_NE(run(data.file("map.txt")), 0);
    EXPECT_NE(std::system((std::string(HXMAP_PROGRAM) + " /no/such/data /tmp/never.svg 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace hx::bake
