// The bake's checks of a location's description and its scripts: each case is a small description of
// the location "hall" (beside a second location, "garden") and the faults it must give, or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestNames.h"
#include "tools/hxbake/BakeReport.h"
#include "tools/hxbake/LocationIndex.h"
#include "tools/hxbake/SceneChecker.h"
#include "tools/hxbake/ScriptChecker.h"

namespace hx::bake {
namespace {

// The hall with `script` as the tap script of "door", written on line 5.
std::string room(const std::string& script) {
    return "<scene/>\n"
           "<batch file=\"room\">\n"
           "\t<sprite frame=\"lamp\" x=\"10\" active=\"true\"/>\n"
           "\t<sprite frame=\"door\" active=\"true\">\n"
           "\t\t<script>" +
           script +
           "</script>\n"
           "\t</sprite>\n"
           "\t<sprite frame=\"bench\" selectable=\"true\"/>\n"
           "\t<label string=\"hello\" name=\"sign\"/>\n"
           "</batch>\n"
           "<particle_system file=\"sparkles\" name=\"smoke\"/>\n"
           "<aux><sprite type=\"lens\" name=\"desk_lens\" link=\"desk\" active=\"true\"/></aux>\n"
           "<closeup name=\"desk\"><batch file=\"room\"/><sprite frame=\"bench\" name=\"letter\" "
           "active=\"true\"/></closeup>\n"
           "<script name=\"ring\">sound(bell)</script>\n";
}

// The garden is checked together with the hall in each case, so it must give no fault of its own,
// or the counts would be wrong throughout. It offers the hall's scripts something to refer to: the
// object "rose", the close-up "shed" holding "spade", and the variable garden_seen. The empty
// second argument of add_hint means that no close-up is named.
constexpr const char* kGarden = R"(<scene/>
<batch file="room"><sprite frame="bench" name="rose" active="true"/></batch>
<closeup name="shed"><batch file="room"/><sprite frame="door" name="spade"/></closeup>
<script name="start">set_variable(garden_seen, 1); add_hint(rose, , garden); add_hint(spade, shed)</script>)";

// A fault the check must report: its severity ("error: " or "warning: ") and parts of its text.
using Fault = std::vector<std::string>;

// The name labels the case, hall is the full description and not just a script, and faults lists
// what the report must hold, line for line and in the same order. An empty list asks for a report
// without a single line.
struct CheckCase {
    // Keep to letters, digits and underscores, which gtest accepts in the names of parameterised
    // tests.
    const char* name;
    std::string hall;
    std::vector<Fault> faults;
};

// Lets gtest print the short name of a case where it would otherwise dump the bytes of the struct,
// strings and all.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneChecks : public testing::TestWithParam<CheckCase> {
protected:
    // Stands in for what a whole bake would know by the time it checks a location: atlas frames,
    // string keys, particle files, outputs and the scene list. A name missing from these sets is
    // what makes a case faulty, so an entry added here can silence an expected fault.
    void SetUp() override {
        context.atlasFrames["interface"] = {"arrow.png", "lupa-1.png"};
        // add_item(key) looks for "key_item.png" in this atlas: the item's name with "_item.png"
        // after it. That is why "rope" draws a warning in one of the cases below.
        context.atlasFrames["items"] = {"key_item.png"};
        context.atlasFrames["room"] = {"lamp.png", "door.png", "bench.png"};
        // Journal page 1 is complete: it has its label here and its pictures among the outputs.
        // Page 2 has neither, which gives add_page(2) its two warnings.
        context.stringKeys = {"hello", "diary_p1_label"};
        context.particles = {"sparkles"};
        // Paths are spelled as the bake writes them. sound(bell) is looked up as
        // SFX/Sounds/bell.wav, so sound(gong) finds nothing.
        context.outputs = {"SFX/Sounds/bell.wav", "Textures/hd/diary/diary_p1.png", "Textures/sd/diary/diary_p1.png"};
        context.locations = {"hall", "garden"};
    }

