/*
 * Drives the recording audio engine through its public calls and checks the state it keeps, read
 * back through the getters or an AudioSnapshot. A snapshot shows the moment it was taken, so a
 * test takes another after further calls. Each fixture test has its own engine, while the log,
 * FileUtils and the shared AudioEngine belong to the whole process. The last test works on that
 * shared engine alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/FileUtils.h"
#include "engine/backends/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

class RecordingAudioTest : public ::testing::Test {
protected:
    // The log outlives a single test. Without clearing it, the missing-file test could find a line
    // left by an earlier one.
    void SetUp() override {
        FileUtils::resetShared();
        Log::setEcho(false);
        Log::clearRecentLines();
    }

    RecordingAudioEngine engine;
};

TEST_F(RecordingAudioTest, MusicStatesFollowTheCalls) {
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.playBackgroundMusic("/m/theme.MP3", true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    AudioSnapshot shot = engine.snapshot();
    EXPECT_EQ(shot.music.file, "/m/theme.MP3");
    // Pausing leaves `playing` set in the snapshot and adds `paused`. isBackgroundMusicPlaying()
    // is true only for music that was started and is not paused.
    EXPECT_TRUE(shot.music.playing);
    EXPECT_TRUE(shot.music.paused);
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic();
    shot = engine.snapshot();
    EXPECT_FALSE(shot.music.playing);
    EXPECT_FALSE(shot.music.paused);
    // Pausing stopped music does not make it paused.
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.snapshot().music.paused);
}

TEST_F(RecordingAudioTest, LoopedEffectsStayListedUntilStopped) {
    const unsigned rain = engine.playEffect("/s/rain.MP3", true);
    const unsigned bell = engine.playEffect("/s/bell.wav", false);
    const unsigned wind = engine.playEffect("/s/wind.MP3", true);
    EXPECT_NE(rain, 0u);
    EXPECT_NE(rain, bell);
    // The bell was played without looping, so it is not listed. The two loops appear in the order
    // they were started.
    EXPECT_EQ(engine.snapshot().looped, (std::vector<std::string>{"/s/rain.MP3", "/s/wind.MP3"}));
    engine.stopEffect(rain);
    // An id that was never handed out must leave the list as it is.
    engine.stopEffect(12345);
    EXPECT_EQ(engine.snapshot().looped, (std::vector<std::string>{"/s/wind.MP3"}));
    engine.stopAllEffects();
    EXPECT_TRUE(engine.snapshot().looped.empty());
    // `played` is a history: stopping effects takes nothing out of it.
    EXPECT_EQ(engine.snapshot().played.size(), 3u);
    // This id was already ended by stopAllEffects(); stopping it again must be accepted.
    engine.stopEffect(wind);
}

TEST_F(RecordingAudioTest, PlayedKeepsTheLastFiftyEffects) {
    for (int i = 0; i < 60; ++i) {
        engine.playEffect("/s/" + std::to_string(i) + ".wav", false);
    }
    const AudioSnapshot shot = engine.snapshot();
    ASSERT_EQ(shot.played.size(), RecordingAudioEngine::kKeptEffects);
    // Of the 60 effects, 0 to 9 have been dropped from the front, which leaves 10 to 59.
    EXPECT_EQ(shot.played.front(), "/s/10.wav");
    EXPECT_EQ(shot.played.back(), "/s/59.wav");
}

TEST_F(RecordingAudioTest, VolumesAreClampedToTheUnitRange) {
    // NaN compares false with every number, so a clamp made of plain comparisons can let it
    // through; here it must become 0.
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1, 1}};
    for (const auto& [given, kept] : cases) {
        engine.setBackgroundMusicVolume(given);
        engine.setEffectsVolume(given);
        EXPECT_FLOAT_EQ(engine.getBackgroundMusicVolume(), kept) << given;
        EXPECT_FLOAT_EQ(engine.snapshot().effectsVolume, kept) << given;
    }
}

TEST_F(RecordingAudioTest, PreloadingAndUnloadingAreRemembered) {
    // The same path goes to both kinds of preload, so that unloading the effect shows the two
    // records are separate.
    engine.preloadEffect("/s/a.MP3");
    engine.preloadBackgroundMusic("/s/a.MP3");
    EXPECT_TRUE(engine.isEffectPreloaded("/s/a.MP3"));
    EXPECT_TRUE(engine.isMusicPreloaded("/s/a.MP3"));
    engine.unloadEffect("/s/a.MP3");
    EXPECT_FALSE(engine.isEffectPreloaded("/s/a.MP3"));
    EXPECT_TRUE(engine.isMusicPreloaded("/s/a.MP3"));
}

TEST_F(RecordingAudioTest, MissingFilesAreLoggedButStillRecorded) {
    engine.playEffect("/no/such/file.wav", false);
    ASSERT_FALSE(Log::recentLines().empty());
    EXPECT_NE(Log::recentLines().back().find("/no/such/file.wav"), std::string::npos);
    EXPECT_EQ(engine.snapshot().played.back(), "/no/such/file.wav");
}

TEST(SharedAudioEngine, DefaultsToRecordingAndCanBeReplaced) {
    AudioEngine::resetShared();
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&AudioEngine::shared()), nullptr);
    auto replacement = std::make_unique<RecordingAudioEngine>();
    // The raw pointer is taken first because the move gives up ownership.
    AudioEngine* installed = replacement.get();
    AudioEngine::setShared(std::move(replacement));
    EXPECT_EQ(&AudioEngine::shared(), installed);
    // Installing null brings the default recording engine back.
    AudioEngine::setShared(nullptr);
    EXPECT_NE(&AudioEngine::shared(), installed);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&AudioEngine::shared()), nullptr);
}

}  // namespace
}  // namespace hx
