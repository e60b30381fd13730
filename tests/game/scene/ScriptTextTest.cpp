/*
 * Runs the script text helpers over small tables of input and expected output, covering number
 * tests, whitespace, comma lists, braces, the search for "else" and line breaks. Functions that
 * map one string to another go through expectAll with a list of TextCase rows, while those with
 * extra arguments or other result types loop over their own rows. Nothing is shared between the
 * tests, so a row can be added to one table without touching another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/ScriptText.h"

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

using TextFunction = std::string (*)(const std::string&);

// EXPECT_EQ does not stop the loop, so one run reports each failing row. The rows share one source
// line, which is why the input is added to the message.
void expectAll(TextFunction function, const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(function(c.input), c.expected) << "input: \"" << c.input << "\"";
    }
}

// Fixes two of the three arguments of reduce so that it fits TextFunction. A newline is not in the
// white space set and therefore survives.
std::string reduceForScripts(const std::string& s) {
    return reduce(s, " ", " \t");
}

TEST(ScriptText, ItoaWritesDecimal) {
    EXPECT_EQ(itoa(-5), "-5");
    EXPECT_EQ(itoa(0), "0");
    EXPECT_EQ(itoa(42), "42");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Its
    // magnitude has no positive int either, so plain negation inside itoa would overflow.
    EXPECT_EQ(itoa(-2147483647 - 1), "-2147483648");
}

TEST(ScriptText, IsFloatAcceptsDigitsAndPunctuationOnly) {
    // This is a test of the character set, not of number syntax: "..." and "1,5" pass, "1e5" does
    // not. The "\x80" row is a negative value where char is signed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0.5", true},  {"-1.25", true}, {"42", true},    {"...", true},  {"1,5", true},   {"", false},
        {"0 5", false}, {"1e5", false},  {"lamp", false}, {"\t1", false}, {"\x80", false}, {"5\x7f", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isFloat(text), expected) << "input: \"" << text << "\"";
    }
}

TEST(ScriptText, ReduceTrimsAndCollapsesSpacesAndTabs) {
    expectAll(reduceForScripts, {
                                    {"  a \t b  ", "a b"},
                                    {" \t \t ", ""},
                                    {"", ""},
                                    {"a", "a"},
                                    {"\ta\t\tb\tc ", "a b c"},
                                    {"sound(bell);  hide_hud", "sound(bell); hide_hud"},
                                    {"line\nfeed", "line\nfeed"},
                                });
}

TEST(ScriptText, ReduceWithOtherFillAndWhiteSpace) {
    // Trimming leaves "a---b", then the run of three dashes becomes a single "+".
    EXPECT_EQ(reduce("--a---b-", "+", "-"), "a+b");
    EXPECT_EQ(reduce("a  b", "  ", " "), "a  b");  // the inserted fill is not collapsed again
    EXPECT_EQ(reduce("a  b", "", " "), "ab");
    EXPECT_EQ(trim("xxaxbxx", "x"), "axb");
    EXPECT_EQ(trim("xxx", "x"), "");
}

TEST(ScriptText, GetArgumentSplitsOnCommas) {
    struct Case {
        std::string args;
        int n;
        std::string expected;
    };
    // Arguments count from 1, and a number below 1 or past the last field gives "". Blank fields
    // keep their place, so "tool" is number 4 in "item, , , tool, true". An empty field and a
    // missing one look the same to the caller.
    const std::vector<Case> cases = {
        {"door , true", 2, "true"},
        {"door , true", 1, "door"},
        {"door", 1, "door"},
        {"door", 2, ""},
        {"a,,c", 2, ""},
        {"a,,c", 3, "c"},
        {"a,,c", 4, ""},
        {"  big   lamp  ,\t x  y ", 1, "big lamp"},
        {"  big   lamp  ,\t x  y ", 2, "x y"},
        {"", 1, ""},
        {",", 1, ""},
        {",", 2, ""},
        {"a,b", 0, ""},
        {"a,b", -3, ""},
        {"item, , , tool, true", 4, "tool"},
        {"item, , , tool, true", 5, "true"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getArgument(c.args, c.n), c.expected) << "args: \"" << c.args << "\" n=" << c.n;
    }
}

TEST(ScriptText, CurlyBracesTakeTheOutermostPair) {
    // The result runs from the first "{" to the last "}", so nested blocks stay whole. A missing
    // brace is replaced by that end of the text, and text with neither comes back unchanged. In
    // "}{" the end lies before the start, which gives "".
    expectAll(getStringInCurlyBraces, {
                                          {"if(is_shown(a, true)){if(x){b;c;};d;}", "if(x){b;c;};d;"},
                                          {"delay(2.5){sound(bell)}", "sound(bell)"},
                                          {"no braces", "no braces"},
                                          {"open{only", "only"},
                                          {"close}only", "close"},
                                          {"}{", ""},
                                          {"{}", ""},
                                          {"{", ""},
                                          {"}", ""},
                                          {"", ""},
                                      });
}

TEST(ScriptText, RoundBracesTakeTheOutermostPair) {
    expectAll(getStringInBraces, {
                                     {"is_shown(lamp, true)", "lamp, true"},
                                     {"check_variable(a(b), c)", "a(b), c"},
                                     {"word", "word"},
                                     {"word(open", "open"},
                                     {")(", ""},
                                     {"", ""},
                                 });
}

TEST(ScriptText, CommandWordIsTheTextBeforeTheFirstBrace) {
    // The word is trimmed only when a brace was found; text without one keeps its outer spaces.
    expectAll(getStringBeforeFirstBrace, {
                                             {" sound (bell)", "sound"},
                                             {"if(a(b))", "if"},
                                             {"  show_journal  ", "  show_journal  "},
                                             {"(x)", ""},
                                             {"", ""},
                                         });
}

TEST(ScriptText, FindElseOutsideCurlyBraces) {
    // The number is the index of the first "else" at curly depth 0, or -1. Round brackets add no
    // depth and word ends are not checked, so "elsewhere" inside the condition matches at 18.
    const std::vector<std::pair<std::string, int>> cases = {
        {"if(a){bc}else{de}", 9},
        {"if(a){else}", -1},
        {"if(a){if(b){x}else{y}}", -1},
        {"if(check_variable(elsewhere, 1)){x}", 18},
        {"if(a){x}{y}elsewise", 11},
        {"els", -1},
        {"", -1},
        {"}else", -1},  // a stray closing brace takes the depth below 0
        {"{}else", 2},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(findElseOutsideCurlyBraces(text), expected) << "input: \"" << text << "\"";
    }
}

TEST(ScriptText, CheckScriptCollapsesAndEndsWithSemicolon) {
    // Spaces are reduced before the last character is tested; otherwise "sound(a); " would get a
    // second semicolon. Empty text stays empty.
    expectAll(checkScript, {
                               {"  hide_hud  ", "hide_hud;"},
                               {"sound(a);", "sound(a);"},
                               {"sound(a); ", "sound(a);"},
                               {"", ""},
                               {" \t ", ""},
                               {"a;  b;\tc", "a; b; c;"},
                               {";", ";"},
                           });
}

TEST(ScriptText, ReplaceAllNeverSearchesInsertedText) {
    struct Case {
        std::string s, from, to, expected;
    };
    // The search resumes behind the inserted text: "aaaa" with "aa" -> "a" gives "aa", not "a". An
    // empty search string changes nothing.
    const std::vector<Case> cases = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abcabc", "bc", "", "aa"}, {"abc", "", "x", "abc"},
        {"", "a", "b", ""},           {"aaaa", "aa", "a", "aa"},  {"line<br>break<br>", "<br>", "\n", "line\nbreak\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceAll(c.s, c.from, c.to), c.expected) << c.s << " / " << c.from << " -> " << c.to;
    }
    EXPECT_EQ(replaceHTML("one<br>two<br><br>"), "one\ntwo\n\n");
    EXPECT_EQ(replaceHTML("<BR>"), "<BR>");
}

TEST(ScriptText, LineBreakAndTabHandling) {
    // Each character is replaced on its own, so "\r\n" becomes two spaces and the length stays the
    // same.
    expectAll(replaceTabs, {{"a\tb\nc\rd", "a b c d"}, {"\r\n", "  "}, {"", ""}});
    expectAll(removeTabs, {{"a\tb\nc\rd", "abcd"}, {"\r\n\t", ""}, {"a b", "a b"}});
}

}  // namespace
