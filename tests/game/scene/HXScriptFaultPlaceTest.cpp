// A fault in a running script names the location, where the script came from and its text, so that
// an author finds it in the description: in the "Script error" box and in the log's warnings.
#include <string>
#include <vector>

#include "engine/runtime/MessageBox.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Every script names the object "ghost", which the location does not have.
constexpr const char* kStudy = R"(<scene/>
    <batch file="room">
        <sprite frame="lamp" x="100" y="100" active="true"><script>appear(ghost)</script></sprite>
        <sprite frame="clock" x="600" y="100" active="true" script="wind"/>
        <sprite frame="vase" x="900" y="400" active="true"><script>delay(1){ set_shown(ghost) }</script></sprite>
    </batch>
    <closeup name="desk" type="2">
        <batch file="desk"/>
        <sprite frame="letter" x="100" y="100" active="true"><script>remove(ghost)</script></sprite>
    </closeup>
    <script name="start">if(check_variable(entered, 1)){ set_hidden(ghost) }; set_variable(entered, 1)</script>
    <script name="wind">run_action(ghost, fadeIn)</script>)";

struct PlaceCase {
    const char* name;
    const char* trigger;  // "enter", or the object to tap ("letter" in the open close-up)
    // Time to let pass after the trigger before the boxes are read; needed when the fault sits in
    // a delay block.
    float secondsAfter;
    const char* box;  // the whole box text
};

