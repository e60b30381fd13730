/*
 * Loads damaged common state and profile files through a relaunched game manager and checks that
 * it comes up usable, that what it then saves is stable, and that the damaged original is kept
 * aside. The variants come from damagedDocuments; a test writes one, calls relaunch so that
 * nothing is left in memory, loads, saves, and hands over to expectStableRoundTrip. The last two
 * tests cover the opposite ends: files the game wrote itself, and well-formed files with values of
 * the wrong type.
 */
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/game/state/StateTestFixture.h"
#include "tests/support/DamagedVariants.h"
#include "tests/support/SeedCorpus.h"

namespace {

using hx::test::Damage;
using hx::test::DamagedVariant;

// Damaged copies of every seed of the saved-documents fuzz target, and one nested far too deep.
std::vector<DamagedVariant> damagedDocuments() {
    std::vector<DamagedVariant> variants;
    for (const hx::test::CorpusFile& seed : hx::test::seedCorpus("fuzz_saved_documents")) {
        // The undamaged seed needs some tag. The tests below branch on Emptied, RandomBytes and
        // Nested, so Truncated gives it the general checks alone.
        variants.push_back({seed.name + ": as it is", Damage::Truncated, seed.bytes});
        for (DamagedVariant& variant : hx::test::textVariants(seed.bytes)) {
            variant.name = seed.name + ": " + variant.name;
            variants.push_back(std::move(variant));
        }
    }
    // The variable after the nested part is well formed, but it must be dropped too: the profile
    // test expects a document this deep to have no children at all.
    variants.push_back(
        {"scenes nested 100000 deep", Damage::Nested,
         hx::test::nested("<scene name=\"hall\">", "</scene>", 100000) + "<variable name=\"after\" value=\"1\"/>"});
    return variants;
}

class DamagedSavedDocumentsTest : public StateTest {
protected:
    // A fresh manager as at the next launch.
    static HXGameManager& relaunch() {
        // The pool is drained after the reset and before the next manager is asked for, so
        // autoreleased leftovers of the old one do not reach into the new launch. References taken
        // from an earlier relaunch must not be used after this.
        HXGameManager::resetShared();
        hx::AutoreleasePool::shared().drain();
        return manager();
    }