    // The report's lines for the hall beside the garden.
    std::vector<std::string> check(const std::string& hall) {
        BakeReport report;
        // Reading reports its own faults. A malformed description gives no index but does leave an
        // error in the report.
        std::optional<LocationIndex> hallIndex = LocationIndex::read("hall", "hall.xml", hall, report);
        std::optional<LocationIndex> gardenIndex = LocationIndex::read("garden", "garden.xml", kGarden, report);
        // Without both indexes there is nothing to check further. The malformed case therefore
        // ends with the one line that reading has reported.
        if (!hallIndex || !gardenIndex) {
            return report.lines();
        }
        // Both locations go in before the first check, since a script of the hall may name objects
        // and close-ups of the garden. The pointers lead into the two optionals of this function,
        // so context.indexes must not be used after check returns; the next call replaces them.
        context.indexes = {{"hall", &*hallIndex}, {"garden", &*gardenIndex}};
        // One checker serves both locations, because variables and hints are shared between them:
        // what a script sets in one may be asked for in the other.
        ScriptChecker scripts(context, report);
        // The hall comes first and its scene before its scripts, which fixes the order of the
        // lines that the cases compare against.
        for (const LocationIndex* location : {&*hallIndex, &*gardenIndex}) {
            checkScene(*location, context, report);
            scripts.check(*location);
        }
        // This has to follow the checks of both locations. The hall may ask for garden_seen, which
        // the garden's script sets, and the garden comes second; whether no script sets a variable
        // is known only after the last one.
        scripts.finish();
        return report.lines();
    }

    // gtest builds a new fixture for each case, so what check stores here does not carry over to
    // another one.
    SceneContext context;
};

// A line matches when it contains each part of the fault, in whatever order the parts stand. This
// lets a case name the severity and the telling words without repeating the full message. A fault
// without parts would match any line.
bool matches(const std::string& line, const Fault& fault) {
    return std::all_of(fault.begin(), fault.end(),
                       [&line](const std::string& part) { return line.find(part) != std::string::npos; });
}

TEST_P(SceneChecks, ReportExactlyTheFaultsOfTheDescription) {
    const std::vector<std::string> lines = check(GetParam().hall);
    // The count is asserted first, so that the loop can index both lists by i. It also makes one
    // fault too many as much a failure as a missing one, and the message then prints the whole
    // report.
    ASSERT_EQ(lines.size(), GetParam().faults.size()) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i is compared with fault i, so a case with several faults must list them in the
        // order of the report.
        EXPECT_TRUE(matches(lines[i], GetParam().faults[i]))
            << lines[i] << "\ndoes not hold " << testing::PrintToString(GetParam().faults[i]);
    }
}

// Guards against false alarms: correct uses of the commands, which must give no line at all. The
// literals join without a separator, so a semicolon is needed between statements but must not
// stand between an if's block and its else. Both forms of set_busy occur, with and without an
// object, and empty arguments skip a close-up or a location. "hint_hog" is no object of the garden
// and must pass all the same, and so must a video that is not among the outputs.
const char* const kEveryCommand =
    "show_journal; hide_hud; show_inventory; hide_inventory; show_prof; hide_prof; hide_prof_text; show_rate;"
    "hide_closeup; clear_profile; show_closeup(desk); goto_scene(garden); add_page(1); add_item(key, lamp);"
    "remove_item(key); show_prof_text(hello); echo(hello); set_variable(seen, 1); increase_variable(count);"
    "decrease_variable(count); set_busy(0.5); set_busy(lamp, 1.5); delay(2.5){ sound(bell) };"
    "run_script(ring); run_action(lamp, slowShake); stop_all_actions(lamp); remove(letter); appear(lamp);"
    "on_click_with(key){ set_hidden(sign) }; on_click_with(bench){ set_shown(sign) }; set_active(lamp);"
    "set_inactive(lamp); set_anchor(lamp, 0.5, 0); add_hint(lamp); add_hint(letter, desk, , key);"
    "add_hint(rose, , garden); add_hint(spade, shed, garden); add_hint(hint_hog, , garden);"
    "add_hint(lamp, , , bench, true); remove_hint(rose, , garden); sound(bell); play_video(intro);"
    "hide_particle_system(smoke); show_particle_system(smoke); stop_particle_system(smoke); set_zoom(true);"
    "if(check_variable(seen, 1)){ if(is_shown(lamp, true)){ appear(lamp) } else { remove(lamp) } }"
    "else{ if(is_active(sign, false)){ echo(hello) } };"
    "if(check_variable(garden_seen, 1)){ run_script(ring) }";

