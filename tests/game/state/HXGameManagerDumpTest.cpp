/*
 * Drives the shared game manager through its ordinary calls, then compares the JSON it dumps with
 * a literal. dumpJson covers the saved game state and the static dumpAudioJson the sound engine.
 * The first and last tests compare whole objects, so a key added to or dropped from a dump fails
 * here until the expectation follows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/state/StateTestFixture.h"

namespace {

using DumpTest = StateTest;

TEST_F(DumpTest, GameSectionShowsTheSavedState) {
    manager().loadCommonState();
    manager().setVariable("door", "open");
    manager().setVariable("count", "3");
    manager().saveCurrentSceneName("hall");
    manager().saveInventory("key");
    manager().addHint("rose", "none", "greenhouse", "shears", true);
    manager().addPage(3);
    manager().addPage(9);
    // Pages 3 and 9 sit at indexes 0 and 1 and adding a page makes it current, so one step back
    // gives currentPageIndex 0 while lastPageIndex stays 1.
    manager().getPrevPage();
    manager().playTrack("theme");
    manager().musicChanged = true;
    manager().profileClearPending = true;

    const nlohmann::json expected = {
        {"variables", {{"door", "open"}, {"count", "3"}}},
        {"currentScene", "hall"},
        {"inventory", "key"},
        {"hints",
         {{{"item", "rose"}, {"closeup", "none"}, {"location", "greenhouse"}, {"tool", "shears"}, {"hogHint", true}}}},
        {"journal", {{"pages", {3, 9}}, {"currentPageIndex", 0}, {"lastPageIndex", 1}, {"opened", true}}},
        {"hintStatus", 100.0},
        {"musicVolume", 0.75},
        {"soundVolume", 0.75},
        {"currentTrack", "theme"},
        {"musicChanged", true},
        {"timesStartSceneVisited", 0},
        {"rated", false},
        {"showRate", false},
        {"profileClearPending", true},
        {"currentProfileName", "current"}};
    EXPECT_EQ(manager().dumpJson(), expected);
}

TEST_F(DumpTest, DuplicateVariableShowsTheValueTheGameReads) {
    ASSERT_TRUE(manager().getProfile().load_string(
        "<variable name=\"door\" value=\"first\"/><variable name=\"door\" value=\"second\"/>"));
    EXPECT_EQ(manager().dumpJson()["variables"]["door"], "first");
    EXPECT_TRUE(manager().checkVariable("door", "first"));
}

TEST_F(DumpTest, AudioSectionShowsTheAudioEngine) {
    manager().setMusicVolume(0.5f);
    manager().setSoundVolume(0.25f);
    manager().playTrack("theme");
    // Stopping keeps the track loaded: the dump still names its file with playing true, and paused
    // turns true.
    manager().stopTrack();
    // A looped effect resolves to an MP3 in the music folder and is listed under both looped and
    // played; the plain effect is a wav and appears under played alone.
    manager().playLoopedEffect("rain");
    manager().playEffect("bell");
    const std::string music = (dataDir_ / "SFX/Music/theme.MP3").string();
    const std::string rain = (dataDir_ / "SFX/Music/rain.MP3").string();
    const std::string bell = (dataDir_ / "SFX/Sounds/bell.wav").string();
    const nlohmann::json expected = {{"music", {{"file", music}, {"playing", true}, {"paused", true}, {"volume", 0.5}}},
                                     {"effectsVolume", 0.25},
                                     {"looped", {rain}},
                                     {"played", {rain, bell}}};
    EXPECT_EQ(HXGameManager::dumpAudioJson(), expected);
}

}  // namespace
