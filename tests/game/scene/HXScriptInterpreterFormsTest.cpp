// How scripts are cut and run: the four command forms, conditions, if/else nesting, delay blocks,
// on_click_with, and text that is not well formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/game/scene/HXScriptInterpreterFixture.h"

namespace {

using Forms = ScriptInterpreterTest;

// Two writes go to the same variable, so the final value `two` proves left-to-right order, and
// `last` proves that a command ending the text needs no semicolon.
TEST_F(Forms, CommandsRunInOrderWithOrWithoutTheFinalSemicolon) {
    run("set_variable(order, one); set_variable(order, two);set_variable(last, yes)");
    EXPECT_TRUE(variableIs("order", "two"));
    EXPECT_TRUE(variableIs("last", "yes"));

    // Calls `runScript` directly instead of through `run`, so the text skips `checkScript`; the
    // interpreter has to cope with raw spacing too.
    layer_->runScript("set_variable(unnormalised, yes)");
    EXPECT_TRUE(variableIs("unnormalised", "yes"));
}

// The whole list of calls is compared, so `show_journal()` would show up as a second `showJournal`
// if the parentheses were accepted. Spaces around a bare word don't matter.
TEST_F(Forms, BareWordsRunOnlyWithoutParentheses) {
    run("show_journal;  hide_hud  ; show_journal(); hide_prof_text");
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"showJournal", "hideHUD", "hideProfText"}));
}

// Standard output belongs to the host: a stray word in a script must not end up among the
// desktop player's dumps.
TEST_F(Forms, AWordWithoutParenthesesThatIsNotBareIsLoggedNotPrinted) {
    // Emptied first, so that the search below can only match a line logged by this run.
    hx::Log::clearRecentLines();
    testing::internal::CaptureStdout();
    run("dance; set_variable(after, yes)");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::deque<std::string> lines = hx::Log::recentLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Not a command, ignored: dance (in \"test_location\", a script)"),
              lines.end());
    EXPECT_TRUE(variableIs("after", "yes"));
    EXPECT_TRUE(hud_->calls.empty());
}

// A condition used as a command must not act as a setter: `lamp` starts active, and
// `is_active(lamp, false)` has to leave it so. None of these words may open a message box or keep
// the last command from running.
TEST_F(Forms, UnknownWordsAndConditionsAsCommandsDoNothing) {
    run("dance(now); is_shown(ghost, true); is_active(lamp, false); check_variable(a, b); set_variable(after, yes)");
    EXPECT_TRUE(variableIs("after", "yes"));
    EXPECT_TRUE(object(*layer_, "lamp").active);
    EXPECT_TRUE(hx::MessageBox::shownBoxes().empty());
}

// Inner runs of blanks shrink to one space, so `two \t  words` is stored as `two words`. In the
// second command the argument list closes at the first `)`, which leaves `short` as the value and
// drops ` long)`.
TEST_F(Forms, ArgumentsAreTrimmedCollapsedAndEndAtTheFirstClosingParenthesis) {
    run("set_variable ( spaced ,  two \t  words  ); set_variable(cut, short) long)");
    EXPECT_TRUE(variableIs("spaced", "two words"));
    EXPECT_TRUE(variableIs("cut", "short"));
}

TEST_F(Forms, EveryCommandIsLogged) {
    run("set_variable(logged, yes)");
    EXPECT_TRUE(logHas("set_variable(logged, yes)"));
}

struct ConditionCase {
    const char* condition;
    bool expected;
};

class Conditions : public ScriptInterpreterTest, public testing::WithParamInterface<ConditionCase> {};

// `door_open` is the one variable given a value here; `never_set` is left alone so that the table
// can check what an unset variable compares equal to.
TEST_P(Conditions, Evaluate) {
    HXGameManager::sharedGameManager()->setVariable("door_open", "true");
    EXPECT_EQ(layer_->evaluate(GetParam().condition), GetParam().expected) << GetParam().condition;
}

