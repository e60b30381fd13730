#pragma once

#include <cstddef>
#include <string>

// Where the parts of a script command stand: the ";" that ends a command, the arguments of a call,
// the head and the blocks of a block command. The interpreter cuts scripts with these, and the
// baker checks scripts with the same ones, so a check never disagrees with what the game runs.
// Positions index the text given; white space is never looked at, so raw and collapsed text cut alike.
class HXScriptSyntax {
public:
    // A part of a text: [begin, end). `found` is false when the part is missing.
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool found = false;
        [[nodiscard]] std::string of(const std::string& text) const {
            return found ? text.substr(begin, end - begin) : std::string();
        }
    };

    static constexpr std::size_t kElseLength = 4;

    // Position of the ";" that ends the first command (the first one outside curly braces), or the
    // length of the script when the first command runs to its end.
    [[nodiscard]] static std::size_t commandEnd(const std::string& script);
    // How many "{" of the text are still open at its end (negative when "}" outnumber them).
    [[nodiscard]] static int openBraces(const std::string& text);

    // The text after the first "(" up to the first ")" after it (or to the end): a call's arguments.
    [[nodiscard]] static Span arguments(const std::string& command);
    // The text after the first "(" up to the last ")" before `blockAt` (the block's "{"): the
    // condition of an if, the item of an on_click_with. Missing when the "(" stands after the block.
    [[nodiscard]] static Span head(const std::string& command, std::size_t blockAt);
    // The text between the first "{" and the last "}" (getStringInCurlyBraces).
    [[nodiscard]] static Span block(const std::string& command);
    // The then-part and the else-part of an if command whose else keyword stands at `elseAt`.
    [[nodiscard]] static Span thenBlock(const std::string& command, std::size_t elseAt);
    [[nodiscard]] static Span elseBlock(const std::string& command, std::size_t elseAt);
    // Position of the else keyword of an if command, looked for from its first block on (so that a
    // name in the condition holding the letters "else" is not taken for it); npos when it has none.
    [[nodiscard]] static std::size_t elseKeyword(const std::string& command);
};
