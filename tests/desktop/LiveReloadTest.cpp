/*
 * Runs a player on a small data folder, changes files there while the game is up, and checks what
 * a reload does to the screen and the game state. The usual path is to enter the location, rewrite
 * a file, reload by call or by watch, run frames until the loader is through, and then look at the
 * location, the log and the dump. A reload hands back an empty optional when it went well and a
 * fault otherwise. After a fault the old location has to stay on screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/MessageBox.h"
#include "game/widgets/HXObject.h"
#include "tests/desktop/GameOnPlayerFixture.h"
#include "tests/support/TestNames.h"

namespace hx::desktop::test {
namespace {

// The location "cellar" in a data folder of its own: a lamp that is saved with the location,
// and a string table; tests change the files and reload.
class LiveReloadTest : public GameOnPlayerTest {
protected:
    // The text ends with a newline, so tests can append further elements to it. The lamp starts
    // active here; finding it inactive after a reload therefore proves that saved state was
    // applied.
    static constexpr const char* kCellar = R"(<scene type="plain"/>
<batch file="cellar">
	<sprite frame="lamp" name="lamp" x="100" y="100" active="true"><script>set_variable(lit, 1);</script></sprite>
</batch>
<save>lamp</save>
)";
    // Run once after the player is made and again after a reload, before the location on screen is
    // inspected.
    static constexpr int64_t kSettleFrames = 240;  // the loader and its fades, both ways

    // The base comes first because the data folder's name is built from its saveDir. The folder
    // must be named before write() is called, and emptied so that files left by an earlier run
    // cannot take part.
    void SetUp() override {
        GameOnPlayerTest::SetUp();
        options.dataDir = options.saveDir + "-data";
        std::filesystem::remove_all(options.dataDir);
        options.startLocation = "cellar";
        write("Scenes/cellar.xml", kCellar);
        write("Scenes/scene_list.txt", "cellar.xml\n");
        write("Localized/En/strings.xml", R"(<string name="boring">Nothing here</string>)");
    }
    // The data folder is deleted only after the base has torn down, so it still exists during that
    // step.
    void TearDown() override {
        GameOnPlayerTest::TearDown();
        std::filesystem::remove_all(options.dataDir);
    }

    // Tests also compare this path, as a string, with the file named in a fault and in the watch
    // list.
    [[nodiscard]] std::filesystem::path dataFile(const std::string& name) const {
        return std::filesystem::path(options.dataDir) / name;
    }

    // Writes a data file; its time moves on by a second each time, so a watch sees every change.
    void write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = dataFile(name);
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the time set next is not
        // overwritten by a late flush.
        std::ofstream(path, std::ios::binary) << contents;
        // SetUp makes three writes, so a test's first own write is stamped four seconds ahead of
        // the clock. Without the growing offset, two quick writes could carry the same time.
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++writes_));
    }

    // Options a test wants to change, such as watch, have to be set before this call, which makes
    // the player.
    Player& enterCellar() {
        Player& p = makePlayer();
        p.runFrames(kSettleFrames);
        return p;
    }

    // A missing object fails the test but still yields a blank, shared object, so the caller can
    // read a field without going through a null pointer. A location must be on screen.
    static HXObject& objectNamed(const std::string& name) {
        HXObject* object = shownLocation()->objectByName(name);
        EXPECT_NE(object, nullptr) << name;
        static HXObject none;
        return object != nullptr ? *object : none;
    }

    int writes_ = 0;
};

TEST_F(LiveReloadTest, TheLocationIsBuiltFromItsNewDescriptionAndKeepsTheGameState) {
    Player& p = enterCellar();
    // None of this is in the description file: an inactive lamp, a variable and a hint record.
    // What is still there after the reload was carried over.
    shownLocation()->runScript("set_inactive(lamp); set_variable(visits, 3); add_hint(lamp, , cellar);");
    // Kept only to compare addresses; it is not dereferenced after the reload.
    const HXLayer* before = shownLocation();
    write("Scenes/cellar.xml",
          std::string(kCellar) + R"(<batch file="cellar"><sprite frame="candle" x="5" y="5"/></batch>)");

    const auto first = p.reload();
    // The streamed text is evaluated only when the expectation fails, which is when there is a
    // fault to describe.
    EXPECT_FALSE(first.has_value()) << first->describe();
    p.runFrames(kSettleFrames);

    ASSERT_NE(shownLocation(), nullptr);
    EXPECT_NE(shownLocation(), before);
    EXPECT_EQ(shownLocation()->locationName, "cellar");
    EXPECT_NE(shownLocation()->nodeByName("candle"), nullptr);
    EXPECT_FALSE(objectNamed("lamp").active);  // the location's saved state
    EXPECT_EQ(HXGameManager::sharedGameManager()->getVariable("visits"), 3);
    EXPECT_EQ(HXGameManager::sharedGameManager()->getHintRecords().size(), 1u);
    EXPECT_EQ(p.dump()["reload"]["reloads"], 1);
    // The candle is a new sprite but not a saved one, so the order of saved switches is unchanged
    // and no warning is due.
    EXPECT_FALSE(logHas("now saves other sprites"));
}

// Saved switches go to the saved sprites in order: a new lens comes before the lamp and takes its switches.
TEST_F(LiveReloadTest, ANewSavedSpriteIsWarnedAbout) {
    Player& p = enterCellar();
    // The save element still names only the lamp; the lens in the aux element joins the saved
    // sprites all the same.
    write("Scenes/cellar.xml", std::string(kCellar) + R"(<aux><sprite type="lens" name="loupe" x="5" y="5"/></aux>)");
    // The warning goes to the log alone: the reload itself counts as a success.
    ASSERT_FALSE(p.reload().has_value());
    p.runFrames(kSettleFrames);
    EXPECT_NE(shownLocation()->nodeByName("loupe"), nullptr);
    EXPECT_TRUE(logHas("reload: cellar now saves other sprites than before"));
}

TEST_F(LiveReloadTest, TheStringTableIsReadAgain) {
    Player& p = enterCellar();
    write("Localized/En/strings.xml", R"(<string name="boring">Look elsewhere</string>)");
    ASSERT_FALSE(p.reload().has_value());
    // No frames are run first, so the new table has to be in place when reload() returns.
    EXPECT_EQ(HXGameManager::sharedGameManager()->stringByName("boring"), "Look elsewhere");
}

struct FaultCase {
    const char* name;
    std::string file;
    std::string contents;  // "" removes the file
    // 0 stands for a fault without a line, as with a file that is missing.
    int expectedLine;
    std::string expectedMessage;
};

class LiveReloadFaultTest : public LiveReloadTest, public ::testing::WithParamInterface<FaultCase> {};

const FaultCase kFaultCases[] = {
    {"UnclosedElement", "Scenes/cellar.xml", "<scene type=\"plain\"/>\n<batch file=\"cellar\">\n<sprite\n", 3,
     "Error parsing"},
    {"MismatchedTags", "Scenes/cellar.xml", "<scene type=\"plain\"/>\n\n<save>lamp</sav>\n", 3, "mismatch"},
    {"EmptyDescription", "Scenes/cellar.xml", " ", 1, "No document element"},
    {"MissingDescription", "Scenes/cellar.xml", "", 0, "the file is missing"},
    {"BrokenStringTable", "Localized/En/strings.xml", "<string name=\"a\">one</string>\n<string name=\"b\">two\n", 2,
     "mismatch"},
};

// The fault has to show up in three places: the returned value, the last message box and the dump.
// Running the settle frames before comparing the pointer shows that no rebuild was started behind
// the fault.
TEST_P(LiveReloadFaultTest, AFaultIsReportedWithItsLineAndTheLocationStays) {
    const FaultCase& c = GetParam();
    Player& p = enterCellar();
    const HXLayer* before = shownLocation();
    if (c.contents.empty()) {
        std::filesystem::remove(dataFile(c.file));
    } else {
        write(c.file, c.contents);
    }

    const std::optional<ReloadFault> fault = p.reload();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->file, dataFile(c.file).string());
    EXPECT_EQ(fault->line, c.expectedLine);
    EXPECT_NE(fault->message.find(c.expectedMessage), std::string::npos) << fault->message;
    ASSERT_FALSE(MessageBox::shownBoxes().empty());
    EXPECT_EQ(MessageBox::shownBoxes().back().title, LiveReload::kMessageBoxTitle);
    EXPECT_NE(MessageBox::shownBoxes().back().text.find(fault->describe()), std::string::npos);

    p.runFrames(kSettleFrames);
    EXPECT_EQ(shownLocation(), before);
    EXPECT_EQ(p.dump()["reload"]["fault"]["line"], c.expectedLine);
}

INSTANTIATE_TEST_SUITE_P(Files, LiveReloadFaultTest, ::testing::ValuesIn(kFaultCases), hx::test::CaseName());

TEST_F(LiveReloadTest, NothingIsReloadedWhileTheLoaderRuns) {
    Player& p = makePlayer();
    // No frame has run since the player was made, so the loader has not yet put a location on
    // screen and the reload is refused.
    const std::optional<ReloadFault> fault = p.reload();
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->message.find("no location is on screen"), std::string::npos);
}

TEST_F(LiveReloadTest, AWatchReloadsOnceTheDescriptionChanges) {
    options.watch = true;
    Player& p = enterCellar();
    // With the files untouched, watching alone must not count as a change.
    p.runFrames(10);
    EXPECT_EQ(p.dump()["reload"]["reloads"], 0);
    EXPECT_EQ(p.dump()["reload"]["watching"][0], dataFile("Scenes/cellar.xml").string());

    write("Scenes/cellar.xml", std::string(kCellar) + "<!-- moved the lamp -->\n");
    // One frame is enough for the watch to notice the new file time and count the reload.
    p.runFrames(1);
    EXPECT_EQ(p.dump()["reload"]["reloads"], 1);
    p.runFrames(kSettleFrames);
    // Still 1 after the location was rebuilt: one write gives one reload, not one for each later
    // look at the file.
    EXPECT_EQ(p.dump()["reload"]["reloads"], 1);
    EXPECT_EQ(shownLocation()->locationName, "cellar");
}

}  // namespace
}  // namespace hx::desktop::test
