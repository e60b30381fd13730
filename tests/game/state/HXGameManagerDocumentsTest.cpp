/*
 * Checks the two XML documents the manager keeps on disk, the common state with the settings and
 * the profile with the player's progress, both by their exact text and by loading them again.
 * loadCommonState comes first in nearly every test, since it reads the settings, learns the
 * profile name and loads that profile too. Later calls change the state in memory, and the two
 * save calls hand it to a writer thread. Resetting the shared manager stands for a restart, after
 * which only the files can supply the values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/game/state/StateTestFixture.h"

namespace {

// Compared as a whole file, so the order of the elements, the spacing and the final newline all
// count. The elements stand side by side with no root around them.
const char* const kFirstStartCommonState =
    "<?xml version=\"1.0\"?>\n"
    "<current_profile_name value=\"current\" />\n"
    "<music_volume value=\"0.75\" />\n"
    "<sound_volume value=\"0.75\" />\n"
    "<times_start_scene_visited value=\"0\" />\n"
    "<rated value=\"false\" />\n"
    "<show_rate value=\"false\" />\n"
    "<hint_status value=\"100\" />\n";

// Even an unplayed profile gets its hints and journal elements. The page is stored as an index,
// and -1 means that the journal has no pages.
const char* const kFirstStartProfile =
    "<?xml version=\"1.0\"?>\n"
    "<hints />\n"
    "<journal current_page=\"-1\" opened=\"true\" />\n";

using DocumentsTest = StateTest;

TEST_F(DocumentsTest, FirstStartUsesTheDefaults) {
    manager().loadCommonState();
    EXPECT_FLOAT_EQ(manager().getMusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(manager().getSoundVolume(), 0.75f);
    EXPECT_FLOAT_EQ(manager().hintStatus, 100);
    EXPECT_EQ(manager().currentProfileName, "current");
    EXPECT_EQ(manager().profilePath(), (saveDir_ / "current_profile.xml").string());
    // With no current_scene element in the profile, the name falls back to "greenhouse".
    EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
    EXPECT_TRUE(logHas("No common state found, creating one"));
    // The volumes reach the audio engine only with the first fade step or volume change.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1);
    EXPECT_FALSE(hx::FileUtils::shared().isPopupNotify());
}

TEST_F(DocumentsTest, FirstStartWritesTheExactDocuments) {
    manager().loadCommonState();
    manager().saveCommonState();
    manager().saveCurrentProfile();
    EXPECT_EQ(readSaved("common_state.xml"), kFirstStartCommonState);
    EXPECT_EQ(readSaved("current_profile.xml"), kFirstStartProfile);
}

TEST_F(DocumentsTest, ProfileAfterPlayHasOneTabPerLevelAndKeysInOrderOfLastWrite) {
    manager().loadCommonState();
    manager().setVariable("door", "1");
    manager().saveCurrentSceneName("hall");
    manager().saveInventory("key,lantern");
    manager().addHint("rose", "none", "greenhouse", "shears", false);
    manager().addPage(3);
    manager().setVariable("count", "2");
    // Writing a key again removes its element and appends a new one, so "door" ends up behind
    // "count" although it was set first.
    manager().setVariable("door", "open");
    manager().saveCurrentProfile();
    // The hints and the journal are added by the save itself and therefore come last. Page 3 is
    // the only page, so current_page is its index 0, and the list keeps a space after each number.
    EXPECT_EQ(readSaved("current_profile.xml"),
              "<?xml version=\"1.0\"?>\n"
              "<current_scene name=\"hall\" />\n"
              "<inventory>key,lantern</inventory>\n"
              "<variable name=\"count\" value=\"2\" />\n"
              "<variable name=\"door\" value=\"open\" />\n"
              "<hints>\n"
              "\t<hint item=\"rose\" closeup=\"none\" location=\"greenhouse\" tool=\"shears\" hog_hint=\"false\" />\n"
              "</hints>\n"
              "<journal current_page=\"0\" opened=\"true\">3 </journal>\n");
}

TEST_F(DocumentsTest, CommonStateRoundTripsAndRewrittenKeysMoveToTheEnd) {
    // The settings are in a different order from the one the manager writes, with an unknown one
    // among them, so loading has to go by element name.
    writeSaved("common_state.xml",
               "<hint_status value=\"40.5\"/>\n<unknown_setting value=\"x\"/>\n<rated value=\"true\"/>\n"
               "<current_profile_name value=\"anna\"/>\n<music_volume value=\"0.3\"/>\n"
               "<sound_volume value=\"1\"/>\n<times_start_scene_visited value=\"12\"/>\n"
               "<show_rate value=\"true\"/>\n");
    manager().loadCommonState();
    EXPECT_EQ(manager().currentProfileName, "anna");
    EXPECT_FLOAT_EQ(manager().getMusicVolume(), 0.3f);
    // Unlike on a first start, volumes read from an existing file reach the engine during the
    // load.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1);
    EXPECT_EQ(manager().timesStartSceneVisited, 12);
    EXPECT_TRUE(manager().rated);
    EXPECT_TRUE(manager().showRate);
    EXPECT_FLOAT_EQ(manager().hintStatus, 40.5f);
    EXPECT_EQ(manager().profilePath(), (saveDir_ / "anna_profile.xml").string());

    manager().saveCommonState();
    // Each known key is removed and appended in the manager's own order. That moves hint_status
    // from first to last and leaves the unknown setting, which is kept but not rewritten, at the
    // top.
    const char* const expected =
        "<?xml version=\"1.0\"?>\n"
        "<unknown_setting value=\"x\" />\n"
        "<current_profile_name value=\"anna\" />\n"
        "<music_volume value=\"0.3\" />\n"
        "<sound_volume value=\"1\" />\n"
        "<times_start_scene_visited value=\"12\" />\n"
        "<rated value=\"true\" />\n"
        "<show_rate value=\"true\" />\n"
        "<hint_status value=\"40.5\" />\n";
    EXPECT_EQ(readSaved("common_state.xml"), expected);

    // Loading what was saved and saving again changes nothing.
    HXGameManager::resetShared();
    manager().loadCommonState();
    manager().saveCommonState();
    EXPECT_EQ(readSaved("common_state.xml"), expected);
}

TEST_F(DocumentsTest, MissingMusicVolumeReadsAsSilence) {
    writeSaved("common_state.xml", "<sound_volume value=\"0.5\"/>");
    // A known non-zero level, so that the 0 checked below must have come from the load.
    audio().setBackgroundMusicVolume(1);
    manager().loadCommonState();
    // The default of 0.75 applies only when the whole file is missing. In a file that exists, an
    // absent volume reads as 0.
    EXPECT_FLOAT_EQ(manager().getMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.5f);
    // A missing profile name is taken as it is: the profile file is "_profile.xml".
    EXPECT_EQ(manager().currentProfileName, "");
    manager().saveCurrentProfile();
    EXPECT_TRUE(savedExists("_profile.xml"));
}

TEST_F(DocumentsTest, ProfileNameCannotLeadOutOfTheWritableDirectory) {
    writeSaved("common_state.xml", "<current_profile_name value=\"../../elsewhere/anna\"/>");
    manager().loadCommonState();
    EXPECT_EQ(manager().currentProfileName, "../../elsewhere/anna");
    // Each slash becomes an underscore while the dots stay, which leaves a single file name inside
    // the save directory. The profile name itself keeps its original text.
    EXPECT_EQ(manager().profilePath(), (saveDir_ / ".._.._elsewhere_anna_profile.xml").string());
    manager().saveCurrentProfile();
    EXPECT_TRUE(savedExists(".._.._elsewhere_anna_profile.xml"));
}

TEST_F(DocumentsTest, EmptyCommonStateFileCountsAsMissing) {
    writeSaved("common_state.xml", "");
    manager().loadCommonState();
    // An empty file takes the same path as a first start, defaults included.
    EXPECT_TRUE(logHas("No common state found, creating one"));
    EXPECT_FLOAT_EQ(manager().hintStatus, 100);
}

TEST_F(DocumentsTest, ProfileRoundTripRestoresEveryPart) {
    manager().loadCommonState();
    manager().setVariable("door", "open");
    manager().saveCurrentSceneName("hall");
    manager().saveInventory("key");
    manager().addHint("rose bush", "glass case", "greenhouse", "none", true);
    manager().addPage(3);
    manager().addPage(9);
    // Leaves the journal on page 3 rather than on the last page, so a load that simply went to the
    // end would be noticed.
    manager().getPrevPage();
    manager().setJournalOpened(false);
    manager().saveCurrentProfile();

    // From here on the values can only come from the files.
    HXGameManager::resetShared();
    manager().loadCommonState();
    EXPECT_TRUE(manager().checkVariable("door", "open"));
    EXPECT_EQ(manager().loadCurrentSceneName(), "hall");
    EXPECT_EQ(manager().loadInventory(), "key");
    ASSERT_EQ(manager().getHintRecords().size(), 1u);
    // The item and closeup names contain spaces, which must survive as attribute text.
    EXPECT_TRUE(manager().getHintRecords()[0]->equals("rose bush", "glass case", "greenhouse", "none", true));
    EXPECT_EQ(manager().getJournal().pages(), (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(manager().getCurrentPage(), 3);
    EXPECT_FALSE(manager().isJournalOpened());
    // Saving again rewrites the hints at the end; the journal element keeps its place.
    manager().saveCurrentProfile();
    // In a new profile the hints are written before the journal. Here both were loaded, and only
    // the hints element is removed and appended again, so the order turns round.
    EXPECT_EQ(
        readSaved("current_profile.xml"),
        "<?xml version=\"1.0\"?>\n"
        "<variable name=\"door\" value=\"open\" />\n"
        "<current_scene name=\"hall\" />\n"
        "<inventory>key</inventory>\n"
        "<journal current_page=\"0\" opened=\"false\">3 9 </journal>\n"
        "<hints>\n"
        "\t<hint item=\"rose bush\" closeup=\"glass case\" location=\"greenhouse\" tool=\"none\" hog_hint=\"true\" />\n"
        "</hints>\n");
}

// Saves reach the disk on the writer's thread; loading right after a save must still read it.
TEST_F(DocumentsTest, LoadingRightAfterASaveReadsWhatWasSaved) {
    manager().loadCommonState();
    // The values change with every round, so a load that overtook the pending write would return
    // the number of the round before, or nothing in the first.
    for (int round = 1; round <= 5; ++round) {
        manager().timesStartSceneVisited = round;
        manager().setVariable("round", std::to_string(round));
        manager().saveCommonState();
        manager().saveCurrentProfile();
        HXGameManager::resetShared();
        manager().loadCommonState();
        EXPECT_EQ(manager().timesStartSceneVisited, round);
        // The variable was set as text and is read back as a number.
        EXPECT_EQ(manager().getVariable("round"), round);
    }
}

TEST_F(DocumentsTest, MalformedFilesKeepWhatParsedAndLogTheOutcome) {
    // The text breaks off inside the third element; the two complete ones before it must still
    // count.
    writeSaved("common_state.xml",
               "<current_profile_name value=\"current\"/><music_volume value=\"0.5\"/><sound_volume value=");
    writeSaved("current_profile.xml", "<variable name=\"a\" value=\"1\"/><variable name=");
    manager().loadCommonState();
    EXPECT_FLOAT_EQ(manager().getMusicVolume(), 0.5f);
    // The profile is cut off in the same way, and its first variable survives. It was loaded by
    // loadCommonState too, after the name "current" had been read.
    EXPECT_EQ(manager().getVariable("a"), 1);
    EXPECT_TRUE(logHas("Loading current state"));
    EXPECT_TRUE(logHas("Error parsing"));
}

TEST_F(DocumentsTest, FailedWriteKeepsThePreviousFileAndIsLogged) {
    manager().loadCommonState();
    manager().saveCommonState();
    manager().saveCurrentProfile();
    // Reference copies of a successful save, against which the files are compared after the failed
    // one.
    const std::string commonBefore = readSaved("common_state.xml");
    const std::string profileBefore = readSaved("current_profile.xml");

    // The temporary file of the atomic write cannot be created (a directory is in its way; this
    // fails for every user, root included).
    std::filesystem::create_directory(saveDir_ / "common_state.xml.tmp");
    std::filesystem::create_directory(saveDir_ / "current_profile.xml.tmp");
    // Both documents are changed, so a write that did get through would alter the files and fail
    // the comparison.
    manager().hintStatus = 10;
    manager().setVariable("door", "open");
    // Drops the earlier lines, so the messages looked for below must come from these two saves.
    hx::Log::clearRecentLines();
    manager().saveCommonState();
    manager().saveCurrentProfile();

    // The files are read before the log is checked, because reading waits for the writer thread
    // and the failure is logged only once the write has been tried.
    EXPECT_EQ(readSaved("common_state.xml"), commonBefore);
    EXPECT_EQ(readSaved("current_profile.xml"), profileBefore);
    EXPECT_TRUE(logHas("saving \"" + (saveDir_ / "common_state.xml").string() + "\" failed"));
    EXPECT_TRUE(logHas("saving \"" + (saveDir_ / "current_profile.xml").string() + "\" failed"));
}

TEST_F(DocumentsTest, ReadOnlyDirectoryKeepsThePreviousFileAndIsLogged) {
    // The permission bits set below have no effect on root, so the save would succeed and the test
    // would prove nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    manager().loadCommonState();
    manager().saveCommonState();
    const std::string before = readSaved("common_state.xml");
    // Read and execute still allow the old file to be opened, but no new file can be created in
    // the folder, and the atomic write needs a temporary one.
    std::filesystem::permissions(saveDir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    manager().hintStatus = 10;
    manager().saveCommonState();
    // Reading waits for the save, which meets the folder still read-only.
    EXPECT_EQ(readSaved("common_state.xml"), before);
    // Without write permission the contents of the folder could not be deleted afterwards.
    std::filesystem::permissions(saveDir_, std::filesystem::perms::owner_all);
    EXPECT_TRUE(logHas("failed, the previous file is kept"));
}

TEST_F(DocumentsTest, ClearProfileEmptiesTheDocumentButKeepsHintRecords) {
    manager().loadCommonState();
    manager().setVariable("door", "open");
    manager().saveCurrentSceneName("hall");
    manager().addHint("rose", "none", "greenhouse", "none", false);
    manager().addPage(4);
    manager().clearProfile();
    EXPECT_FALSE(manager().getProfile().first_child());
    EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
    // An empty journal reports page number 0, while its last index is -1.
    EXPECT_EQ(manager().getCurrentPage(), 0);
    EXPECT_EQ(manager().getJournal().lastPageIndex(), -1);
    EXPECT_TRUE(manager().isJournalOpened());
    // The hint records are held outside the document, so emptying it does not touch them.
    EXPECT_EQ(manager().getHintRecords().size(), 1u);
}

TEST_F(DocumentsTest, SaveValueForKeyWritesEachTypeAsText) {
    pugi::xml_document document;
    HXGameManager::saveXMLValueForKey(document, "f", 0.1f);
    HXGameManager::saveXMLValueForKey(document, "i", -7);
    HXGameManager::saveXMLValueForKey(document, "b", true);
    // A string literal converts to bool more readily than to std::string, so this line also checks
    // that the text does not end up as "true".
    HXGameManager::saveXMLValueForKey(document, "s", "text");
    // The second write replaces the 0.1 and moves "f" behind the other keys. The value comes out
    // in exponent form.
    HXGameManager::saveXMLValueForKey(document, "f", 2.5e-7f);
    EXPECT_EQ(HXXmlValues::serialize(document),
              "<?xml version=\"1.0\"?>\n<i value=\"-7\" />\n<b value=\"true\" />\n<s value=\"text\" />\n"
              "<f value=\"2.5e-07\" />\n");
}

TEST_F(DocumentsTest, SceneNodesReplaceTheirNamesake) {
    manager().loadCommonState();
    pugi::xml_document built;
    pugi::xml_node hall = built.append_child("scene");
    hall.append_attribute("name").set_value("hall");
    hall.append_child("sprite").append_attribute("opacity").set_value("0");
    manager().saveXMLNode(hall);
    manager().saveCurrentSceneName("hall");
    // The profile holds a copy in its own document, so this edit reaches it only through the
    // second save.
    hall.child("sprite").attribute("opacity").set_value("255");
    manager().saveXMLNode(hall);

    EXPECT_EQ(manager().XMLNodeByName("hall").child("sprite").attribute("opacity").as_int(), 255);
    // An unknown name gives an empty node, which tests as false.
    EXPECT_FALSE(manager().XMLNodeByName("garden"));
    int scenes = 0;
    for ([[maybe_unused]] pugi::xml_node scene : manager().getProfile().children("scene")) {
        ++scenes;
    }
    EXPECT_EQ(scenes, 1);
    // current_scene was written after the first save, so "scene" can be last only if the old
    // element was removed and a new one appended.
    EXPECT_STREQ(manager().getProfile().last_child().name(), "scene");

    // Saving the stored element itself back is safe.
    manager().saveXMLNode(manager().XMLNodeByName("hall"));
    // The argument was the very element being replaced, so its content has to be copied before the
    // old one is removed.
    EXPECT_EQ(manager().XMLNodeByName("hall").child("sprite").attribute("opacity").as_int(), 255);
}

}  // namespace
