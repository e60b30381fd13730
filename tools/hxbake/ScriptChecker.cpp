/*
 * Cuts scripts into commands with the game's own syntax helpers and reports those that would do
 * nothing or that name something unknown. For one location, check runs checkScript on every
 * script; checkCommand picks a check by the form of the command's word, and the blocks of if and
 * block commands go back into checkScript. The checks read location_ and script_, which are set
 * only while check runs. Variables, hints and scene changes gather over all calls, so finish
 * belongs after the last check.
 */
#include "tools/hxbake/ScriptChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/actions/HXAnimationCatalog.h"
#include "game/scene/HXScriptSyntax.h"
#include "game/scene/HXScriptVocabulary.h"
#include "game/scene/ScriptText.h"
#include "game/state/HXLocationName.h"
#include "tools/hxbake/BakeReport.h"
#include "tools/hxbake/NameSuggestion.h"
#include "tools/hxbake/SceneChecker.h"

namespace hx::bake {
namespace {

using Form = HXScriptVocabulary::Form;
using Span = HXScriptSyntax::Span;

constexpr std::size_t kExcerptLength = 60;
constexpr const char* kHogHintItem = "hint_hog";

std::string quoted(const std::string& text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

// A command as a message shows it: long ones cut short.
std::string excerpt(const std::string& text) {
    if (text.size() <= kExcerptLength) {
        return text;
    }
    // The dots count towards the limit: a command of 80 characters shows its first 57 and "...",
    // 60 in all.
    std::string cut = text.substr(0, kExcerptLength - 3);
    cut += "...";
    return cut;
}

// A decimal number, as a whole (strtof reads it; nothing may follow).
bool isNumber(const std::string& text) {
    // Needed because strtof converts nothing in an empty text and leaves end at the start, which
    // is also the end of the text, so the test below would accept it as a number.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // "1.5s" fails because end stops at the "s". "inf" and "nan" are read as a whole and "1e99"
    // overflows to infinity, so the finite test turns these away.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// The else keyword of an if that a ";" cut off: "else" alone or before its block.
bool startsWithElse(const std::string& text) {
    // The fifth character decides: "else{" and "else {" match while "elsewhere" does not. text[4]
    // is read only when the text begins with "else" and is longer than four characters.
    return text.rfind("else", 0) == 0 && (text.size() == 4 || text[4] == ' ' || text[4] == '{');
}

bool isWholeNumber(const std::string& text) {
    // Digits only, so "-1" and "2.5" fail. The text is never converted, so a long run of digits
    // cannot overflow.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Limits suggestions to words that would work in the same place, so that a condition is not
// offered where a command is wanted.
std::vector<std::string> wordsOfForm(std::initializer_list<Form> forms) {
    std::vector<std::string> words;
    for (const HXScriptVocabulary::Word& word : HXScriptVocabulary::words()) {
        if (std::find(forms.begin(), forms.end(), word.form) != forms.end()) {
            words.emplace_back(word.word);
        }
    }
    return words;
}

std::vector<std::string> animationNames() {
    std::vector<std::string> names;
    names.reserve(HXAnimationCatalog::entries().size());
    for (const HXAnimationCatalog::Entry& entry : HXAnimationCatalog::entries()) {
        names.push_back(entry.name);
    }
    return names;
}

const HXAnimationCatalog::Entry* animationNamed(const std::string& name) {
    for (const HXAnimationCatalog::Entry& entry : HXAnimationCatalog::entries()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::string orDefault(const std::string& value, const std::string& fallback) {
    return value.empty() ? fallback : value;
}

}  // namespace

// Nothing is reported here; each check call adds to the collected names and finish compares them.
ScriptChecker::ScriptChecker(const SceneContext& context, BakeReport& report) : context_(context), report_(report) {}

// Arguments count from 1, and command.arguments must be filled in before, which checkCommand does
// just ahead of the call checks.
std::string ScriptChecker::Command::argument(int n) const {
    return getArgument(arguments, n);
}

void ScriptChecker::check(const LocationIndex& location) {
    location_ = &location;
    // Creates the entry even when no script of the location changes the scene, so a location
    // without exits is still listed, with no targets.
    sceneChanges_[location.name];
    for (const LocationIndex::Script& script : location.scripts) {
        script_ = &script;
        // The script's starting line travels with its text, so reports give lines of the
        // description and not of the script.
        checkScript(LinedText(script.text, script.line));
    }
    // The checks that read these pointers must not run outside check. finish does without them,
    // because each Use already holds its place and its command as text.
    script_ = nullptr;
    location_ = nullptr;
}

void ScriptChecker::finish() {
    // Reads are compared only here because the script that sets a variable may belong to a
    // location checked later. Each read without a write gets its own warning, even when several
    // name the same variable.
    for (const Use& read : variableReads_) {
        if (!variablesSet_.contains(read.name)) {
            report_.warning(read.where, read.command + ": no script sets the variable " + quoted(read.name) +
                                            ", so it is always unset (\"0\" and \"false\")");
        }
    }
    for (const auto& [hint, use] : hintsRemoved_) {
        if (!hintsAdded_.contains(hint)) {
            report_.warning(use.where, use.command + ": no add_hint records this hint, so nothing is removed");
        }
    }
}

// --- structure: the interpreter's cuts ---

void ScriptChecker::checkScript(const LinedText& script) {
    // Takes one command at a time off the front. For "a;b" the first command ends at 1, part(0, 1)
    // is "a", and the rest starts at 2, past the separator. Blocks come through here again, so
    // nested commands follow the same rules.
    LinedText rest = script;
    while (rest.size() > 0) {
        const std::size_t end = HXScriptSyntax::commandEnd(rest.text());
        const LinedText command = rest.part(0, end);
        // Once the braces do not balance, the cuts after this point mean nothing, so the script is
        // given up after one error and does not produce a string of misleading ones.
        if (!checkBraces(command)) {
            return;
        }
        checkCommand(command);
        if (end >= rest.size()) {
            return;
        }
        rest = rest.part(end + 1, rest.size());
    }
}

bool ScriptChecker::checkBraces(const LinedText& command) {
    // Positions of the braces still open, innermost last. A stack and not a counter, so that the
    // report can point at the line of the brace.
    std::vector<std::size_t> open;
    const std::string& text = command.text();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            open.push_back(i);
        } else if (text[i] == '}' && open.empty()) {
            report_.error(
                location_->at(command.lineAt(i)),
                excerpt(reduce(text)) + ": this \"}\" closes no \"{\", so from here on the script is one command");
            return false;
        } else if (text[i] == '}') {
            open.pop_back();
        }
    }
    if (!open.empty()) {
        // The outermost open brace is named. In "if(a){b{c}" the "}" closes the inner brace at 7,
        // so the one at 5 is left and reported.
        report_.error(location_->at(command.lineAt(open.front())),
                      excerpt(reduce(text)) + ": this \"{\" is never closed, so the rest of the script is one command");
        return false;
    }
    return true;
}

void ScriptChecker::checkCommand(const LinedText& source) {
    // Two views of one command: the reduced text serves for looking up words and for messages,
    // while the source keeps the original characters, because the spans of HXScriptSyntax are
    // offsets into it.
    Command command{source, reduce(source.text()), "", source.firstLine()};
    // Empty commands, such as the one between two separators in a row, are passed over without a
    // report.
    if (command.text.empty()) {
        return;
    }
    const HXScriptVocabulary::Word* bare = HXScriptVocabulary::find(command.text);
    // A bare word counts only when it is the whole command. With parentheses after it, it reaches
    // the Form::Bare case below and is an error.
    if (bare != nullptr && bare->form == Form::Bare) {
        if (bare->type == HXLayer::ScriptCommandType::StartMinigame && location_->sceneType != "minigame") {
            warning(command, "does nothing in a location whose type is not \"minigame\"");
        }
        return;
    }
    // Must come before the search for parentheses. For "if(x){...}; else {echo(k)}" the second
    // command begins with else and contains a "(", so it would otherwise be reported as an unknown
    // command word.
    if (startsWithElse(command.text)) {
        error(command, "an else without its if: the \";\" before it ends the if");
        return;
    }
    if (command.text.find('(') == std::string::npos) {
        checkWordWithoutParentheses(command);
        return;
    }
    const std::string name = getStringBeforeFirstBrace(command.text);
    const HXScriptVocabulary::Word* word = HXScriptVocabulary::find(name);
    if (word == nullptr) {
        // Conditions are left out of the suggestions, since a condition standing alone is an error
        // as well.
        error(command, "unknown command word " + quoted(name) + ", ignored" +
                           suggestionFor(name, wordsOfForm({Form::Bare, Form::Call, Form::Block, Form::If})));
        return;
    }
    // Only Form::Call goes on past the switch; the other forms end here or in a check of their
    // own.
    switch (word->form) {
        case Form::Bare:
            error(command, quoted(name) + " takes nothing: written with parentheses it does nothing");
            return;
        case Form::Condition:
            error(command, "a condition alone does nothing: write it inside if(...){...}");
            return;
        case Form::If:
            checkIf(command);
            return;
        case Form::Block:
            checkBlockCommand(command);
            return;
        case Form::Call:
            break;
    }
    const std::string& raw = source.text();
    const Span arguments = HXScriptSyntax::arguments(raw);
    // The end of the span is the position of the ")". When it is not inside the text the
    // parenthesis was never closed, and there are no arguments to check.
    if (arguments.end >= raw.size()) {
        error(command, "the \"(\" is never closed");
        return;
    }
    // Catches two commands run together: in "echo(a) sound(b)" the arguments end at the first ")",
    // and "sound(b)" is reported as ignored.
    expectNothingBetween(command, arguments.end + 1, raw.size(), "after the \")\" (a missing \";\"?)");
    command.arguments = reduce(arguments.of(raw));
    (this->*callChecks().at(name))(command);
}

// Tells a known word that lacks its parentheses from an unknown one. Only bare words are
// suggested, because they are the ones that work without parentheses.
void ScriptChecker::checkWordWithoutParentheses(const Command& command) {
    if (HXScriptVocabulary::find(command.text) != nullptr) {
        error(command, quoted(command.text) + " needs its arguments in parentheses: alone it is ignored");
    } else {
        error(command, "unknown command " + quoted(command.text) + ", ignored" +
                           suggestionFor(command.text, wordsOfForm({Form::Bare})));
    }
}

// Checks an if from left to right: the parentheses, the condition, the block, and then the else
// with its block if there is one. Text between these pieces is reported as ignored, and each block
// is checked as a script of its own.
void ScriptChecker::checkIf(const Command& command) {
    const std::string& raw = command.source.text();
    const std::size_t blockAt = raw.find('{');
    if (blockAt == std::string::npos) {
        error(command, "an if without a block does nothing");
        return;
    }
    const Span head = HXScriptSyntax::head(raw, blockAt);
    checkParentheses(command, raw.find('('), blockAt);
    if (head.found && head.end < blockAt) {
        expectNothingBetween(command, head.end + 1, blockAt, "between the condition and its block");
    }
    checkCondition(command, reduce(head.of(raw)));
    const std::size_t elseAt = HXScriptSyntax::elseKeyword(raw);
    // Without an else the whole remainder after the block must be empty; with one, the stretch up
    // to the keyword is tested separately below.
    if (elseAt == std::string::npos) {
        const Span block = HXScriptSyntax::block(raw);
        expectNothingBetween(command, block.end + 1, raw.size(), "after the if's block");
        // The block is cut from the source and not from the reduced text, since the span's offsets
        // fit only the source.
        checkScript(command.source.part(block.begin, block.end));
        return;
    }
    const Span thenPart = HXScriptSyntax::thenBlock(raw, elseAt);
    expectNothingBetween(command, thenPart.end + 1, elseAt, "between the if's block and else");
    // Checked before the else part is looked at, so a broken else does not hide mistakes in the
    // first block.
    checkScript(command.source.part(thenPart.begin, thenPart.end));
    const Span elsePart = HXScriptSyntax::elseBlock(raw, elseAt);
    if (!elsePart.found) {
        error(command, "an else without a block does nothing");
        return;
    }
    // Block spans leave out their braces: begin - 1 is the "{" and end is the "}". In "else x {a}"
    // the block begins at 8, so the range from 4 to 7 is tested and "x" is reported.
    expectNothingBetween(command, elseAt + HXScriptSyntax::kElseLength, elsePart.begin - 1,
                         "between else and its block");
    expectNothingBetween(command, elsePart.end + 1, raw.size(), "after the else block");
    checkScript(command.source.part(elsePart.begin, elsePart.end));
}

// A variable test is only noted for finish, as another script may set the variable. The other
// conditions ask about an object of this location, which can be checked at once together with the
// "true" or "false" they compare with.
void ScriptChecker::checkCondition(const Command& command, const std::string& condition) {
    if (condition.empty()) {
        error(command, "an if without a condition never runs its block");
        return;
    }
    const std::string name = getStringBeforeFirstBrace(condition);
    const HXScriptVocabulary::Word* word = HXScriptVocabulary::find(name);
    if (word == nullptr || word->form != Form::Condition) {
        error(command, quoted(name) + " is no condition, so it is always false" +
                           suggestionFor(name, wordsOfForm({Form::Condition})));
        return;
    }
    const std::string arguments = getStringInBraces(condition);
    const std::string first = getArgument(arguments, 1);
    const std::string second = getArgument(arguments, 2);
    if (word->type == HXLayer::ScriptCommandType::CheckVariable) {
        if (first.empty()) {
            error(command, "check_variable names no variable");
            return;
        }
        variableReads_.push_back({first, location_->at(command.line), excerpt(command.text)});
        return;
    }
    expectObject(command, first, *location_);
    if (second != "true" && second != "false") {
        warning(command, name + " asks for " + quoted(second) + ": anything but \"true\" counts as \"false\"");
    }
}

// Handles commands that carry a block. For delay the argument is a time; for the others it names
// what the block waits for, either an inventory item or a selectable sprite.
void ScriptChecker::checkBlockCommand(const Command& command) {
    const std::string& raw = command.source.text();
    const std::string name = getStringBeforeFirstBrace(command.text);
    const std::size_t blockAt = raw.find('{');
    if (blockAt == std::string::npos) {
        error(command, name + " without a block does nothing");
        return;
    }
    const Span head = HXScriptSyntax::head(raw, blockAt);
    checkParentheses(command, raw.find('('), blockAt);
    if (head.found && head.end < blockAt) {
        expectNothingBetween(command, head.end + 1, blockAt, "before the block");
    }
    const Span block = HXScriptSyntax::block(raw);
    expectNothingBetween(command, block.end + 1, raw.size(), "after the block");
    const std::string argument = reduce(head.of(raw));
    if (name == "delay") {
        expectNumber(command, argument, "a number of seconds");
    } else {
        const LocationIndex::Object* sprite = location_->object(argument);
        // An item is enough by itself, so the sprite, which may be null, matters only when no item
        // has this name.
        if (!context_.isItem(argument) && (sprite == nullptr || !sprite->selectable)) {
            warning(command, "no inventory item and no selectable sprite is called " + quoted(argument) +
                                 ", so the block never runs");
        }
    }
    // Checked even after a complaint about the argument, so mistakes inside the block show in the
    // same run.
    checkScript(command.source.part(block.begin, block.end));
}

void ScriptChecker::expectNothingBetween(const Command& command, std::size_t begin, std::size_t end,
                                         const std::string& what) {
    const std::string& raw = command.source.text();
    // Callers pass ranges that can be empty, reversed or past the end, for example when a block
    // closes at the last character. These are fine, and leaving here also keeps substr from
    // throwing.
    if (begin >= end || begin >= raw.size()) {
        return;
    }
    const std::string stray = reduce(raw.substr(begin, end - begin));
    if (!stray.empty()) {
        error(command, quoted(excerpt(stray)) + " " + what + " is ignored");
    }
}

// Counts from begin up to but not including end. When begin is not before end, as when no "(" was
// found, nothing is counted and nothing is reported.
void ScriptChecker::checkParentheses(const Command& command, std::size_t begin, std::size_t end) {
    const std::string& raw = command.source.text();
    int depth = 0;
    for (std::size_t i = begin; i < end && i < raw.size(); ++i) {
        depth += raw[i] == '(' ? 1 : (raw[i] == ')' ? -1 : 0);
        if (depth < 0) {
            // Stopping at the first surplus ")" keeps a later "(" from hiding it: "(a))(" would
            // add up to 0, but the loop leaves at -1 and the command is reported.
            break;
        }
    }
    if (depth != 0) {
        error(command, "its parentheses do not balance");
    }
}

// --- call commands ---

const std::map<std::string, ScriptChecker::Check>& ScriptChecker::callChecks() {
    static const std::map<std::string, Check> checks = {
        {"show_closeup", &ScriptChecker::checkCloseupArgument},
        {"goto_scene", &ScriptChecker::checkSceneChange},
        {"add_page", &ScriptChecker::checkPage},
        {"add_item", &ScriptChecker::checkAddItem},
        {"remove_item", &ScriptChecker::checkItemArgument},
        {"show_prof_text", &ScriptChecker::checkKeyArgument},
        {"echo", &ScriptChecker::checkKeyArgument},
        {"set_variable", &ScriptChecker::checkVariableWrite},
        {"increase_variable", &ScriptChecker::checkVariableWrite},
        {"decrease_variable", &ScriptChecker::checkVariableWrite},
        {"set_busy", &ScriptChecker::checkBusy},
        {"run_script", &ScriptChecker::checkRunScript},
        {"run_action", &ScriptChecker::checkRunAction},
        {"stop_all_actions", &ScriptChecker::checkObjectArgument},
        {"remove", &ScriptChecker::checkObjectArgument},
        {"appear", &ScriptChecker::checkObjectArgument},
        {"set_shown", &ScriptChecker::checkObjectArgument},
        {"set_hidden", &ScriptChecker::checkObjectArgument},
        {"set_active", &ScriptChecker::checkObjectArgument},
        {"set_inactive", &ScriptChecker::checkObjectArgument},
        {"set_anchor", &ScriptChecker::checkAnchor},
        {"add_hint", &ScriptChecker::checkAddHint},
        {"remove_hint", &ScriptChecker::checkRemoveHint},
        {"sound", &ScriptChecker::checkSound},
        {"play_video", &ScriptChecker::checkNothing},
        {"hide_particle_system", &ScriptChecker::checkParticleArgument},
        {"stop_particle_system", &ScriptChecker::checkParticleArgument},
        {"show_particle_system", &ScriptChecker::checkParticleArgument},
        {"set_zoom", &ScriptChecker::checkNothing},
    };
    return checks;
}

void ScriptChecker::checkCloseupArgument(const Command& command) {
    const std::string name = command.argument(1);
    if (location_->closeup(name) == nullptr) {
        error(command, "no close-up " + quoted(name) + " in the location, nothing opens" +
                           suggestionFor(name, LocationIndex::namesOf(location_->closeups)));
    }
}

void ScriptChecker::checkSceneChange(const Command& command) {
    const std::string target = command.argument(1);
    // A malformed name ends the check here and is not recorded as a scene change.
    if (const std::string problem = HXLocationName::problemWith(target); !problem.empty()) {
        error(command, quoted(target) + " is no location name: " + problem);
        return;
    }
    // Recorded before the scene list is consulted, so sceneChanges_ also holds targets that are
    // not in the list.
    sceneChanges_[location_->name].push_back(target);
    if (!context_.isLocation(target)) {
        // A door hidden at the start may wait for a location still to come.
        const std::string message =
            "no location " + quoted(target) + " in the scene list" + suggestionFor(target, context_.locations);
        // The softer warning needs an object that owns the script and is hidden at the start. A
        // script whose owner is no object of the location gets the error.
        const LocationIndex::Object* owner = location_->object(script_->owner);
        if (owner != nullptr && owner->hiddenAtStart) {
            warning(command, message + " (" + quoted(owner->name) + " stays hidden until a script shows it)");
        } else {
            error(command, message);
        }
    }
}

// For page "3" the picture is "Textures/hd/diary/diary_p3.png" and the text key "diary_p3_label".
// The argument is used as written, so "03" asks for other names than "3". Both lookups only warn,
// and one missing does not stop the other.
void ScriptChecker::checkPage(const Command& command) {
    const std::string page = command.argument(1);
    if (!isWholeNumber(page)) {
        error(command, "the journal page " + quoted(page) + " is no whole number");
        return;
    }
    const std::string picture = "Textures/hd/diary/diary_p" + page + ".png";
    if (!context_.outputs.contains(picture)) {
        warning(command, "the bake makes no picture " + picture + " for that page");
    }
    const std::string key = "diary_p" + page + "_label";
    if (context_.checkStringKeys && !context_.stringKeys.contains(key)) {
        warning(command, "no string key " + quoted(key) + " gives that page its text");
    }
}

void ScriptChecker::checkAddItem(const Command& command) {
    expectItem(command, command.argument(1));
    // The second argument is optional; when given, it must name an object of this location.
    if (const std::string from = command.argument(2); !from.empty()) {
        expectObject(command, from, *location_);
    }
}

void ScriptChecker::checkItemArgument(const Command& command) {
    expectItem(command, command.argument(1));
}

void ScriptChecker::checkKeyArgument(const Command& command) {
    expectKey(command, command.argument(1));
}

void ScriptChecker::checkVariableWrite(const Command& command) {
    const std::string name = command.argument(1);
    if (name.empty()) {
        error(command, "names no variable");
        return;
    }
    // Increasing and decreasing count as setting too, so finish does not warn about a variable
    // that is only ever counted.
    variablesSet_.insert(name);
}

void ScriptChecker::checkBusy(const Command& command) {
    const std::string first = command.argument(1);
    // There are two forms: set_busy(2) has just a time, while set_busy(door, 2) names an object
    // first. A first argument that reads as a number selects the short form.
    if (isFloat(first)) {
        expectNumber(command, first, "a number of seconds");
        return;
    }
    if (!expectObject(command, first, *location_)) {
        return;
    }
    // The object is known to exist here, because expectObject returned true for the same name;
    // without that return the pointer could be null.
    if (location_->object(first)->label) {
        warning(command, quoted(first) + " is a label, which is never tapped: set_busy is ignored");
    }
    expectNumber(command, command.argument(2), "a number of seconds");
}

void ScriptChecker::checkRunScript(const Command& command) {
    const std::string name = command.argument(1);
    if (!location_->hasScript(name)) {
        error(command, "no script " + quoted(name) + " in the location, nothing runs" +
                           suggestionFor(name, LocationIndex::namesOf(location_->namedScripts)));
    }
}

void ScriptChecker::checkRunAction(const Command& command) {
    // The result is not used, so an unknown object and an unknown animation are both reported in
    // one run.
    expectObject(command, command.argument(1), *location_);
    const std::string name = command.argument(2);
    const HXAnimationCatalog::Entry* animation = animationNamed(name);
    if (animation == nullptr) {
        error(command, "no named animation " + quoted(name) + " (the sprite would only fade in)" +
                           suggestionFor(name, animationNames()));
    } else if (!animation->build) {
        error(command, "the animation " + quoted(name) + " is listed without an animation: an \"Action error\" box");
    }
}

void ScriptChecker::checkObjectArgument(const Command& command) {
    expectObject(command, command.argument(1), *location_);
}

void ScriptChecker::checkAnchor(const Command& command) {
    expectObject(command, command.argument(1), *location_);
    expectNumber(command, command.argument(2), "an anchor from 0 to 1");
    expectNumber(command, command.argument(3), "an anchor from 0 to 1");
}

void ScriptChecker::checkAddHint(const Command& command) {
    if (const std::optional<Hint> hint = checkHint(command)) {
        // Kept in a container that finish searches, and without a place, because an added hint
        // that is never removed is not reported.
        hintsAdded_.insert(*hint);
    }
}

void ScriptChecker::checkRemoveHint(const Command& command) {
    if (const std::optional<Hint> hint = checkHint(command)) {
        // The place and the command text are stored now, since finish runs when no location is
        // set. The name stays empty because finish takes the hint itself from the pair.
        hintsRemoved_.emplace_back(*hint, Use{"", location_->at(command.line), excerpt(command.text)});
    }
}

void ScriptChecker::checkSound(const Command& command) {
    // For "door" the file looked for is "SFX/Sounds/door.wav", so the argument is given without
    // folder or extension.
    const std::string file = "SFX/Sounds/" + command.argument(1) + ".wav";
    if (!context_.outputs.contains(file)) {
        warning(command, "the bake makes no sound " + file);
    }
}

void ScriptChecker::checkParticleArgument(const Command& command) {
    const std::string name = command.argument(1);
    if (!location_->hasParticleSystem(name)) {
        error(command, "no particle system " + quoted(name) + " in the location" +
                           suggestionFor(name, LocationIndex::namesOf(location_->particleSystems)));
    }
}

// For words whose arguments are not checked. They still need their entry in callChecks, and their
// parentheses and stray text have been tested by then.
void ScriptChecker::checkNothing(const Command& /*command*/) {}

// --- names ---

bool ScriptChecker::expectObject(const Command& command, const std::string& name, const LocationIndex& where) {
    if (where.object(name) != nullptr) {
        return true;
    }
    // Compares addresses and not names, so the short wording is used only when where is the very
    // index being checked.
    const std::string in = &where == location_ ? "the location" : quoted(where.name);
    error(command, "no object " + quoted(name) + " in " + in + suggestionFor(name, where.objectNames()));
    return false;
}

void ScriptChecker::expectKey(const Command& command, const std::string& key) {
    if (context_.checkStringKeys && !context_.stringKeys.contains(key)) {
        error(command, "no string key " + quoted(key) + " in the tables, an empty text shows" +
                           suggestionFor(key, {context_.stringKeys.begin(), context_.stringKeys.end()}));
    }
}

// The argument what completes the message, as in "abc" is not a number of seconds.
void ScriptChecker::expectNumber(const Command& command, const std::string& text, const std::string& what) {
    if (!isNumber(text)) {
        error(command, quoted(text) + " is not " + what);
    }
}

void ScriptChecker::expectItem(const Command& command, const std::string& item) {
    // Only a warning, unlike an unknown object, because what is missing is the picture in the
    // inventory.
    if (!context_.isItem(item)) {
        warning(command, "the atlas \"items\" has no frame " + quoted(item + "_item.png") +
                             ", so the inventory shows nothing for " + quoted(item));
    }
}

// The hint's item lies in its location (this one unless named); a hint for a hidden-object location
// may point at "hint_hog" instead. With the fifth argument "true" the tool is a sprite there, else an item.
std::optional<ScriptChecker::Hint> ScriptChecker::checkHint(const Command& command) {
    const std::string item = command.argument(1);
    // The only case without a result. Any other hint is returned even after an error, so that a
    // matching add_hint and remove_hint still meet in finish and do not cause a second, misleading
    // warning.
    if (item.empty()) {
        error(command, "a hint without an item records nothing");
        return std::nullopt;
    }
    // Left-out arguments get their defaults before the hint is built. In the location "hall", a
    // hint with only the item "key" becomes key, none, hall, none, false, the same as one that
    // writes all five out.
    const std::string closeup = orDefault(command.argument(2), "none");
    const std::string location = orDefault(command.argument(3), location_->name);
    const std::string tool = orDefault(command.argument(4), "none");
    const std::string hogFlag = command.argument(5);
    const bool hog = hogFlag == "true";
    if (!hogFlag.empty() && hogFlag != "true" && hogFlag != "false") {
        warning(command, "the hint's fifth argument " + quoted(hogFlag) + " counts as \"false\"");
    }
    const Hint hint{item, closeup, location, tool, hog};
    if (!context_.isLocation(location)) {
        error(command,
              "no location " + quoted(location) + " in the scene list" + suggestionFor(location, context_.locations));
        return hint;
    }
    const auto index = context_.indexes.find(location);
    if (index == context_.indexes.end()) {
        return hint;  // its description did not read; that is reported already
    }
    // From here on, names are looked up in the location the hint points to, which may not be the
    // one that holds the script.
    const LocationIndex& there = *index->second;
    if (item != kHogHintItem) {
        expectObject(command, item, there);
    }
    if (closeup != "none" && there.closeup(closeup) == nullptr) {
        error(command, "no close-up " + quoted(closeup) + " in " + quoted(location) +
                           suggestionFor(closeup, LocationIndex::namesOf(there.closeups)));
    }
    if (tool != "none") {
        // The flag decides where the tool is sought: among the objects of that location, or among
        // the frames of the inventory atlas.
        if (hog) {
            expectObject(command, tool, there);
        } else {
            expectItem(command, tool);
        }
    }
    return hint;
}

// Reports at the line where the command starts, so a problem deep in a long if shows the line of
// the if, unless the command in its block is checked on its own.
void ScriptChecker::error(const Command& command, const std::string& message) {
    report_.error(location_->at(command.line), excerpt(command.text) + ": " + message);
}

void ScriptChecker::warning(const Command& command, const std::string& message) {
    report_.warning(location_->at(command.line), excerpt(command.text) + ": " + message);
}

}  // namespace hx::bake
