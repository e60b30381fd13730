/*
 * Handles scene script text as plain strings, searching for single characters and copying pieces
 * out. reduce builds on trim to collapse inner white space, and getArgument,
 * getStringBeforeFirstBrace and checkScript send what they cut out through reduce. The two brace
 * getters share textBetween, which takes the outermost pair without matching nested ones;
 * findElseOutsideCurlyBraces does count depth. Nothing is kept between calls, so the functions can
 * be used in any order.
 */
#include "game/scene/ScriptText.h"

#include <algorithm>
#include <climits>

namespace {

const std::string kScriptWhiteSpace = " \t";

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The C locale's punctuation class: printable, not a space, not a letter or digit.
bool isAsciiPunctuation(char c) {
    // Bytes of multi-byte UTF-8 characters fail here whether char is signed (they are negative) or
    // unsigned (they are above 0x7f), so isFloat rejects such text.
    return c > ' ' && c < 0x7f && !isAsciiLetter(c) && !isAsciiDigit(c);
}

bool contains(const std::string& set, char c) {
    return set.find(c) != std::string::npos;
}

std::string eraseCharacters(const std::string& s, const std::string& unwanted) {
    std::string result = s;
    for (char c : unwanted) {
        std::erase(result, c);
    }
    return result;
}

// The characters strictly between the first `open` and the last `close`.
std::string textBetween(const std::string& s, char open, char close) {
    const std::size_t openAt = s.find(open);
    const std::size_t closeAt = s.rfind(close);
    const std::size_t begin = openAt == std::string::npos ? 0 : openAt + 1;
    const std::size_t end = closeAt == std::string::npos ? s.size() : closeAt;
    // Covers "()" as well as a closing sign that comes before the opening one: for ")a(" begin is
    // 3 and end is 0, and the unsigned end - begin would wrap to a huge length.
    if (end <= begin) {
        return "";
    }
    return s.substr(begin, end - begin);
}

}  // namespace

std::string itoa(int n) {
    return std::to_string(n);
}

bool isFloat(const std::string& s) {
    // all_of is true for an empty range, so empty text has to be excluded first.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return isAsciiDigit(c) || isAsciiPunctuation(c); });
}

std::string replaceTabs(const std::string& s) {
    std::string result = s;
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '\n' || c == '\t' || c == '\r'; }, ' ');
    return result;
}

std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position and would never move searchFrom forward, so the
    // loop below would not end.
    if (from.empty()) {
        return s;
    }
    std::string result;
    result.reserve(s.size());
    std::size_t searchFrom = 0;
    // Matches do not overlap, because the search resumes behind the whole match: "aaa" with "aa"
    // replaced by "b" matches at 0, continues at 2 and gives "ba".
    for (std::size_t match = s.find(from); match != std::string::npos; match = s.find(from, searchFrom)) {
        result.append(s, searchFrom, match - searchFrom);
        result += to;
        searchFrom = match + from.size();
    }
    result.append(s, searchFrom, std::string::npos);
    return result;
}

std::string replaceHTML(const std::string& s) {
    return replaceAll(s, "<br>", "\n");
}

std::string trim(const std::string& s, const std::string& ws) {
    const std::size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// Each maximal run of ws characters becomes one fill; the run search resumes after the inserted
// fill, so fill itself is never collapsed again.
std::string reduce(const std::string& s, const std::string& fill, const std::string& ws) {
    const std::string trimmed = trim(s, ws);
    std::string result;
    result.reserve(trimmed.size());
    bool inRun = false;
    for (char c : trimmed) {
        // With the default arguments "a \t b" gives "a b": the first space inserts the fill, the
        // tab and second space only continue the run. As the text is already trimmed, no fill
        // appears at either end.
        if (contains(ws, c)) {
            if (!inRun) {
                result += fill;
            }
            inRun = true;
        } else {
            result += c;
            inRun = false;
        }
    }
    return result;
}

std::string getArgument(const std::string& args, int n) {
    if (n < 1) {
        return "";
    }
    std::string rest = args;
    // Each round drops one argument from the front. For "go, big  door ,x" and n = 2, rest becomes
    // "big door ,x", and the final cut before the comma gives "big door". Commas separate wherever
    // they stand, also inside parentheses or braces.
    for (; n > 1; --n) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos) {
            return "";
        }
        rest = reduce(rest.substr(comma + 1), " ", kScriptWhiteSpace);
    }
    // For the last argument find returns npos, and substr then takes all that is left.
    return reduce(rest.substr(0, rest.find(',')), " ", kScriptWhiteSpace);
}

std::string getStringInCurlyBraces(const std::string& s) {
    return textBetween(s, '{', '}');
}

std::string getStringInBraces(const std::string& s) {
    return textBetween(s, '(', ')');
}

std::string getStringBeforeFirstBrace(const std::string& s) {
    const std::size_t brace = s.find('(');
    if (brace == std::string::npos) {
        return s;
    }
    return reduce(s.substr(0, brace), " ", kScriptWhiteSpace);
}

int findElseOutsideCurlyBraces(const std::string& s) {
    static const std::string keyword = "else";
    long depth = 0;
    // The position is returned as an int, so the search stops where an index would no longer fit.
    const std::size_t limit = std::min<std::size_t>(s.size(), INT_MAX);
    for (std::size_t i = 0; i < limit; ++i) {
        if (s[i] == '{') {
            ++depth;
        } else if (s[i] == '}') {
            --depth;
        } else if (depth == 0 && s.compare(i, keyword.size(), keyword) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string checkScript(const std::string& s) {
    std::string result = reduce(s, " ", kScriptWhiteSpace);
    // The emptiness test must come first, as back() is undefined on an empty string. "a;  b"
    // becomes "a; b;".
    if (!result.empty() && result.back() != ';') {
        result += ';';
    }
    return result;
}

// Unlike replaceTabs, this joins the text on both sides: "a\nb" becomes "ab", not "a b". Spaces
// stay.
std::string removeTabs(const std::string& s) {
    return eraseCharacters(s, "\t\n\r");
}
