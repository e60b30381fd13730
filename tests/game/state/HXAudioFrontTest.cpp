/*
 * Calls the manager's sound functions and reads the outcome from the audio engine: which file was
 * asked for, whether it loops or is paused, and how loud each channel is. Every test starts with
 * music at 0.5 and effects at 0.8. Fades move only when frame() passes time to the scheduler, so
 * the volume after a given number of frames can be worked out by hand. A fade's direction is 1 for
 * rising, -1 for falling and 0 once it has ended.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/game/state/StateTestFixture.h"

namespace {

class AudioFrontTest : public StateTest {
protected:
    // The two volumes differ, so a value that lands on the wrong channel shows up in the checks.
    void SetUp() override {
        StateTest::SetUp();
        manager().setMusicVolume(0.5f);
        manager().setSoundVolume(0.8f);
    }

    // One frame of the engine: the scheduler drives the manager's update.
    static void frame(float dt) { hx::Scheduler::shared().update(dt); }

    [[nodiscard]] std::string data(const std::string& name) const { return (dataDir_ / name).string(); }
};

TEST_F(AudioFrontTest, SoundNamesBecomePathsWithTheirOwnExtensions) {
    manager().playEffect("lab_lightning");
    manager().playOrganNote("c4");
    manager().playLoopedEffect("lab_lightning");
    const hx::AudioSnapshot shot = audio().snapshot();
    // The call decides folder and extension, so "lab_lightning" names two different files here.
    // The case of ".MP3" counts on file systems that tell upper from lower case. A looped effect
    // is listed under both played and looped.
    EXPECT_EQ(shot.played, (std::deque<std::string>{data("SFX/Sounds/lab_lightning.wav"), data("SFX/Organ/c4.mp3"),
                                                    data("SFX/Music/lab_lightning.MP3")}));
    EXPECT_EQ(shot.looped, (std::vector<std::string>{data("SFX/Music/lab_lightning.MP3")}));
}

TEST_F(AudioFrontTest, PathsResolveThroughTheFileUtilities) {
    hx::FileUtils::shared().addSearchPath((dataDir_ / "extra").string());
    writeData("extra/SFX/Sounds/bell.wav", "RIFF");
    manager().playEffect("bell");
    // The manager's relative name is looked up in the search paths at the time of playing, so the
    // file under "extra" is found.
    EXPECT_EQ(audio().snapshot().played.back(), data("extra/SFX/Sounds/bell.wav"));
}

TEST_F(AudioFrontTest, TracksLoopAndStoppingPausesThem) {
    manager().preloadTrack("theme");
    manager().preloadEffect("rain");
    EXPECT_TRUE(audio().isMusicPreloaded(data("SFX/Music/theme.MP3")));
    // Preloading an effect uses the folder and extension of looped effects, not those of
    // playEffect.
    EXPECT_TRUE(audio().isEffectPreloaded(data("SFX/Music/rain.MP3")));
    manager().playTrack("theme");
    EXPECT_EQ(manager().getCurrentTrack(), "theme");
    EXPECT_EQ(audio().snapshot().music.file, data("SFX/Music/theme.MP3"));
    EXPECT_TRUE(audio().musicLoops());
    manager().stopTrack();
    // A stopped track still counts as playing; only the paused flag tells the difference.
    EXPECT_TRUE(audio().snapshot().music.playing);
    EXPECT_TRUE(audio().snapshot().music.paused);
    manager().playLoopedEffect("rain");
    manager().stopAllEffects();
    EXPECT_TRUE(audio().snapshot().looped.empty());
}

TEST_F(AudioFrontTest, MissingSoundFilesAreLoggedOnly) {
    manager().playEffect("nothing_here");
    EXPECT_TRUE(logHas("no sound file"));
}

TEST_F(AudioFrontTest, VolumeChangesReachTheEngineAtOnce) {
    // No frame has run since SetUp, so the setters themselves passed the values on.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
    EXPECT_FLOAT_EQ(manager().getMusicVolume(), 0.5f);
}

TEST_F(AudioFrontTest, FadeOutFallsLinearlyToSilenceAtExactFrames) {
    manager().fadeMusic(-1, 1);
    // A quarter of the one second takes a quarter of 0.5 away, which is 0.125 per frame.
    const float expected[] = {0.375f, 0.25f, 0.125f, 0};
    for (float volume : expected) {
        frame(0.25f);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), volume);
    }
    EXPECT_EQ(manager().getAudio().musicFade().direction, 0);
    // After the fade the volume stays where it ended.
    frame(0.25f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
}

TEST_F(AudioFrontTest, FadeInRisesLinearlyToThePlayersVolume) {
    manager().fadeEffects(1, 2);
    // The rise starts from silence although the effects were at 0.8: 0.8 * 0.25 / 2 = 0.1 per
    // frame.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    for (float volume : expected) {
        frame(0.25f);
        EXPECT_NEAR(audio().getEffectsVolume(), volume, 1e-6f);
    }
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
    EXPECT_EQ(manager().getAudio().effectsFade().direction, 0);
}

TEST_F(AudioFrontTest, NewFadeRestartsFromItsOwnStart) {
    manager().fadeMusic(-1, 1.5f);
    frame(0.75f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.25f);
    manager().fadeMusic(1, 5);
    frame(0.5f);
    // The new fade starts at 0, not at the 0.25 just reached: 0.5 * 0.5 / 5 = 0.05.
    EXPECT_NEAR(audio().getBackgroundMusicVolume(), 0.05f, 1e-6f);
}

TEST_F(AudioFrontTest, DirectionZeroLeavesARunningFadeAlone) {
    manager().fadeMusic(-1, 1);
    frame(0.25f);
    manager().fadeMusic(0, 3);
    // The 3 seconds are ignored as well; the old fade keeps its length of 1 with 0.75 left.
    EXPECT_FLOAT_EQ(manager().getAudio().musicFade().timeLeft, 0.75f);
    EXPECT_FLOAT_EQ(manager().getAudio().musicFade().duration, 1);
    frame(0.25f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.25f);
}

TEST_F(AudioFrontTest, ShortFadeReachesFullVolumeAtTheFirstFrame) {
    // The fade is shorter than one frame, so the step has to stop at the player's volume instead
    // of overshooting it.
    manager().fadeMusic(1, 0.01f);
    frame(1.0f / 60);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(manager().getAudio().musicFade().direction, 0);
}

TEST_F(AudioFrontTest, FadesOfNoLengthEndAtOnce) {
    // Zero cannot be divided by, and NaN fails every ordered comparison, so a plain "<= 0" test
    // would miss it.
    const float lengths[] = {0, -1, std::numeric_limits<float>::quiet_NaN()};
    for (float seconds : lengths) {
        // Puts the engine back to 0.5, so that the silence left by the previous round cannot
        // satisfy the check.
        manager().setMusicVolume(0.5f);
        manager().fadeMusic(-1, seconds);
        frame(1.0f / 60);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0) << seconds;
        EXPECT_EQ(manager().getAudio().musicFade().direction, 0) << seconds;
    }
}

TEST_F(AudioFrontTest, FadesUseTheFirstStartVolumes) {
    // On a first start the volumes reach the audio engine only through the first fade step.
    HXGameManager::resetShared();
    // With both singletons new, the volumes of SetUp are gone and the engine is at its own 1.
    hx::AudioEngine::resetShared();
    manager().loadCommonState();
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1);
    manager().fadeMusic(1, 1);
    frame(0.5f);
    // Half of the default music volume: 0.75 * 0.5.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.375f);
}

}  // namespace