// Layout must not matter: the second case puts a space after the if, and line feeds inside the
// block and before the else. The third wraps its script in CDATA, which has to read like plain
// text.
INSTANTIATE_TEST_SUITE_P(
    Clean, SceneChecks,
    testing::Values(CheckCase{"every_command_written_right", room(kEveryCommand), {}},
                    CheckCase{"scripts_laid_out_over_lines",
                              room("\n\t\t\tif (check_variable(seen, 0)) {\n\t\t\t\tappear(lamp);\n\t\t\t}\n"
                                   "\t\t\telse { set_variable(seen, 1); };\n\t\t"),
                              {}},
                    CheckCase{"cdata_script", room("<![CDATA[if(is_shown(lamp, true)){ appear(lamp) }]]>"), {}}),
    hx::test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Errors, SceneChecks,
    testing::Values(
        CheckCase{"brace_never_closed",
                  room("set_variable(a, 1);\nif(check_variable(a, 1)){ appear(lamp); sound(bell)"),
                  {{"error: hall.xml:6: if(check_variable(a, 1)){", "this \"{\" is never closed"}}},
        CheckCase{"brace_closing_nothing",
                  room("appear(lamp)}; sound(bell)"),
                  {{"error: hall.xml:5:", "this \"}\" closes no \"{\""}}},
        CheckCase{"fault_on_a_later_line",
                  room("appear(lamp);\n\t\t\tappear(lammp)"),
                  {{"error: hall.xml:6: appear(lammp): no object \"lammp\" in the location (did you mean \"lamp\"?)"}}},
        CheckCase{"unknown_word",
                  room("apear(lamp)"),
                  {{"error: hall.xml:5: apear(lamp): unknown command word \"apear\"", "did you mean \"appear\"?"}}},
        CheckCase{"unknown_bare_word",
                  room("show_journl"),
                  {{"error: ", "unknown command \"show_journl\"", "did you mean \"show_journal\"?"}}},
        CheckCase{"call_without_parentheses",
                  room("hide_particle_system"),
                  {{"error: ", "\"hide_particle_system\" needs its arguments in parentheses"}}},
        CheckCase{"bare_word_with_parentheses",
                  room("show_journal()"),
                  {{"error: ", "\"show_journal\" takes nothing: written with parentheses it does nothing"}}},
        CheckCase{
            "condition_as_command", room("is_shown(lamp, true)"), {{"error: ", "a condition alone does nothing"}}},
        CheckCase{"else_cut_off_by_a_semicolon",
                  room("if(is_shown(lamp, true)){ appear(lamp) }; else { remove(lamp) }"),
                  {{"error: ", "else { remove(lamp) }: an else without its if"}}},
        CheckCase{"if_without_block", room("if(is_shown(lamp, true))"), {{"error: ", "an if without a block"}}},
        CheckCase{"unknown_condition",
                  room("if(is_visible(lamp, true)){ appear(lamp) }"),
                  {{"error: ", "\"is_visible\" is no condition, so it is always false"}}},
        CheckCase{"condition_parentheses",
                  room("if(is_shown(lamp, true){ appear(lamp) }"),
                  {{"error: ", "its parentheses do not balance"}}},
        CheckCase{"condition_on_unknown_object",
                  room("if(is_active(lamb, true)){ appear(lamp) }"),
                  {{"error: ", "no object \"lamb\" in the location (did you mean \"lamp\"?)"}}},
        CheckCase{"parenthesis_never_closed", room("appear(lamp"), {{"error: ", "the \"(\" is never closed"}}},
        CheckCase{"missing_semicolon",
                  room("appear(lamp) remove(lamp)"),
                  {{"error: ", "\"remove(lamp)\" after the \")\" (a missing \";\"?) is ignored"}}},
        CheckCase{"text_after_a_block",
                  room("if(is_shown(lamp, true)){ appear(lamp) } remove(lamp)"),
                  {{"error: ", "\"remove(lamp)\" after the if's block is ignored"}}},
        CheckCase{"unknown_object", room("remove(ghost)"), {{"error: ", "no object \"ghost\" in the location"}}},
        CheckCase{"unknown_closeup",
                  room("show_closeup(drawer)"),
                  {{"error: ", "no close-up \"drawer\" in the location, nothing opens"}}},
        CheckCase{"unknown_particle_system",
                  room("stop_particle_system(fog)"),
                  {{"error: ", "no particle system \"fog\" in the location"}}},
        CheckCase{"unknown_script",
                  room("run_script(rign)"),
                  {{"error: ", "no script \"rign\" in the location, nothing runs (did you mean \"ring\"?)"}}},
        CheckCase{
            "script_attribute_naming_no_script",
            "<scene/>\n<batch file=\"room\">\n<sprite frame=\"lamp\" active=\"true\" script=\"lihgt\"/>\n</batch>",
            {{"error: hall.xml:3: run_script(lihgt): no script \"lihgt\""}}},
        CheckCase{"unknown_animation",
                  room("run_action(lamp, slowShak)"),
                  {{"error: ", "no named animation \"slowShak\"", "did you mean \"slowShake\"?"}}},
        CheckCase{"animation_without_animation",
                  room("run_action(lamp, greenhouseAntlerL2)"),
                  {{"error: ", "listed without an animation: an \"Action error\" box"}}},
        CheckCase{"unknown_string_key",
                  room("echo(helo)"),
                  {{"error: ", "no string key \"helo\" in the tables", "did you mean \"hello\"?"}}},
        CheckCase{"unknown_prof_text_key", room("show_prof_text(bye)"), {{"error: ", "no string key \"bye\""}}},
        CheckCase{"unknown_location",
                  room("goto_scene(gardn)"),
                  {{"error: ", "no location \"gardn\" in the scene list (did you mean \"garden\"?)"}}},
        CheckCase{"location_that_is_a_path",
                  room("goto_scene(../garden)"),
                  {{"error: ", "\"../garden\" is no location name"}}},
        CheckCase{"delay_without_seconds",
                  room("delay(soon){ appear(lamp) }"),
                  {{"error: ", "\"soon\" is not a number of seconds"}}},
        CheckCase{"delay_without_block", room("delay(1)"), {{"error: ", "delay without a block does nothing"}}},
        CheckCase{"busy_without_seconds", room("set_busy(lamp, soon)"), {{"error: ", "\"soon\" is not a number"}}},
        CheckCase{"anchor_without_numbers",
                  room("set_anchor(lamp, left, 0)"),
                  {{"error: ", "\"left\" is not an anchor from 0 to 1"}}},
        CheckCase{
            "page_without_number", room("add_page(one)"), {{"error: ", "the journal page \"one\" is no whole number"}}},
        CheckCase{"hint_without_item", room("add_hint()"), {{"error: ", "a hint without an item records nothing"}}},
        CheckCase{"hint_for_an_object_of_another_location",
                  room("add_hint(tulip, , garden)"),
                  {{"error: ", "no object \"tulip\" in \"garden\""}}},
        CheckCase{"hint_for_a_closeup_of_another_location",
                  room("add_hint(rose, drawer, garden)"),
                  {{"error: ", "no close-up \"drawer\" in \"garden\""}}},
        CheckCase{"hint_for_an_unknown_location",
                  room("add_hint(rose, , gardem)"),
                  {{"error: ", "no location \"gardem\" in the scene list"}}},
        CheckCase{"hog_hint_whose_tool_is_no_sprite",
                  room("add_hint(lamp, , , ghost, true)"),
                  {{"error: ", "no object \"ghost\" in the location"}}},
        CheckCase{"fault_inside_a_delayed_block",
                  room("delay(1){\n\t\t\tappear(ghost) }"),
                  {{"error: hall.xml:6: appear(ghost): no object \"ghost\""}}},
        CheckCase{"fault_inside_an_else",
                  room("if(is_shown(lamp, true)){ appear(lamp) } else { remove(ghost) }"),
                  {{"error: ", "remove(ghost): no object \"ghost\""}}},
        CheckCase{
            "unknown_frame",
            "<scene/>\n<batch file=\"room\">\n<sprite frame=\"lmap\"/>\n</batch>",
            {{"error: hall.xml:3: the frame \"lmap.png\" is not in the atlas \"room\" (did you mean \"lamp.png\"?)"}}},
        CheckCase{"arrow_to_no_location",
                  "<scene/>\n<aux>\n<sprite type=\"arrow\" link=\"cellar\" active=\"true\"/>\n</aux>",
                  {{"error: hall.xml:3: the arrow leads to \"cellar\", no location of the scene list"}}},
        CheckCase{"every_fault_of_a_script",
                  room("appear(ghost); echo(nothing); show_closeup(attic)"),
                  {{"error: ", "\"ghost\""}, {"error: ", "\"nothing\""}, {"error: ", "\"attic\""}}},
        CheckCase{"a_malformed_description", "<scene/>\n<batch>\n", {{"error: hall.xml:", "malformed scene"}}}),
    hx::test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Warnings, SceneChecks,
    testing::Values(
        CheckCase{"item_no_atlas_draws",
                  room("add_item(rope)"),
                  {{"warning: hall.xml:5: add_item(rope): the atlas \"items\" has no frame \"rope_item.png\""}}},
        CheckCase{
            "used_with_nothing_that_exists",
            room("on_click_with(rope){ appear(lamp) }"),
            {{"warning: ", "no inventory item and no selectable sprite is called \"rope\", so the block never runs"}}},
        CheckCase{"sound_the_bake_does_not_make",
                  room("sound(gong)"),
                  {{"warning: ", "the bake makes no sound SFX/Sounds/gong.wav"}}},
        CheckCase{"page_without_picture_or_text",
                  room("add_page(2)"),
                  {{"warning: ", "no picture Textures/hd/diary/diary_p2.png"}, {"warning: ", "\"diary_p2_label\""}}},
        CheckCase{"label_made_busy",
                  room("set_busy(sign, 1)"),
                  {{"warning: ", "\"sign\" is a label, which is never tapped: set_busy is ignored"}}},
        CheckCase{"condition_asking_neither_true_nor_false",
                  room("if(is_shown(lamp, yes)){ appear(lamp) }"),
                  {{"warning: ", "is_shown asks for \"yes\": anything but \"true\" counts as \"false\""}}},
        CheckCase{"variable_no_script_sets",
                  room("if(check_variable(never_set, 1)){ appear(lamp) }"),
                  {{"warning: hall.xml:5:", "no script sets the variable \"never_set\""}}},
        CheckCase{"hint_removed_that_none_records",
                  room("remove_hint(lamp, desk)"),
                  {{"warning: ", "remove_hint(lamp, desk): no add_hint records this hint"}}},
        CheckCase{
            "puzzle_started_outside_a_puzzle", room("start_minigame"), {{"warning: ", "start_minigame: does nothing"}}},
        CheckCase{"hidden_door_to_a_location_still_to_come",
                  "<scene/>\n<batch file=\"room\">\n<sprite frame=\"door\" link=\"cellar\" shown=\"false\">"
                  "<script>goto_scene(cellar)</script></sprite>\n</batch>",
                  {{"warning: hall.xml:3: goto_scene(cellar): no location \"cellar\"", "stays hidden"}}},
        CheckCase{"two_objects_of_one_name",
                  "<scene/>\n<batch file=\"room\">\n<sprite frame=\"lamp\"/>\n<sprite frame=\"lamp\"/>\n</batch>",
                  {{"warning: hall.xml:4: a second object is called \"lamp\" (the first at line 3)"}}},
        CheckCase{"script_without_a_name",
                  "<scene/>\n<script>sound(bell)</script>",
                  {{"warning: hall.xml:2: a script without a name never runs"}}},
        CheckCase{"lens_into_no_closeup",
                  "<scene/>\n<aux>\n<sprite type=\"lens\" link=\"attic\" active=\"true\"/>\n</aux>",
                  {{"warning: hall.xml:3: the lens links to \"attic\", no close-up of the location"}}}),
    hx::test::CaseName());

}  // namespace
}  // namespace hx::bake
