/*
 * Finds the parts of a command by scanning for braces, brackets and semicolons, and returns
 * positions instead of copies. An if command is cut in steps: elseKeyword() gives the position
 * that thenBlock() and elseBlock() split at, while head() needs the position of the block's "{".
 * When a closing sign is missing, a part runs on to the nearest sensible limit.
 */
#include "game/scene/HXScriptSyntax.h"

#include "game/scene/ScriptText.h"

std::size_t HXScriptSyntax::commandEnd(const std::string& script) {
    int depth = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == ';' && depth == 0) {
            return i;
        }
    }
    return script.size();
}

int HXScriptSyntax::openBraces(const std::string& text) {
    int depth = 0;
    for (const char c : text) {
        depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
    }
    return depth;
}

HXScriptSyntax::Span HXScriptSyntax::arguments(const std::string& command) {
    const std::size_t open = command.find('(');
    if (open == std::string::npos) {
        return {};
    }
    const std::size_t close = command.find(')', open + 1);
    return {open + 1, close == std::string::npos ? command.size() : close, true};
}

HXScriptSyntax::Span HXScriptSyntax::head(const std::string& command, std::size_t blockAt) {
    const std::size_t open = command.find('(');
    if (open == std::string::npos || open > blockAt) {
        return {};
    }
    // The last ")" counts because a condition can hold calls: in if(is_shown(a)){b;} the block is
    // at 15 and this finds 14, giving is_shown(a), where arguments() would stop at 13.
    std::size_t close = command.rfind(')', blockAt);
    if (close == std::string::npos || close <= open) {
        close = blockAt;
    }
    return {open + 1, close, true};
}

HXScriptSyntax::Span HXScriptSyntax::block(const std::string& command) {
    const std::size_t open = command.find('{');
    const std::size_t close = command.rfind('}');
    const std::size_t begin = open == std::string::npos ? 0 : open + 1;
    const std::size_t end = close == std::string::npos ? command.size() : close;
    // For "}{" begin is 2 and the raw end 0; raising end to begin gives an empty span instead of
    // an unsigned underflow in of().
    return {begin, end < begin ? begin : end, true};
}

HXScriptSyntax::Span HXScriptSyntax::thenBlock(const std::string& command, std::size_t elseAt) {
    const std::size_t open = command.find('{');
    // Searching back from the else keeps the else-part's "}" out. The command must have a "{",
    // which a position from elseKeyword() guarantees.
    std::size_t close = command.rfind('}', elseAt);
    if (close == std::string::npos || close <= open) {
        close = elseAt;
    }
    return {open + 1, close, true};
}

HXScriptSyntax::Span HXScriptSyntax::elseBlock(const std::string& command, std::size_t elseAt) {
    const std::size_t open = command.find('{', elseAt + kElseLength);
    if (open == std::string::npos) {
        return {};
    }
    std::size_t close = command.rfind('}');
    if (close == std::string::npos || close <= open) {
        close = command.size();
    }
    return {open + 1, close, true};
}

std::size_t HXScriptSyntax::elseKeyword(const std::string& command) {
    const std::size_t blockAt = command.find('{');
    if (blockAt == std::string::npos) {
        return std::string::npos;
    }
    const int inBlocks = findElseOutsideCurlyBraces(command.substr(blockAt));
    // The search ran on a substring, so its start is added back: in if(a){b;}else{c;} the block is
    // at 5, the else at 4 within it, the result 9.
    return inBlocks < 0 ? std::string::npos : blockAt + static_cast<std::size_t>(inBlocks);
}
