#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/hxbake/LinedText.h"
#include "tools/hxbake/LocationIndex.h"

namespace hx::bake {

class BakeReport;
struct SceneContext;

// Checks every script of a location as the game's interpreter cuts and runs it (HXScriptSyntax,
// HXScriptVocabulary): balanced braces and parentheses, command words written in their form, and the
// names each command uses: objects, close-ups, particle systems and scripts of the location, string
// keys, named animations, locations of the scene list, hint targets in their location. Each fault names
// the file and line of its command. Errors are what cannot work as written; warnings what is only
// suspicious or what the game copes with (an item no atlas draws, a label made busy). What only the
// whole bake can tell (a variable read that no script sets, a hint removed that none records) is
// reported by finish().
class ScriptChecker {
public:
    ScriptChecker(const SceneContext& context, BakeReport& report);

    void check(const LocationIndex& location);
    void finish();

    // The locations each location's scripts go to with goto_scene, in the order written (also those
    // outside the scene list).
    [[nodiscard]] const std::map<std::string, std::vector<std::string>>& sceneChanges() const { return sceneChanges_; }

private:
    using Hint = std::tuple<std::string, std::string, std::string, std::string, bool>;
    // One command being checked: its text with lines, its collapsed text, its word's arguments.
    struct Command {
        const LinedText& source;
        std::string text;       // collapsed, as the interpreter runs it
        std::string arguments;  // collapsed text between its "(" and the first ")"
        int line;
        [[nodiscard]] std::string argument(int n) const;
    };
    using Check = void (ScriptChecker::*)(const Command&);
    // A use that only the whole bake can judge.
    struct Use {
        std::string name;
        std::string where;
        std::string command;
    };

    static const std::map<std::string, Check>& callChecks();

    // --- structure ---
    void checkScript(const LinedText& script);
    // False when the command's braces do not balance (reported; the rest of the script is one command).
    bool checkBraces(const LinedText& command);
    void checkCommand(const LinedText& command);
    void checkWordWithoutParentheses(const Command& command);
    void checkIf(const Command& command);
    void checkCondition(const Command& command, const std::string& condition);
    void checkBlockCommand(const Command& command);
    // Nothing but white space may stand in [begin, end) of the command: the game ignores it.
    void expectNothingBetween(const Command& command, std::size_t begin, std::size_t end, const std::string& what);
    void checkParentheses(const Command& command, std::size_t begin, std::size_t end);

    // --- call commands ---
    void checkCloseupArgument(const Command& command);
    void checkSceneChange(const Command& command);
    void checkPage(const Command& command);
    void checkAddItem(const Command& command);
    void checkItemArgument(const Command& command);
    void checkKeyArgument(const Command& command);
    void checkVariableWrite(const Command& command);
    void checkBusy(const Command& command);
    void checkRunScript(const Command& command);
    void checkRunAction(const Command& command);
    void checkObjectArgument(const Command& command);
    void checkAnchor(const Command& command);
    void checkAddHint(const Command& command);
    void checkRemoveHint(const Command& command);
    void checkSound(const Command& command);
    void checkParticleArgument(const Command& command);
    void checkNothing(const Command& command);

    // --- names ---
    bool expectObject(const Command& command, const std::string& name, const LocationIndex& where);
    void expectKey(const Command& command, const std::string& key);
    void expectNumber(const Command& command, const std::string& text, const std::string& what);
    void expectItem(const Command& command, const std::string& item);
    // The hint of an add_hint or remove_hint with the game's defaults, its names checked; nullopt when it
    // records nothing.
    std::optional<Hint> checkHint(const Command& command);

    void error(const Command& command, const std::string& message);
    void warning(const Command& command, const std::string& message);

    const SceneContext& context_;
    BakeReport& report_;
    const LocationIndex* location_ = nullptr;
    const LocationIndex::Script* script_ = nullptr;
    std::map<std::string, std::vector<std::string>> sceneChanges_;
    std::set<std::string> variablesSet_;
    std::vector<Use> variableReads_;
    std::set<Hint> hintsAdded_;
    std::vector<std::pair<Hint, Use>> hintsRemoved_;
};

}  // namespace hx::bake
