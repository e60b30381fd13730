/*
 * Runs the baker over small source files that the tests write to disk, and checks the error text,
 * the reported lines, the files it leaves and the program's exit status. The fixture fills the
 * source folder before a test starts; the test adds or replaces files, then hands a manifest body
 * to bake, which returns the error text and keeps the report for linesWith to search. Faulty
 * manifests that differ only in data share one parameterized test, and the rest have tests of
 * their own. Two tests start the built program through the shell instead, to see its exit status,
 * its log and its failure mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestNames.h"
#include "tests/tools/TempFolder.h"
#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/Baker.h"

namespace hx::bake {
namespace {

// The size matters to the plist check in GoodSourcesBakeBothTextureSets: 20 by 10 here must come
// out as {10,5} in the half-size set.
const char* const kSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect width=\"20\" height=\"10\" "
    "fill=\"#c9a24a\"/></svg>";

// A small source folder: two drawings, two string tables and a scene.
class BakeErrors : public testing::Test {
protected:
    // googletest calls this before each test on a fresh fixture object. The broken files can lie
    // beside the good ones, because a file the manifest does not name does not fail the bake: the
    // good-bake tests run with all of them present.
    void SetUp() override {
        sources.write("art/a.svg", kSquare);
        // At 2100 pixels this one drawing is wider than the 2048 limit, so an atlas needs no
        // second frame to go over it.
        sources.write("art/wide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2100\" height=\"4\"/>");
        // The rect tag is never closed, so the XML does not parse. The root has its width and
        // height, which keeps this case apart from the missing-size one.
        sources.write("art/bad.svg", "<svg width=\"10\" height=\"10\"><rect</svg>");
        // Well-formed, but the root element has no width or height; those on the rect do not
        // count.
        sources.write("art/sizeless.svg",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");
        sources.write("En.xml", "<string name=\"yes\">Yes</string>\n<string name=\"no\">No</string>\n");
        sources.write("De.xml", "<string name=\"yes\">Ja</string>\n");
        sources.write("scene.xml", "<batch file=\"ui\">\n\t<sprite frame=\"b\"/>\n</batch>\n");
        sources.write("save.xml", "<batch file=\"ui\">\n\t<sprite frame=\"a\"/>\n</batch>\n<save>a, ghost</save>\n");
        sources.write(
            "script.xml",
            "<batch file=\"ui\">\n\t<sprite frame=\"a\" active=\"true\">\n\t\t<script>appear(ghost)</script>\n"
            "\t</sprite>\n</batch>\n");
        sources.write("target.xml",
                      "<batch file=\"ui\">\n\t<sprite frame=\"a\" target=\"later\"/>\n"
                      "\t<sprite frame=\"a\" name=\"later\"/>\n</batch>\n");
    }

    // Bakes a manifest body; returns the error message, or "" when the bake succeeded. The report's
    // lines are kept in `reported`.
    std::string bake(const std::string& body) {
        sources.write("manifest.xml", "<bake>\n" + body + "\n</bake>\n");
        // When the manifest does not load, the assignment further down is skipped; without this, a
        // second bake in the same test would still show the lines of the first.
        reported.clear();
        std::string message;
        try {
            // Loading and construction sit in the outer try: if either throws there is no baker,
            // hence no report, and just the message is kept.
            Baker baker(Manifest::load(sources.file("manifest.xml")), output.path());
            try {
                // Has a try of its own so that the baker outlives the exception and its report can
                // still be read after a failed bake.
                baker.bakeAll();
            } catch (const BakeError& error) {
                message = error.what();
            }
            // Reached after success as well as failure, which is how tests see the warnings of a
            // bake that returned "".
            reported = baker.report().lines();
        } catch (const BakeError& error) {
            message = error.what();
        }
        return message;
    }

    // The parts may occur in any order and may overlap, and an empty list matches every line.
    // Leaving out the text between two parts lets a check skip the folder path in a message.
    static bool matchesAll(const std::string& line, const std::vector<std::string>& parts) {
        return std::all_of(parts.begin(), parts.end(),
                           [&line](const std::string& part) { return line.find(part) != std::string::npos; });
    }

    // The reported lines that hold every one of `parts`.
    [[nodiscard]] std::vector<std::string> linesWith(const std::vector<std::string>& parts) const {
        // Matches keep the report's order, and equal lines are all kept, so a size of 1 also shows
        // that nothing was reported twice.
        std::vector<std::string> found;
        std::copy_if(reported.begin(), reported.end(), std::back_inserter(found),
                     [&parts](const std::string& line) { return matchesAll(line, parts); });
        return found;
    }

    // Lines of the latest bake call; empty when its manifest did not load. The tests that start
    // the program do not fill it.
    std::vector<std::string> reported;
    TempFolder sources{"sources"};
    TempFolder output{"output"};
};

// One faulty manifest. The name becomes part of the test's name, so it has to be unique in the
// suite and made of letters, digits and underscores; the manifest is a body without its root
// element; each message part must occur somewhere in the error.
struct FaultCase {
    const char* name;
    const char* manifest;
    std::vector<const char*> messageParts;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds GetParam to the shared fixture. The TEST_F tests stay on BakeErrors, which has no
// parameter.
class BakeFaults : public BakeErrors, public testing::WithParamInterface<FaultCase> {};

TEST_P(BakeFaults, StopWithAMessageNamingTheSource) {
    // An empty message means the bake succeeded, so the test stops there; past that point a
    // missing part does not end the loop, and one run lists them all.
    const std::string message = bake(GetParam().manifest);
    ASSERT_FALSE(message.empty()) << "the bake succeeded";
    for (const char* part : GetParam().messageParts) {
        EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BakeFaults,
    testing::Values(
        FaultCase{"missing_svg",
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/gone.svg\"/></atlas>",
                  {"art/gone.svg", "missing file", "manifest.xml:2"}},
        FaultCase{"frame_used_twice",
                  "<atlas name=\"ui\">\n<frame name=\"a.png\" svg=\"art/a.svg\"/>\n</atlas>\n"
                  "<atlas name=\"items\">\n<frame name=\"a.png\" svg=\"art/a.svg\"/>\n</atlas>",
                  {"manifest.xml:6", "\"a.png\" used twice", "manifest.xml:3"}},
        FaultCase{"bad_svg",
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/bad.svg\"/></atlas>",
                  {"art/bad.svg", "bad SVG"}},
        FaultCase{"svg_without_size",
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/sizeless.svg\"/></atlas>",
                  {"art/sizeless.svg", "width and a height"}},
        FaultCase{"unknown_template_variable",
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\" vars=\"x\"/></atlas>",
                  {"manifest.xml:2", "bad variable"}},
        FaultCase{"unknown_element", "<texture name=\"ui\"/>", {"manifest.xml:2", "unknown element <texture>"}},
        FaultCase{"missing_attribute", "<image svg=\"art/a.svg\"/>", {"manifest.xml:2", "\"out\""}},
        FaultCase{"output_outside", "<image svg=\"art/a.svg\" out=\"../x.png\"/>", {"inside the data folder"}},
        FaultCase{"output_twice",
                  "<image svg=\"art/a.svg\" out=\"x.png\"/>\n<image svg=\"art/a.svg\" out=\"x.png\"/>",
                  {"manifest.xml:3", "written twice"}},
        FaultCase{"strings_missing_file", "<strings lang=\"En\" src=\"Fr.xml\"/>", {"Fr.xml", "missing file"}},
        FaultCase{"font_for_unknown_language",
                  "<strings lang=\"En\" src=\"En.xml\"/>\n"
                  "<font region=\"europe\" face=\"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf\" langs=\"En Ru\"/>",
                  {"manifest.xml:3", "\"Ru\""}},
        FaultCase{"scene_frame_not_in_atlas",
                  "<atlas name=\"interface\"><frame name=\"arrow.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<scene name=\"start\" src=\"scene.xml\"/>",
                  {"scene.xml:2", "\"b.png\"", "\"ui\""}},
        FaultCase{"scene_saves_unknown_sprite",
                  "<atlas name=\"interface\"><frame name=\"arrow.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<scene name=\"start\" src=\"save.xml\"/>",
                  {"save.xml:4", "\"ghost\" in save names no sprite"}},
        FaultCase{"scene_target_not_earlier",
                  "<atlas name=\"interface\"><frame name=\"arrow.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<scene name=\"start\" src=\"target.xml\"/>",
                  {"target.xml:2", "\"later\""}},
        FaultCase{"scene_script_names_no_sprite",
                  "<atlas name=\"interface\"><frame name=\"arrow.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
                  "<scene name=\"start\" src=\"script.xml\"/>",
                  {"script.xml:3", "appear(ghost): no object \"ghost\" in the location"}},
        FaultCase{"atlas_beyond_the_device_limit",
                  "<atlas name=\"ui\" pot=\"false\"><frame name=\"a.png\" svg=\"art/wide.svg\"/></atlas>",
                  {"manifest.xml:2", "\"ui\"", "2048 pixels", "max=\"4096\""}},
        FaultCase{"unknown_synth", "<sound out=\"SFX/Sounds/a.wav\" synth=\"kazoo\"/>", {"manifest.xml:2", "kazoo"}},
        FaultCase{"sound_extension", "<sound out=\"SFX/Sounds/a.ogg\" synth=\"chime\"/>", {".wav, .mp3 or .MP3"}}),
    hx::test::CaseName());

// A table may lack keys of another while it is being translated: the bake goes on, and warns of each
// key that a language would show empty, all at once.
TEST_F(BakeErrors, KeysMissingFromATableAreWarningsAllAtOnce) {
    sources.write("Ru.xml", "<string name=\"yes\">Da</string>\n<string name=\"maybe\">Mozhet</string>\n");
    EXPECT_EQ(bake("<strings lang=\"En\" src=\"En.xml\"/>\n<strings lang=\"De\" src=\"De.xml\"/>\n"
                   "<strings lang=\"Ru\" src=\"Ru.xml\"/>"),
              "");
    EXPECT_EQ(linesWith({"warning: ", "De.xml: the key \"no\" (", "En.xml:2) is missing: the De text is empty"}).size(),
              1u);
    EXPECT_EQ(linesWith({"warning: ", "Ru.xml: the key \"no\""}).size(), 1u);
    EXPECT_EQ(linesWith({"warning: ", "Ru.xml:2: the key \"maybe\" is not in ", "the En text is empty"}).size(), 1u);
    // De lacks "maybe" too, yet the total is three: a key absent from En is warned of once, at the
    // table that has it, and not again for the other languages.
    EXPECT_EQ(reported.size(), 3u);
    // The incomplete table is still written.
    EXPECT_TRUE(std::filesystem::exists(output.file("Localized/De/strings.xml")));
}

// One bake names every faulty entry, not only the first.
TEST_F(BakeErrors, EveryFaultOfABakeIsReported) {
    // Four entries with one fault each: a missing drawing, a malformed drawing, a missing table
    // and an unknown synth. A bake that stopped at the first would report one line, not four.
    const std::string message = bake(
        "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/gone.svg\"/></atlas>\n"
        "<image svg=\"art/bad.svg\" out=\"x.png\"/>\n"
        "<strings lang=\"En\" src=\"Fr.xml\"/>\n"
        "<sound out=\"SFX/Sounds/a.wav\" synth=\"kazoo\"/>");
    EXPECT_EQ(reported.size(), 4u) << message;
    for (const char* part : {"art/gone.svg", "art/bad.svg", "Fr.xml", "kazoo"}) {
        // Each fault has to be in the thrown message as well as on exactly one error line of the
        // report.
        EXPECT_NE(message.find(part), std::string::npos) << part << " not in: " << message;
        EXPECT_EQ(linesWith({"error: ", part}).size(), 1u) << part;
    }
}

// A table that does not load is reported once: the fonts of its language and the scenes' keys do not
// repeat it.
TEST_F(BakeErrors, ATableThatDoesNotLoadIsReportedOnce) {
    // The misspelt end tag makes the whole table malformed, so De has no keys at all in this test.
    sources.write("De.xml", "<string name=\"yes\">Ja</strin>\n");
    // The label needs "yes" in every language. De cannot supply it, which would give a second
    // error if the scene check did not leave out a table that failed to load.
    sources.write("label.xml", "<batch file=\"ui\">\n\t<label string=\"yes\"/>\n</batch>\n");
    bake(
        "<strings lang=\"En\" src=\"En.xml\"/>\n<strings lang=\"De\" src=\"De.xml\"/>\n"
        "<font region=\"europe\" face=\"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf\" langs=\"En De\"/>\n"
        "<atlas name=\"interface\"><frame name=\"arrow.png\" svg=\"art/a.svg\"/></atlas>\n"
        "<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
        "<scene name=\"greenhouse\" src=\"label.xml\"/>");
    // Must be an ASSERT, since the next line reads element 0.
    ASSERT_EQ(reported.size(), 1u) << testing::PrintToString(reported);
    EXPECT_NE(reported.at(0).find("De.xml:1: malformed string table"), std::string::npos) << reported.at(0);
}

TEST_F(BakeErrors, MalformedManifestNamesTheLine) {
    sources.write("manifest.xml", "<bake>\n<atlas name=\"ui\">\n</bake>\n");
    try {
        Manifest::load(sources.file("manifest.xml"));
        // Reached when load returns without throwing; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const BakeError& error) {
        EXPECT_NE(std::string(error.what()).find("manifest.xml:3"), std::string::npos) << error.what();
    }
}

TEST_F(BakeErrors, MarkupInsideAStringIsRefused) {
    sources.write("En.xml", "<string name=\"a\">one<br/>two</string>\n");
    const std::string message = bake("<strings lang=\"En\" src=\"En.xml\"/>");
    // The message has to hold the escaped spelling of the tag, not the tag as it stands in the
    // table.
    EXPECT_NE(message.find("&lt;br&gt;"), std::string::npos) << message;
}

TEST_F(BakeErrors, GoodSourcesBakeBothTextureSets) {
    // The {set} in the image's path is replaced by hd and by sd, so that one entry yields two
    // files. The atlas entry yields a picture and a plist in each set.
    EXPECT_EQ(bake("<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
                   "<image svg=\"art/a.svg\" out=\"Textures/{set}/p.png\"/>"),
              "");
    for (const char* file : {"Textures/hd/ui-hd.png", "Textures/hd/ui-hd.plist", "Textures/sd/ui-sd.png",
                             "Textures/sd/ui-sd.plist", "Textures/hd/p.png", "Textures/sd/p.png"}) {
        EXPECT_TRUE(std::filesystem::exists(output.file(file))) << file;
    }
    EXPECT_NE(output.read("Textures/sd/ui-sd.plist").find("{10,5}"), std::string::npos);  // half size
}

TEST_F(BakeErrors, AManifestMayAllowAnAtlasBeyondTheDeviceLimit) {
    EXPECT_EQ(
        bake("<atlas name=\"ui\" pot=\"false\" max=\"4096\"><frame name=\"a.png\" svg=\"art/wide.svg\"/></atlas>"), "");
    // The 2100 by 4 drawing gives a sheet 4 pixels larger each way, 2104 by 8. The same atlas
    // without max="4096" is the failing case atlas_beyond_the_device_limit.
    EXPECT_NE(output.read("Textures/hd/ui-hd.plist").find("{2104,8}"), std::string::npos);
}

TEST_F(BakeErrors, TheProgramExitsNonZeroWithTheMessage) {
    sources.write("manifest.xml",
                  "<bake><atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/gone.svg\"/></atlas></bake>");
    const std::string log = output.file("log.txt");
    // The program's messages are read from a file, because std::system returns a status and no
    // output; "2>" sends standard error there.
    const std::string command =
        std::string(HXBAKE_PROGRAM) + " " + sources.file("manifest.xml") + " " + output.file("data") + " 2> " + log;
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string message = output.read("log.txt");
    EXPECT_NE(message.find("hxbake: error:"), std::string::npos) << message;
    EXPECT_NE(message.find("art/gone.svg: missing file"), std::string::npos) << message;
    EXPECT_NE(message.find("hxbake: 1 error, 0 warnings"), std::string::npos) << message;
}

// Every location but the title should be reachable from the first location; one that is not is a warning
// at its scene entry.
TEST_F(BakeErrors, ALocationNoWayLeadsToIsAWarning) {
    // The greenhouse and the yard lead to each other. The island leads to the yard but nothing
    // leads back, so having a way out does not make a location reachable.
    sources.write("greenhouse.xml", "<aux>\n<sprite type=\"arrow\" link=\"yard\" active=\"true\"/>\n</aux>\n");
    sources.write("yard.xml", "<aux>\n<sprite type=\"arrow\" link=\"greenhouse\" active=\"true\"/>\n</aux>\n");
    sources.write("island.xml", "<aux>\n<sprite type=\"arrow\" link=\"yard\" active=\"true\"/>\n</aux>\n");
    EXPECT_EQ(bake("<atlas name=\"interface\"><frame name=\"arrow.png\" svg=\"art/a.svg\"/></atlas>\n"
                   "<scene name=\"greenhouse\" src=\"greenhouse.xml\"/>\n<scene name=\"yard\" src=\"yard.xml\"/>\n"
                   "<scene name=\"island\" src=\"island.xml\"/>"),
              "");
    ASSERT_EQ(reported.size(), 1u) << testing::PrintToString(reported);
    EXPECT_TRUE(matchesAll(reported.at(0), {"warning: ", "manifest.xml:5: ", "from \"greenhouse\" to \"island\""}))
        << reported.at(0);
}

// A failed bake marks the last good data it keeps (the build swaps a good bake's folder in whole); the
// player reads the mark. A good bake removes a mark it is given.
TEST_F(BakeErrors, AFailedBakeMarksTheLastGoodData) {
    // The mark belongs in the data folder, while the bakes below write to a separate staging
    // folder.
    const std::string mark = output.file("data/bake-failed.txt");
    // Writes the manifest, runs the program with the mark's path and returns the shell's status,
    // which is 0 on success.
    const auto runBake = [&](const std::string& manifest) {
        sources.write("manifest.xml", manifest);
        const std::string command = std::string(HXBAKE_PROGRAM) + " " + sources.file("manifest.xml") + " " +
                                    output.file("staging") + " --failure-mark " + mark + " 2> " +
                                    output.file("log.txt");
        return std::system(command.c_str());
    };
    const std::string broken = "<bake><atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/gone.svg\"/></atlas></bake>";

    // The data folder does not exist yet: the bake must fail without creating the mark.
    EXPECT_NE(runBake(broken), 0);
    EXPECT_FALSE(std::filesystem::exists(mark)) << "no last good data to mark";

    // An empty folder is enough for the next failed bake to leave its mark.
    std::filesystem::create_directories(output.file("data"));
    EXPECT_NE(runBake(broken), 0);
    const std::string text = output.read("data/bake-failed.txt");
    // Searching backwards from position 0 can match just the start of the text, so this tests the
    // prefix.
    EXPECT_EQ(text.rfind("hxbake failed at ", 0), 0u) << text;
    EXPECT_NE(text.find("\nerror: "), std::string::npos) << text;
    EXPECT_NE(text.find("art/gone.svg: missing file"), std::string::npos) << text;

    // Same mark path, now with a manifest that bakes: the mark left by the run before must be
    // gone.
    EXPECT_EQ(runBake("<bake><atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas></bake>"), 0);
    EXPECT_FALSE(std::filesystem::exists(mark));
}

}  // namespace
// A room's manifest of its own: paths inside it are relative to it, and names stay unique across files.
TEST_F(BakeErrors, IncludedManifestsBakeInPlace) {
    // The drawing exists under rooms/rock and not in the top art folder, so resolving art/r.svg
    // against the including manifest would fail the bake.
    sources.write("rooms/rock/art/r.svg", kSquare);
    sources.write("rooms/rock/rock.xml",
                  "<bake>\n<atlas name=\"rock\"><frame name=\"r.png\" svg=\"art/r.svg\"/></atlas>\n</bake>\n");
    EXPECT_EQ(bake("<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n"
                   "<include src=\"rooms/rock/rock.xml\"/>"),
              "");
    // The included atlas goes into the same Textures tree as the others, not into a folder of its
    // room.
    EXPECT_TRUE(std::filesystem::exists(output.file("Textures/hd/rock-hd.png")));
}

TEST_F(BakeErrors, IncludeFaultsNameTheirFile) {
    sources.write("loop.xml", "<bake>\n<include src=\"loop.xml\"/>\n</bake>\n");
    // The atlas names differ, "b" and "ui", but both hold a frame a.png, and it is frame names
    // that must be unique.
    sources.write("clash.xml",
                  "<bake>\n<atlas name=\"b\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n</bake>\n");
    const std::string loop = bake("<include src=\"loop.xml\"/>");
    EXPECT_NE(loop.find("loop.xml:2"), std::string::npos) << loop;
    EXPECT_NE(loop.find("includes itself"), std::string::npos) << loop;
    const std::string clash =
        bake("<atlas name=\"ui\"><frame name=\"a.png\" svg=\"art/a.svg\"/></atlas>\n<include src=\"clash.xml\"/>");
    // Both places are named: the repeated frame in the included file and the first use in the
    // manifest.
    EXPECT_NE(clash.find("clash.xml:2"), std::string::npos) << clash;
    EXPECT_NE(clash.find("manifest.xml:2"), std::string::npos) << clash;
}

}  // namespace hx::bake
