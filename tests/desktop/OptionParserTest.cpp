/*
 * Checks how command-line arguments and environment values become player options. The parser takes
 * the environment as a plain struct, so the tests pass a fixed one and do not depend on the
 * machine they run on. A parse ends in one of three outcomes: run with options, help, or an error
 * with a message. The good and bad cases are tables walked by a loop, and the rules for the save
 * folder and the language are then tested directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "hosts/desktop/OptionParser.h"

namespace hx::desktop {
namespace {

// Its language is German and its home folder is set, so defaults taken from here can be told from
// built-in ones such as "en".
PlayerEnvironment testEnvironment() {
    PlayerEnvironment env;
    env.home = "/home/ada";
    env.lang = "de_DE.UTF-8";
    env.defaultDataDir = "/build/data";
    return env;
}

OptionParseResult parse(const std::vector<std::string>& args) {
    return OptionParser::parse(args, testEnvironment());
}

TEST(OptionParserTest, DefaultsComeFromTheEnvironment) {
    const OptionParseResult result = parse({});
    ASSERT_EQ(result.outcome, OptionParseResult::Outcome::run);
    const PlayerOptions& o = result.options;
    EXPECT_EQ(o.dataDir, "/build/data");
    EXPECT_EQ(o.saveDir, "/home/ada/.local/share/hxgame/");
    EXPECT_EQ(o.size, Size(1280, 800));
    EXPECT_EQ(o.language, "de");
    // The seed stays unset rather than 0, so a caller can tell that none was given.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.epoch, 1000000);
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.script.empty());
    EXPECT_FALSE(o.mute);
    EXPECT_EQ(o.renderer, RendererKind::sdl);
    EXPECT_TRUE(o.startLocation.empty());
    EXPECT_EQ(o.logLevel, LogLevel::warning);
}

// One row of arguments with a check on the resulting options; the last field names the row in
// failure messages.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const PlayerOptions&)> holds;
    const char* what;
};

TEST(OptionParserTest, ReadsEveryOption) {
    // Values are accepted both as the next argument and after an equals sign. A value may begin
    // with a dash, as in "-42" and the lone "-". Both ends of the size range, 1 and 16384, are
    // valid, and of a repeated option the last one counts.
    const std::vector<GoodCase> cases = {
        {{"--data", "/d"}, [](const PlayerOptions& o) { return o.dataDir == "/d"; }, "data"},
        {{"--data=/d"}, [](const PlayerOptions& o) { return o.dataDir == "/d"; }, "data with ="},
        {{"--save-dir", "/s"}, [](const PlayerOptions& o) { return o.saveDir == "/s"; }, "save dir"},
        {{"--size", "800x480"}, [](const PlayerOptions& o) { return o.size == Size(800, 480); }, "size"},
        {{"--size=1x16384"}, [](const PlayerOptions& o) { return o.size == Size(1, 16384); }, "size limits"},
        {{"--lang", "ja"}, [](const PlayerOptions& o) { return o.language == "ja"; }, "lang"},
        {{"--seed", "-42"}, [](const PlayerOptions& o) { return o.seed == -42; }, "negative seed"},
        {{"--seed", "+7"}, [](const PlayerOptions& o) { return o.seed == 7; }, "seed with plus"},
        {{"--epoch", "0"}, [](const PlayerOptions& o) { return o.epoch == 0; }, "epoch"},
        {{"--headless"}, [](const PlayerOptions& o) { return o.headless; }, "headless"},
        {{"--script", "-"}, [](const PlayerOptions& o) { return o.script == "-"; }, "stdin script"},
        {{"--mute"}, [](const PlayerOptions& o) { return o.mute; }, "mute"},
        {{"--renderer", "null"}, [](const PlayerOptions& o) { return o.renderer == RendererKind::null; }, "null"},
        {{"--renderer=sdl"}, [](const PlayerOptions& o) { return o.renderer == RendererKind::sdl; }, "sdl"},
        {{"--renderer", "gles2"}, [](const PlayerOptions& o) { return o.renderer == RendererKind::gles2; }, "gles2"},
        {{"--start", "greenhouse"}, [](const PlayerOptions& o) { return o.startLocation == "greenhouse"; }, "start"},
        {{"--log-level", "none"}, [](const PlayerOptions& o) { return o.logLevel == LogLevel::none; }, "no log"},
        {{"--log-level=error"}, [](const PlayerOptions& o) { return o.logLevel == LogLevel::error; }, "errors"},
        {{"--log-level", "info"}, [](const PlayerOptions& o) { return o.logLevel == LogLevel::info; }, "every line"},
        {{"--lang", "fr", "--lang", "it"}, [](const PlayerOptions& o) { return o.language == "it"; }, "last wins"},
        {{"--inspect"}, [](const PlayerOptions& o) { return o.inspect; }, "inspect"},
        {{"--watch"}, [](const PlayerOptions& o) { return o.watch; }, "watch"},
        {{"--record", "bug.hxs"}, [](const PlayerOptions& o) { return o.record == "bug.hxs"; }, "record"},
    };
    for (const auto& c : cases) {
        const OptionParseResult result = parse(c.args);
        // Stops the test on failure, because the options mean nothing unless the outcome is run.
        ASSERT_EQ(result.outcome, OptionParseResult::Outcome::run) << c.what << ": " << result.error;
        EXPECT_TRUE(c.holds(result.options)) << c.what;
    }
}

// The message only has to contain the given part, so its other wording may change without breaking
// the test.
struct BadCase {
    std::vector<std::string> args;
    const char* messagePart;
};

TEST(OptionParserTest, RejectsBadOptionsWithAMessage) {
    // Several rows sit just past a limit: 16385 is one over the largest side, 0 is one under the
    // smallest, and the seed of twenty nines does not fit in 64 bits. A missing value and an empty
    // one get different messages. The clash of recording with a headless or scripted run is found
    // whichever option comes first.
    const std::vector<BadCase> cases = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"game.xml"}, "unexpected argument 'game.xml'"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "must not be empty"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--size", "800"}, "--size: the size must be WxH"},
        {{"--size", "0x600"}, "WxH"},
        {{"--size", "800x-600"}, "WxH"},
        {{"--size", "16385x600"}, "WxH"},
        {{"--size", "800.5x600"}, "WxH"},
        {{"--lang", "DE"}, "two lower-case letters"},
        {{"--lang", "pt_BR"}, "two lower-case letters"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--seed", "99999999999999999999"}, "whole number"},
        {{"--epoch", "-1"}, "0 or more"},
        {{"--renderer", "gl"}, "null, sdl or gles2"},
        {{"--start", ""}, "must not be empty"},
        {{"--log-level", "debug"}, "none, error, warning or info"},
        {{"--record", ""}, "must not be empty"},
        {{"--record", "bug.hxs", "--headless"}, "cannot be used with --headless or --script"},
        {{"--script", "run.hxs", "--record", "bug.hxs"}, "cannot be used with --headless or --script"},
    };
    for (const auto& c : cases) {
        const OptionParseResult result = parse(c.args);
        // The first argument labels the failure, so a row must not have an empty list.
        EXPECT_EQ(result.outcome, OptionParseResult::Outcome::error) << c.args.front();
        EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << result.error;
    }
}

TEST(OptionParserTest, HelpWinsOverEverythingAfterIt) {
    // The unknown option would be an error by itself; it is not reported because help comes first.
    EXPECT_EQ(parse({"--help", "--bogus"}).outcome, OptionParseResult::Outcome::help);
    EXPECT_EQ(parse({"-h"}).outcome, OptionParseResult::Outcome::help);
    EXPECT_NE(OptionParser::usage().find("--renderer null|sdl|gles2"), std::string::npos);
}

// The three steps go down the order of choice: an absolute XDG folder, then the usual folder under
// home, then a path relative to the working folder.
TEST(OptionParserTest, SaveDirFollowsXdgRules) {
    PlayerEnvironment env = testEnvironment();
    env.xdgDataHome = "/xdg";
    EXPECT_EQ(OptionParser::defaultSaveDir(env), "/xdg/hxgame/");
    env.xdgDataHome = "relative/xdg";  // ignored, as the XDG rules say
    EXPECT_EQ(OptionParser::defaultSaveDir(env), "/home/ada/.local/share/hxgame/");
    // The XDG value is still the relative one, so with home gone too neither source is left.
    env.home.clear();
    EXPECT_EQ(OptionParser::defaultSaveDir(env), "hxgame/");
}

// The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG, even when
// its value gives no usable code. The part before "_", "." or "@" must be two letters: "sr@latin"
// gives "sr", while "C", "POSIX" and "fra_FR" do not fit and give "en".
TEST(OptionParserTest, LanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "", "en"},           {"", "", "ja_JP.UTF-8", "ja"},
        {"", "ru_RU", "ja_JP", "ru"}, {"ko", "ru_RU", "ja_JP", "ko"},
        {"C", "", "ja_JP", "en"},  // LC_ALL decides even when it names no language
        {"", "", "POSIX", "en"},      {"", "", "C.UTF-8", "en"},
        {"", "", "pt.UTF-8", "pt"},   {"", "", "sr@latin", "sr"},
        {"", "", "fra_FR", "en"},  // three letters: not a two-letter code
    };
    for (const auto& c : cases) {
        // A fresh environment for each row, so no value carries over from the row before.
        PlayerEnvironment env;
        env.lcAll = c.lcAll;
        env.lcMessages = c.lcMessages;
        env.lang = c.lang;
        EXPECT_EQ(OptionParser::defaultLanguage(env), c.expected) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

}  // namespace
}  // namespace hx::desktop
