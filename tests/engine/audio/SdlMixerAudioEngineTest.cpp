/*
 * Checks the SDL mixer backend without sound hardware: when it opens its device, and that missing
 * files leave a log line and a record but no playing music.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/FileUtils.h"
#include "engine/backends/sdl/SdlMixerAudioEngine.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

// Only SDL's dummy driver is ever opened here: no real audio device.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument overwrites a driver already set in the environment. This must happen
        // before an engine opens its device, since SDL reads the variable when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::resetShared();
        Log::setEcho(false);
        Log::clearRecentLines();
    }
};

TEST_F(SdlMixerAudioTest, OpensTheDeviceOnlyWhenNeeded) {
    SdlMixerAudioEngine engine;
    // Volumes are kept by the engine itself, so setting them needs no device.
    engine.setBackgroundMusicVolume(0.5f);
    engine.setEffectsVolume(0.25f);
    engine.stopAllEffects();
    EXPECT_FALSE(engine.isDeviceOpen());
    EXPECT_FALSE(engine.isSilent());
    EXPECT_FLOAT_EQ(engine.getBackgroundMusicVolume(), 0.5f);
}

TEST_F(SdlMixerAudioTest, MissingFilesAreLoggedAndNeverFatal) {
    SdlMixerAudioEngine engine;
    engine.playBackgroundMusic("/no/such/theme.MP3", true);
    const unsigned id = engine.playEffect("/no/such/bell.wav", false);
    engine.preloadEffect("/no/such/rain.MP3");
    engine.stopEffect(id);
    engine.unloadEffect("/no/such/rain.MP3");
    engine.pauseAllEffects();
    engine.resumeAllEffects();
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    engine.stopBackgroundMusic();
    // Either outcome passes, so the test also holds where the device cannot be opened.
    EXPECT_TRUE(engine.isDeviceOpen() || engine.isSilent());
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    // The bookkeeping is the recording backend's, whether or not anything sounded.
    EXPECT_EQ(engine.snapshot().played.back(), "/no/such/bell.wav");
    bool logged = false;
    // Later calls may log too, so the bell's line need not be the last.
    for (const std::string& line : Log::recentLines()) {
        logged = logged || line.find("/no/such/bell.wav") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace hx