// GoogleTest calls this to describe the parameter in its output. Without it the struct would be
// printed as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptFaultPlace : public LayerInteractionTest, public testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override {
        LayerInteractionTest::SetUp();
        addAtlas("room", {{"lamp", 60, 60}, {"clock", 40, 40}, {"vase", 60, 60}});
        addAtlas("desk", {{"letter", 60, 40}});
        // The start script names the ghost only when this variable is 1, so it must be set before
        // the location is entered. Entering then raises one fault at once, whichever case is
        // running.
        HXGameManager::sharedGameManager()->setVariable("entered", "1");
    }

    // Also checks the title of each box, so a box of another kind fails the test even if its text
    // matches.
    static std::vector<std::string> boxes() {
        std::vector<std::string> texts;
        for (const hx::MessageBox::Shown& box : hx::MessageBox::shownBoxes()) {
            EXPECT_EQ(box.title, "Script error");
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_P(ScriptFaultPlace, TheBoxNamesTheLocationTheOriginAndTheText) {
    enter(kStudy, "study");
    const std::string trigger = GetParam().trigger;
    if (trigger != "enter") {
        // Entering has already shown the box of the start script. It is cleared here so that the
        // final comparison sees only the fault of the tapped object.
        hx::MessageBox::clearShownBoxes();
        if (trigger == "letter") {
            layer_->runScript(checkScript("show_closeup(desk)"));
            // The location is busy while a close-up opens, so the tap on the letter has to wait
            // until that is over.
            advance(0.3f);
        }
        tapOn(trigger);
    }
    advance(GetParam().secondsAfter);
    // Compares the whole list, so a second box or none at all fails as well as a wrong text.
    EXPECT_EQ(boxes(), std::vector<std::string>{GetParam().box});
}

// The quoted script ends in a semicolon even where the description has none. The origin is the
// script that holds the faulty command: tapping the clock reports the script "wind", not the tap,
// and the vase quotes just the inside of its delay block. The letter is named like any other
// object, without its close-up.
INSTANTIATE_TEST_SUITE_P(
    Origins, ScriptFaultPlace,
    testing::Values(
        PlaceCase{"start_script", "enter", 0,
                  "Incorrect sprite name in command:set_hidden(ghost)\n"
                  "in \"study\", the script \"start\": if(check_variable(entered, 1)){ set_hidden(ghost) }; "
                  "set_variable(entered, 1);"},
        PlaceCase{"tap_script", "lamp", 0,
                  "Incorrect sprite name in command:appear(ghost)\n"
                  "in \"study\", the tap script of \"lamp\": appear(ghost);"},
        PlaceCase{"named_script_run_by_a_tap", "clock", 0,
                  "Incorrect sprite name in command:run_action(ghost, fadeIn)\n"
                  "in \"study\", the script \"wind\": run_action(ghost, fadeIn);"},
        PlaceCase{"delayed_block", "vase", 1.1f,
                  "Incorrect sprite name in command:set_shown(ghost)\n"
                  "in \"study\", a delay block of the tap script of \"vase\": set_shown(ghost);"},
        PlaceCase{"closeup_tap_script", "letter", 0,
                  "Incorrect sprite name in command:remove(ghost)\n"
                  "in \"study\", the tap script of \"letter\": remove(ghost);"}),
    hx::test::CaseName());

// The line may be given in part, as the prof text case does, because logHas also matches a piece
// of a log line.
struct WarningCase {
    const char* name;
    const char* script;
    const char* line;  // a line of the log
};

class ScriptFaultWarnings : public LayerInteractionTest, public testing::WithParamInterface<WarningCase> {};

// Faults that show no box are warnings in the log, each naming the location and the origin.
TEST_P(ScriptFaultWarnings, NameTheLocationAndTheOrigin) {
    // The start script is empty, so entering the location raises no fault of its own and the check
    // for boxes below starts from none.
    enter("<scene/><script name=\"start\"></script>", "study");
    // The origin is passed in by hand instead of coming from a tap. It serves only as a label in
    // the message, so it can name a lamp that this location does not contain.
    layer_->runScript(checkScript(GetParam().script), HXScriptOrigin::tapScriptOf("lamp"));
    EXPECT_TRUE(logHas(GetParam().line)) << GetParam().script;
    // Separates these faults from the ones above: the script goes on and the player sees nothing.
    EXPECT_TRUE(hx::MessageBox::shownBoxes().empty());
}

// In the unbalanced case the brace is never closed, so the semicolon after appear(x) no longer
// separates commands and the whole rest is reported as one. An unknown object inside a condition
// gives a warning and counts as false, whereas the same name in a command such as appear shows a
// box.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFaultWarnings,
    testing::Values(
        WarningCase{"not_a_command", "dance",
                    "Not a command, ignored: dance (in \"study\", the tap script of \"lamp\")"},
        WarningCase{"unknown_word", "dance(now)",
                    "Unknown command word \"dance\", ignored: dance(now) (in \"study\", the tap script of \"lamp\")"},
        WarningCase{"undefined_script", "run_script(nowhere)",
                    "No script \"nowhere\" in the location, nothing runs: run_script(nowhere) (in \"study\", the tap "
                    "script of \"lamp\")"},
        WarningCase{"missing_echo_key", "echo(no_such_key)",
                    "No string \"no_such_key\" in the En table, an empty text shows: echo(no_such_key) (in \"study\", "
                    "the tap script of \"lamp\")"},
        WarningCase{"missing_prof_text_key", "show_prof_text(no_such_key)",
                    "No string \"no_such_key\" in the En table"},
        WarningCase{"unbalanced_braces", "if(check_variable(a, 1)){ appear(x); sound(bell)",
                    "Unbalanced braces: from here on the script is one command: if(check_variable(a, 1)){ appear(x); "
                    "sound(bell); (in \"study\", the tap script of \"lamp\")"},
        WarningCase{"unknown_closeup", "show_closeup(attic)",
                    "No close-up \"attic\" in the location, not opened: show_closeup(attic) (in "
                    "\"study\", the tap script of \"lamp\")"},
        WarningCase{"condition_on_unknown_object", "if(is_shown(ghost, true)){}",
                    "Condition names no object of the location, taken as false: is_shown(ghost, true) (in \"study\", "
                    "the tap script of \"lamp\")"}),
    hx::test::CaseName());

}  // namespace