// An unset variable matches both `false` and `0`. `TRUE` in capitals doesn't count as true, which
// is why `is_shown(door, TRUE)` holds for the hidden door. A missing object fails with either
// value, so `is_shown(ghost, false)` isn't a way to ask whether it is absent. A command, a bare
// word or empty text in place of a condition gives false.
INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    testing::Values(
        ConditionCase{"is_shown(lamp, true)", true}, ConditionCase{"is_shown(lamp, false)", false},
        ConditionCase{"is_shown(door, false)", true}, ConditionCase{"is_shown(door, TRUE)", true},
        ConditionCase{"is_active(lamp, true)", true}, ConditionCase{"is_active(door, true)", false},
        ConditionCase{"is_active( door , false )", true}, ConditionCase{"is_shown(note, true)", true},
        ConditionCase{"is_shown(ghost, true)", false}, ConditionCase{"is_shown(ghost, false)", false},
        ConditionCase{"is_active(ghost, false)", false}, ConditionCase{"check_variable(door_open, true)", true},
        ConditionCase{"check_variable(door_open, false)", false},
        ConditionCase{"check_variable(never_set, false)", true}, ConditionCase{"check_variable(never_set, 0)", true},
        ConditionCase{"check_variable(never_set, true)", false}, ConditionCase{"set_variable(door_open, true)", false},
        ConditionCase{"is_shown", false}, ConditionCase{"", false}));

// `door_open` is never set, so it reads as `false`: the first condition fails and the second
// holds. The same default is why comparing `a` and `b` with `false` means that they were not
// written.
TEST_F(Forms, IfRunsItsWholeBlockOnlyWhenTheConditionHolds) {
    run("if(check_variable(door_open, true)){set_variable(a, 1);set_variable(b, 2)}; set_variable(after, yes)");
    EXPECT_TRUE(variableIs("a", "false"));
    EXPECT_TRUE(variableIs("b", "false"));
    EXPECT_TRUE(variableIs("after", "yes"));

    run("if(check_variable(door_open, false)){set_variable(a, 1);set_variable(b, 2)}");
    EXPECT_TRUE(variableIs("a", "1"));
    EXPECT_TRUE(variableIs("b", "2"));
}

struct BranchCase {
    bool outer;
    bool inner;
    const char* expected;
};

// Runs the same script for the four combinations of the two conditions, so that an `else` bound to
// the wrong `if` gives a wrong leaf in at least one of them.
class IfElseNesting : public ScriptInterpreterTest, public testing::WithParamInterface<BranchCase> {};

TEST_P(IfElseNesting, RunsExactlyOneLeaf) {
    HXGameManager::sharedGameManager()->setVariable("outer", GetParam().outer ? "true" : "false");
    HXGameManager::sharedGameManager()->setVariable("inner", GetParam().inner ? "true" : "false");
    // The commands after each inner if/else check that the enclosing branch carries on once the
    // inner one is done. With outer false and inner true, `leaf` becomes C and `outer_else`
    // becomes yes, while `outer_then` stays unset.
    run("if(check_variable(outer, true)) { if(check_variable(inner, true)){set_variable(leaf, A)} else "
        "{set_variable(leaf, B)}; set_variable(outer_then, yes) } else { if(check_variable(inner, true))"
        "{set_variable(leaf, C);set_variable(count, 1)}else{set_variable(leaf, D)}; set_variable(outer_else, yes) }");
    EXPECT_TRUE(variableIs("leaf", GetParam().expected));
    EXPECT_TRUE(variableIs("outer_then", GetParam().outer ? "yes" : "false"));
    EXPECT_TRUE(variableIs("outer_else", GetParam().outer ? "false" : "yes"));
}

INSTANTIATE_TEST_SUITE_P(Table, IfElseNesting,
                         testing::Values(BranchCase{true, true, "A"}, BranchCase{true, false, "B"},
                                         BranchCase{false, true, "C"}, BranchCase{false, false, "D"}));

// Looking for the letters "else" anywhere in the text would split the command inside `elsewhere`.
// Both outcomes are run, so the real `else` must still be found after the block.
TEST_F(Forms, AConditionNameContainingElseIsNotTheElseKeyword) {
    HXGameManager::sharedGameManager()->setVariable("elsewhere", "true");
    run("if(check_variable(elsewhere, true)){set_variable(branch, then)}else{set_variable(branch, other)}");
    EXPECT_TRUE(variableIs("branch", "then"));
    run("if(check_variable(elsewhere, false)){set_variable(branch, then)}else{set_variable(branch, other)}");
    EXPECT_TRUE(variableIs("branch", "other"));
}

