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
        variants.push_back({seed.name + ": as it is", Damage::Truncated, seed.bytes});
        for (DamagedVariant& variant : hx::test::textVariants(seed.bytes)) {
            variant.name = seed.name + ": " + variant.name;
            variants.push_back(std::move(variant));
        }
    }
    variants.push_back(
        {"scenes nested 100000 deep", Damage::Nested,
         hx::test::nested("<scene name=\"hall\">", "</scene>", 100000) + "<variable name=\"after\" value=\"1\"/>"});
    return variants;
}

class DamagedSavedDocumentsTest : public StateTest {
protected:
    // A fresh manager as at the next launch.
    static HXGameManager& relaunch() {
        HXGameManager::resetShared();
        hx::AutoreleasePool::shared().drain();
        return manager();
    }

    // Everything the scenes, the HUD and the hints read from a loaded profile.
    static void useProfile(HXGameManager& game) {
        for (pugi::xml_node variable : game.getProfile().children("variable")) {
            const std::string name = variable.attribute("name").as_string();
            (void)game.checkVariable(name, "0");
            game.setVariable(name, std::to_string(static_cast<int64_t>(game.getVariable(name)) + 1));
        }
        EXPECT_FALSE(game.loadCurrentSceneName().empty());
        (void)game.XMLNodeByName("hall");
        game.saveInventory(game.loadInventory());
        for (int step = 0; step < 3 * HXJournal::kSlots && game.getNextPage() != 0; ++step) {
        }
        for (int step = 0; step < 3 * HXJournal::kSlots && game.getPrevPage() != 0; ++step) {
        }
        (void)game.dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // What was saved from the damaged file loads and saves again unchanged. (The first save may
    // differ from the damaged file: floats are written with six significant digits.)
    void expectStableRoundTrip(const std::string& file, const std::function<void(HXGameManager&)>& loadAndSave) const {
        loadAndSave(relaunch());
        const std::string saved = readSaved(file);
        const std::string loaded = gameDump(manager());
        loadAndSave(relaunch());
        EXPECT_EQ(readSaved(file), saved);
        EXPECT_EQ(gameDump(manager()), loaded);
    }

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
        if (variant.damage == Damage::Emptied || variant.damage == Damage::RandomBytes) {
            EXPECT_EQ(game.loadCurrentSceneName(), "greenhouse");
            EXPECT_TRUE(game.getHintRecords().empty());
        }
        if (variant.damage == Damage::Nested) {
            EXPECT_TRUE(logHas("XML document nests deeper than 100 levels; read as empty"));
            EXPECT_FALSE(game.getProfile().first_child());
        }
        useProfile(game);
        game.saveCurrentProfile();
        expectStableRoundTrip("current_profile.xml", [](HXGameManager& next) {
            next.loadCurrentProfile();
            next.saveCurrentProfile();
        });
    }
}

TEST_F(DamagedSavedDocumentsTest, WrongValueTypesReadAsZeroFalseOrEmpty) {
    writeSaved("common_state.xml",
               "<current_profile_name/><times_start_scene_visited value=\"many\"/><rated value=\"perhaps\"/>"
               "<hint_status value=\"\"/><music_volume value=\"loud\"/>");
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
    EXPECT_FALSE(manager().checkVariable("v", "0"));
    EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
}

}  // namespace
