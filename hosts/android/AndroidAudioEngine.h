#pragma once

#include "engine/backends/audio/RecordingAudioEngine.h"

namespace hx::android {

// Music and effects played by the Android application: each request goes to the static method of
// the same name of the engine's bridge class (docs/android.md). The bookkeeping (volumes, what
// plays, the effect ids) stays here, so the application answers nothing; a method it lacks is
// skipped silently.
class AndroidAudioEngine : public RecordingAudioEngine {
public:
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
};

}  // namespace hx::android