    // Everything the scenes, the HUD and the hints read from a loaded profile.
    static void useProfile(HXGameManager& game) {
        for (pugi::xml_node variable : game.getProfile().children("variable")) {
            const std::string name = variable.attribute("name").as_string();
            (void)game.checkVariable(name, "0");
            // The value is widened to 64 bits before 1 is added, so a 32-bit 2147483647 gives
            // 2147483648 instead of overflowing. Text such as "seven" reads as 0 and becomes 1.
            game.setVariable(name, std::to_string(static_cast<int64_t>(game.getVariable(name)) + 1));
        }
        EXPECT_FALSE(game.loadCurrentSceneName().empty());
        (void)game.XMLNodeByName("hall");
        game.saveInventory(game.loadInventory());
        // Paging ends at page 0. The limit of three times the slots ends it as well when damaged
        // page data never leads there.
        for (int step = 0; step < 3 * HXJournal::kSlots && game.getNextPage() != 0; ++step) {
        }
        for (int step = 0; step < 3 * HXJournal::kSlots && game.getPrevPage() != 0; ++step) {
        }
        (void)game.dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // What was saved from the damaged file loads and saves again unchanged. (The first save may
    // differ from the damaged file: floats are written with six significant digits.)
    void expectStableRoundTrip(const std::string& file, const std::function<void(HXGameManager&)>& loadAndSave) const {
        // The caller has already loaded the damaged file and saved once. This pass reads that
        // clean save and writes it again; its text and its dump are the baseline for the pass that
        // follows.
        loadAndSave(relaunch());
        const std::string saved = readSaved(file);
        const std::string loaded = gameDump(manager());
        loadAndSave(relaunch());
        EXPECT_EQ(readSaved(file), saved);
        EXPECT_EQ(gameDump(manager()), loaded);
    }

    // Damaged profiles can hold bytes that are not UTF-8, on which dump throws by default; the
    // replace handler writes a replacement character instead. An indent of -1 gives one compact
    // line, easy to compare.
    static std::string gameDump(const HXGameManager& game) {
        return game.dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};

TEST_F(DamagedSavedDocumentsTest, ADamagedCommonStateLoadsAndWhatIsSavedThenLoadsTheSame) {
    for (const DamagedVariant& variant : damagedDocuments()) {
        SCOPED_TRACE(variant.name);
        writeSaved("common_state.xml", variant.bytes);
        hx::Log::clearRecentLines();
        relaunch().loadCommonState();
        if (variant.damage == Damage::Emptied) {
            // An empty file counts as no state, so the defaults apply: music at 0.75 and hints at
            // 100, not the zeros that unreadable values give.
            EXPECT_TRUE(logHas("No common state found, creating one"));
            EXPECT_EQ(manager().currentProfileName, "current");
            EXPECT_FLOAT_EQ(manager().getMusicVolume(), 0.75f);
            EXPECT_FLOAT_EQ(manager().hintStatus, 100);
        }
        manager().saveCommonState();
        expectStableRoundTrip("common_state.xml", [](HXGameManager& game) {
            game.loadCommonState();
            game.saveCommonState();
        });
    }
}

TEST_F(DamagedSavedDocumentsTest, ADamagedProfileLoadsAndWhatIsSavedThenLoadsTheSame) {
    for (const DamagedVariant& variant : damagedDocuments()) {
        SCOPED_TRACE(variant.name);
        writeSaved("current_profile.xml", variant.bytes);
        hx::Log::clearRecentLines();
        HXGameManager& game = relaunch();
        game.loadCurrentProfile();
        // Nothing of such a profile can be used, so the game starts over in the first location
        // with no hint records.
        if (variant.damage == Damage::Emptied || variant.damage == Damage::RandomBytes) {
            EXPECT_EQ(game.loadCurrentSceneName(), "greenhouse");
            EXPECT_TRUE(game.getHintRecords().empty());
        }
        if (variant.damage == Damage::Nested) {
            EXPECT_TRUE(logHas("XML document nests deeper than 100 levels; read as empty"));
            EXPECT_FALSE(game.getProfile().first_child());
        }
        // Use comes before saving, so the round trip covers the changed variables and the
        // rewritten inventory too, not just what was loaded.
        useProfile(game);
        game.saveCurrentProfile();
        expectStableRoundTrip("current_profile.xml", [](HXGameManager& next) {
            next.loadCurrentProfile();
            next.saveCurrentProfile();
        });
    }
}

// A file that did not load whole is kept aside before any save can overwrite it, and the log says
// which file it was and where it went; the next damaged one replaces the older copy.
TEST_F(DamagedSavedDocumentsTest, AFileThatDidNotLoadWholeIsKeptAsDamagedBeforeTheNextSave) {
    // The last field is the piece of the log line that names the kind of damage. A depth of 200 is
    // enough for the nested case, since the limit is 100 levels.
    const struct {
        const char* what;
        std::string bytes;
        const char* damage;
    } cases[] = {
        {"random bytes", "\x8f\x02qz\xff\x10<\x01", " at offset "},
        {"empty", "", "it is empty or cannot be read"},
        {"cut short", "<variable name=\"door\" value=\"1\"/><current_scene name=\"ha", "at offset"},
        {"text after the elements", "<variable name=\"door\" value=\"1\"/>garbage", "text outside its elements"},
        {"nested too deep", hx::test::nested("<scene>", "</scene>", 200), "it nests too deep"},
    };
    // The loaders hand back the path because the log is searched for the full path, and the
    // profile's path is known from the manager that loaded it.
    const struct {
        const char* file;
        std::function<std::string(HXGameManager&)> load;
    } documents[] = {
        {"common_state.xml",
         [](HXGameManager& game) {
             game.loadCommonState();
             return HXGameManager::commonStatePath();
         }},
        {"current_profile.xml",
         [](HXGameManager& game) {
             game.loadCurrentProfile();
             return game.profilePath();
         }},
    };
    for (const auto& document : documents) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(document.file) + ", " + c.what);
            writeSaved(document.file, c.bytes);
            hx::Log::clearRecentLines();
            HXGameManager& game = relaunch();
            const std::string path = document.load(game);
            EXPECT_TRUE(logHas(path + " is damaged ("));
            EXPECT_TRUE(logHas(c.damage));
            EXPECT_TRUE(logHas("it is kept as " + path + ".damaged"));
            // Both documents are saved whichever one is damaged, and the saves must be finished
            // before the files are compared.
            game.saveCommonState();
            game.saveCurrentProfile();
            hx::testsupport::finishSaves();
            // Earlier rounds left their own copy under this name, so equality here also shows that
            // the older copy was replaced.
            EXPECT_EQ(readSaved(std::string(document.file) + ".damaged"), c.bytes);
            EXPECT_NE(readSaved(document.file), c.bytes);
        }
    }
}

// What the game writes, a new game's empty profile included, is whole and stays where it is.
TEST_F(DamagedSavedDocumentsTest, FilesTheGameWroteAreNotKeptAside) {
    manager().loadCommonState();
    manager().setVariable("door", "1");
    manager().saveCommonState();
    manager().saveCurrentProfile();
    // Reading back what was just written is what would raise a false report of damage; the log is
    // not cleared between the two relaunches, so the last check covers both.
    relaunch().loadCommonState();
    manager().clearProfile();
    manager().saveCurrentProfile();
    relaunch().loadCommonState();
    EXPECT_FALSE(savedExists("common_state.xml.damaged"));
    EXPECT_FALSE(savedExists("current_profile.xml.damaged"));
    EXPECT_FALSE(logHas("is damaged"));
}

TEST_F(DamagedSavedDocumentsTest, WrongValueTypesReadAsZeroFalseOrEmpty) {
    // The elements are present but their values do not parse, so they read as 0 or false. That
    // differs from an empty file, where hint status would be 100.
    writeSaved("common_state.xml",
               "<current_profile_name/><times_start_scene_visited value=\"many\"/><rated value=\"perhaps\"/>"
               "<hint_status value=\"\"/><music_volume value=\"loud\"/>");
    // The profile file is named after the current profile, and that name is empty here, which
    // leaves just the suffix.
    writeSaved(
        "_profile.xml",
        "<variable name=\"v\" value=\"seven\"/><current_scene/><journal current_page=\"x\" opened=\"1\">a b</journal>"
        "<hints><hint/></hints>");
    manager().loadCommonState();
    EXPECT_EQ(manager().currentProfileName, "");
    EXPECT_EQ(manager().timesStartSceneVisited, 0);
    EXPECT_FALSE(manager().rated);
    EXPECT_EQ(manager().hintStatus, 0);
    EXPECT_EQ(manager().getMusicVolume(), 0);
    EXPECT_EQ(manager().getVariable("v"), 0);
    // The number read from "seven" is 0, but checkVariable compares with the stored text, so "0"
    // does not match.
    EXPECT_FALSE(manager().checkVariable("v", "0"));
    EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
}

}  // namespace
