/*
 * Checks how text becomes script commands, first line by line and then for whole scripts. A line
 * gives a command, an error or, if blank or a comment, neither; both results carry the line number
 * they came from. The tables hold one input per row with the expected result, and the row's text
 * is added to a failure so that it can be found. Waits are turned into frames at 60 a second while
 * parsing, so a parsed command holds frame counts and no seconds.
 */
#include <gtest/gtest.h>

#include "hosts/desktop/ScriptParser.h"

namespace hx::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// One accepted line and the command it must give. Fields a row leaves out keep their defaults and
// are still compared, so "back" must also yield 0 frames, a zero point and an empty argument.
struct GoodLine {
    const char* text;
    Kind kind;
    int64_t frames = 0;
    Vec2 point;
    int touchId = 0;
    const char* argument = "";
};

// Besides the plain forms, the rows cover negative and exponent numbers (2e2 is 200), tabs and a
// trailing carriage return, and names with spaces: "tap-node  old door " loses its outer spaces
// and keeps the inner one.
TEST(ScriptParserTest, ReadsEveryCommand) {
    const GoodLine cases[] = {
        {"wait 1", Kind::frames, 60},
        {"wait 0.5", Kind::frames, 30},
        {"wait 0", Kind::frames, 0},
        {"wait 0.001", Kind::frames, 1},
        {"frames 7", Kind::frames, 7},
        {"frames 0", Kind::frames, 0},
        {"tap 640 400", Kind::tap, 0, {640, 400}},
        {"tap -1.5 2e2", Kind::tap, 0, {-1.5f, 200}},
        {"tap-node hud.hintButton", Kind::tapNode, 0, {}, 0, "hud.hintButton"},
        {"tap-node  old door ", Kind::tapNode, 0, {}, 0, "old door"},
        {"touch down 3 10 20", Kind::touchDown, 0, {10, 20}, 3},
        {"touch move 0 11 21", Kind::touchMove, 0, {11, 21}, 0},
        {"touch up 1 12 22", Kind::touchUp, 0, {12, 22}, 1},
        {"touch cancel 2 13 23", Kind::touchCancel, 0, {13, 23}, 2},
        {"back", Kind::back},
        {"background", Kind::background},
        {"foreground", Kind::foreground},
        {"video-finished", Kind::videoFinished},
        {"screenshot out/frame 1.png", Kind::screenshot, 0, {}, 0, "out/frame 1.png"},
        {"dump", Kind::dump},
        {"dump state.json", Kind::dump, 0, {}, 0, "state.json"},
        {"pointer 620 400.5", Kind::pointer, 0, {620, 400.5f}},
        {"reload", Kind::reload},
        {"quit", Kind::quit},
        {"\t  wait\t2  \r", Kind::frames, 120},
    };
    for (const auto& c : cases) {
        const ScriptLineResult result = ScriptParser::parseLine(c.text, 9);
        // The message after << is evaluated on failure alone, when there is an error to read. The
        // fatal form also guards the dereference of `command` further down.
        ASSERT_FALSE(result.error) << c.text << ": " << result.error->message;
        ASSERT_TRUE(result.command) << c.text;
        const ScriptCommand& command = *result.command;
        EXPECT_EQ(command.kind, c.kind) << c.text;
        EXPECT_EQ(command.line, 9) << c.text;
        EXPECT_EQ(command.frames, c.frames) << c.text;
        EXPECT_EQ(command.point, c.point) << c.text;
        EXPECT_EQ(command.touchId, c.touchId) << c.text;
        EXPECT_EQ(command.text, c.argument) << c.text;
    }
}

// Neither a command nor an error is a result of its own here, so a caller has to test for both.
TEST(ScriptParserTest, SkipsBlankAndCommentLines) {
    for (const char* text : {"", "   ", "\t\r", "# wait 1", "   # indented comment"}) {
        const ScriptLineResult result = ScriptParser::parseLine(text, 1);
        EXPECT_FALSE(result.command) << text;
        EXPECT_FALSE(result.error) << text;
    }
}

// `messagePart` is searched for within the message, so a row can name just the words that matter.
struct BadLine {
    const char* text;
    const char* messagePart;
};

