// Feeds arbitrary bytes to the script-text functions the way the interpreter does: normalise the
// script, cut it into commands at top-level ";", split each command into word, arguments and
// blocks. Checks the invariants the interpreter relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scene/ScriptText.h"

namespace {

// Aborts on a broken invariant, which the fuzzer reports as a crash together with the input.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void cutCommand(const std::string& command) {
    const std::string word = getStringBeforeFirstBrace(command);
    const std::string arguments = reduce(getStringInBraces(command));
    // The indices run past the arguments of a short command, so absent ones are read as well.
    for (int n = 0; n <= 6; ++n) {
        const std::string argument = getArgument(arguments, n);
        require(argument.find(',') == std::string::npos);
        // An argument comes out already reduced: reducing it again must change nothing.
        require(reduce(argument) == argument);
    }
    const std::string block = getStringInCurlyBraces(command);
    require(block.size() <= command.size());
    const int elseAt = findElseOutsideCurlyBraces(command);
    // -1 means that there is no such else; any other result must lie inside the command.
    require(elseAt >= -1 && elseAt < static_cast<int>(command.size()));
    if (elseAt >= 0) {
        require(command.compare(static_cast<std::size_t>(elseAt), 4, "else") == 0);
        (void)getStringInCurlyBraces(command.substr(static_cast<std::size_t>(elseAt)));
        (void)getStringInCurlyBraces(command.substr(0, static_cast<std::size_t>(elseAt)));
    }
    (void)isFloat(word);
    (void)isFloat(getArgument(arguments, 1));
}

// The interpreter's split: a ";" at curly-brace depth 0 ends a command.
void cutScript(const std::string& script) {
    int depth = 0;
    std::string command;
    for (char c : script) {
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
        // A ";" inside braces stays in its block: "if(a){b;c};d" gives the commands "if(a){b;c}"
        // and "d". A stray "}" takes the depth below 0, and then no ";" cuts until a "{" balances
        // it.
        if (c == ';' && depth == 0) {
            cutCommand(reduce(command));
            command.clear();
        } else {
            command += c;
        }
    }
    // The text after the last cut is a command too, even when it is empty.
    cutCommand(reduce(command));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string script = checkScript(removeTabs(text));
    // Normalising must be stable: a second pass over its own result changes nothing.
    require(checkScript(script) == script);
    require(script.empty() || script.back() == ';');
    require(reduce(script) == script);
    cutScript(script);

    const std::string spaced = replaceTabs(text);
    require(spaced.size() == text.size());
    require(removeTabs(spaced) == spaced);
    (void)replaceHTML(text);
    // The replacement begins with the two bytes it replaces, so a search that rescanned its own
    // output would not end. Two bytes become three, hence the text cannot shrink.
    if (size > 2) {
        const std::string from = text.substr(0, 2);
        const std::string replaced = replaceAll(text, from, text.substr(0, 3));
        require(replaced.size() >= text.size());
    }
    (void)trim(text, text.substr(0, size % 4));
    (void)reduce(text, "--", text.substr(0, size % 3));
    (void)itoa(static_cast<int>(size) - 1000);
    return 0;
}