TEST_F(Forms, BlocksWithoutBracesRunNothing) {
    // `x` is unset, so the condition holds and the `if` would run a block if it had one.
    run("if(check_variable(x, false)); on_click_with(key); delay(0); set_variable(after, yes)");
    // With the key now held the selection matches, so the missing block is the sole reason for
    // nothing to happen. The frames that follow give a wrongly scheduled delay time to show
    // itself.
    hud_->selectedItem = "key";
    run("on_click_with(key)");
    advance(0.2f);
    EXPECT_TRUE(variableIs("after", "yes"));
    EXPECT_EQ(layer_->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(logHas("nested more than"));
}

// An unclosed block reaches to the end of the text and still runs, so `a` and `b` are set. Closing
// braces at the start turn everything after them into one unknown command, so neither `c` nor `d`
// is set. The delayed text is cut by the same rule when it fires: `late` comes before the stray
// brace and still runs.
TEST_F(Forms, UnbalancedBracesMakeTheRestOneCommandAndStop) {
    run("set_variable(first, 1); if(check_variable(x, false)){set_variable(a, 1); set_variable(b, 2)");
    EXPECT_TRUE(variableIs("first", "1"));
    EXPECT_TRUE(variableIs("a", "1"));
    EXPECT_TRUE(variableIs("b", "2"));

    run("}}set_variable(c, 3); set_variable(d, 4)");
    EXPECT_TRUE(variableIs("c", "false"));
    EXPECT_TRUE(variableIs("d", "false"));

    run("delay(0.5){set_variable(late, 1); { set_variable(never, 1)");
    advance(0.6f);
    EXPECT_TRUE(variableIs("late", "1"));
}

// The outer text takes the first nesting level, which leaves `kMaxNesting - 1` for `self`; a limit
// of 10 would give 9 runs. `self` counts before it calls itself, so each level that is entered
// adds one. Reaching the limit ends the innermost call, and the outer script goes on to `after`.
TEST_F(Forms, AScriptThatRunsItselfStopsAtTheNestingLimit) {
    run("run_script(self); set_variable(after, yes)");
    EXPECT_TRUE(variableIs("runs", std::to_string(HXScriptInterpreter::kMaxNesting - 1)));
    EXPECT_TRUE(variableIs("after", "yes"));
    EXPECT_TRUE(logHas("nested more than"));
}

// Every condition holds because `x` is unset, so depth alone can keep `deepest` from being set.
// The closing braces match the opening ones, which keeps `after` outside the nest as a command of
// its own.
TEST_F(Forms, DeeplyNestedBlocksStopSafely) {
    std::string script;
    for (int i = 0; i < 3 * HXScriptInterpreter::kMaxNesting; ++i) {
        script += "if(check_variable(x, false)){";
    }
    script += "set_variable(deepest, yes)";
    run(script + std::string(3 * HXScriptInterpreter::kMaxNesting, '}') + ";set_variable(after, yes)");
    EXPECT_TRUE(variableIs("deepest", "false"));
    EXPECT_TRUE(variableIs("after", "yes"));
}

// The two checks lie on either side of the 2.5 s mark, at about 2.4 s and 2.6 s. `now` is read
// before any frame has run, which shows that the delay doesn't hold up the commands after it.
TEST_F(Forms, DelayRunsItsBlockLaterAndTheScriptGoesOnAtOnce) {
    run("delay(2.5){sound(bell); set_variable(rung, yes)}; set_variable(now, yes)");
    EXPECT_TRUE(variableIs("now", "yes"));
    advance(2.4f);
    EXPECT_TRUE(variableIs("rung", "false"));
    EXPECT_TRUE(hx::AudioEngine::shared().snapshot().played.empty());
    advance(0.2f);
    EXPECT_TRUE(variableIs("rung", "yes"));
    ASSERT_EQ(hx::AudioEngine::shared().snapshot().played.size(), 1u);
    EXPECT_NE(hx::AudioEngine::shared().snapshot().played.back().find("SFX/Sounds/bell.wav"), std::string::npos);
}

TEST_F(Forms, ADelayedBlockIsEvaluatedWhenItFires) {
    run("delay(1){if(check_variable(ready, true)){set_variable(fired, yes)}; delay(1){set_variable(second, yes)}}");
    // Set after the script has run but before the delay ends, so `fired` depends on the condition
    // being read at firing time. The inner delay starts counting from there as well, which puts
    // `second` at about 2 s rather than 1 s.
    HXGameManager::sharedGameManager()->setVariable("ready", "true");
    advance(1.1f);
    EXPECT_TRUE(variableIs("fired", "yes"));
    EXPECT_TRUE(variableIs("second", "false"));
    advance(1.0f);
    EXPECT_TRUE(variableIs("second", "yes"));
}

// A full second passes while paused, twice the delay, and nothing fires. After `resume` the
// remaining time still has to run.
TEST_F(Forms, DelayedBlocksWaitWhileTheLocationIsPaused) {
    run("delay(0.5){set_variable(fired, yes)}");
    layer_->pause();
    advance(1.0f);
    EXPECT_TRUE(variableIs("fired", "false"));
    layer_->resume();
    advance(0.6f);
    EXPECT_TRUE(variableIs("fired", "yes"));
}

TEST_F(Forms, DelayedBlocksDieWithTheLocation) {
    run("delay(0.5){set_variable(fired, yes)}");
    // Both pointers are cleared before the layers are destroyed, because `TearDown` writes to
    // `layer_->hud` whenever `layer_` isn't null.
    layer_->hud = nullptr;
    layer_ = nullptr;
    destroyLayers();
    advance(1.0f);
    EXPECT_TRUE(variableIs("fired", "false"));
}

// Text, a negative number and `nan` all count as no wait, so a single frame is enough for the
// three blocks.
TEST_F(Forms, UnreadableDelaysFireAtOnce) {
    run("delay(soon){set_variable(a, yes)}; delay(-3){set_variable(b, yes)}; delay(nan){set_variable(c, yes)}");
    advance(kFrame);
    EXPECT_TRUE(variableIs("a", "yes"));
    EXPECT_TRUE(variableIs("b", "yes"));
    EXPECT_TRUE(variableIs("c", "yes"));
}

// `selectedSprite` uses the word `none` for no selection, while an empty `selectedItem` means that
// nothing is held.
struct SelectionCase {
    const char* selectedSprite;
    const char* selectedItem;
    const char* script;
    bool runs;
};

class OnClickWith : public ScriptInterpreterTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(OnClickWith, RunsItsBlockForTheSelection) {
    layer_->selectedSprite = GetParam().selectedSprite;
    hud_->selectedItem = GetParam().selectedItem;
    run(GetParam().script);
    EXPECT_TRUE(variableIs("used", GetParam().runs ? "yes" : "false")) << GetParam().script;
}

// The last row chains two handlers: the one for `rope` is skipped without ending the script, then
// the one for `key` runs its block, including the nested `if`.
INSTANTIATE_TEST_SUITE_P(
    Table, OnClickWith,
    testing::Values(SelectionCase{"none", "key", "on_click_with(key){set_variable(used, yes)}", true},
                    SelectionCase{"none", "key", "on_click_with( key ){set_variable(used, yes)}", true},
                    SelectionCase{"none", "rope", "on_click_with(key){set_variable(used, yes)}", false},
                    SelectionCase{"none", "", "on_click_with(key){set_variable(used, yes)}", false},
                    SelectionCase{"none", "old key", "on_click_with(old   key){set_variable(used, yes)}", true},
                    // A selected scene sprite decides, whatever the inventory holds.
                    SelectionCase{"lamp", "key", "on_click_with(lamp){set_variable(used, yes)}", true},
                    SelectionCase{"lamp", "key", "on_click_with(key){set_variable(used, yes)}", false},
                    SelectionCase{"none", "key",
                                  "on_click_with(rope){set_variable(used, no)}; on_click_with(key){if("
                                  "is_active(lamp, true)){set_variable(used, yes)}}",
                                  true}));

// The two scripts write different values, `item` and `sprite`, so the result tells which of them
// ran.
TEST_F(Forms, OnClickWithWithoutAHudLooksOnlyAtTheSelectedSprite) {
    layer_->hud = nullptr;
    run("on_click_with(key){set_variable(used, item)}");
    EXPECT_TRUE(variableIs("used", "false"));
    layer_->selectedSprite = "key";
    run("on_click_with(key){set_variable(used, sprite)}");
    EXPECT_TRUE(variableIs("used", "sprite"));
}

}  // namespace