// Command names are case sensitive, and extra arguments are refused, not ignored. "nan" and "inf"
// are rejected although common number readers accept them. The two limits agree: 86400 seconds
// times 60 are 5184000 frames. Touch id 4294967296 is 2 to the power 32, which would wrap to 0 in
// 32 bits, so it must be caught as out of range.
TEST(ScriptParserTest, RejectsLinesItCannotObey) {
    const BadLine cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"WAIT 1", "unknown command 'WAIT'"},
        {"wait", "wait needs one number of seconds"},
        {"wait -1", "0 or more"},
        {"wait soon", "wait needs"},
        {"wait 1 2", "wait needs"},
        {"wait nan", "wait needs"},
        {"wait inf", "wait needs"},
        {"wait 86401", "at most 86400 seconds"},
        {"frames 1.5", "frames needs one whole number"},
        {"frames -3", "frames needs"},
        {"frames 5184001", "at most 5184000 frames"},
        {"tap 10", "tap needs two numbers X Y"},
        {"tap 10 y", "tap needs"},
        {"tap 10 20 30", "tap needs"},
        {"tap-node", "tap-node needs the name of a node"},
        {"pointer 10", "pointer needs two numbers X Y"},
        {"touch", "touch needs down, move, up or cancel"},
        {"touch press 0 1 2", "touch needs"},
        {"touch down -1 1 2", "touch needs"},
        {"touch down 1.5 1 2", "touch needs"},
        {"touch down 0 1", "touch needs"},
        {"touch down 4294967296 1 2", "touch needs"},
        {"back now", "back takes no arguments"},
        {"quit 0", "quit takes no arguments"},
        {"video-finished x", "video-finished takes no arguments"},
        {"screenshot", "screenshot needs a file name"},
    };
    for (const auto& c : cases) {
        const ScriptLineResult result = ScriptParser::parseLine(c.text, 4);
        EXPECT_FALSE(result.command) << c.text;
        ASSERT_TRUE(result.error) << c.text;
        EXPECT_EQ(result.error->line, 4) << c.text;
        EXPECT_NE(result.error->message.find(c.messagePart), std::string::npos)
            << c.text << " -> " << result.error->message;
    }
}

TEST(ScriptParserTest, WholeScriptsCountEveryLine) {
    const ScriptParseResult good = ScriptParser::parse("# title\r\n\r\nwait 1\r\ntap 1 2\r\ndump");
    ASSERT_FALSE(good.error);
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].line, 3);
    EXPECT_EQ(good.commands[1].line, 4);
    EXPECT_EQ(good.commands[2].line, 5);

    const ScriptParseResult bad = ScriptParser::parse("wait 1\n\n# fine so far\ntap one two\nquit\n");
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->line, 4);
    EXPECT_EQ(bad.error->describe(), "line 4: tap needs two numbers X Y");
    // Parsing stops at the first bad line. "wait 1" before it is kept, and "quit" after it is not
    // read.
    EXPECT_EQ(bad.commands.size(), 1u);

    EXPECT_TRUE(ScriptParser::parse("").commands.empty());
    // A stray NUL byte makes a bad line; it does not cut the line short.
    EXPECT_TRUE(ScriptParser::parse(std::string_view("wait 1\0", 7)).error);
}

// 1.01 seconds are 60.6 frames and become 61, while 0.1 and 0.7 must give exactly 6 and 42,
// whatever rounding error the multiplication has. 1e-9 seconds are 6e-8 of a frame and still count
// as 1, so any slack for that error has to be smaller.
TEST(ScriptParserTest, WaitRoundsUpToWholeFrames) {
    const std::pair<double, int64_t> cases[] = {
        {0, 0}, {1.0 / 60, 1}, {0.7, 42}, {0.1, 6}, {1.01, 61}, {2.5, 150}, {1e-9, 1}, {0.0001, 1},
    };
    for (const auto& [seconds, frames] : cases) {
        EXPECT_EQ(ScriptParser::framesForSeconds(seconds), frames) << seconds;
    }
}

}  // namespace
}  // namespace hx::desktop
