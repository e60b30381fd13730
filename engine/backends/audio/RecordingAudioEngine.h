#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/backends/audio/AudioEngine.h"

namespace hx {

// Plays nothing and remembers every request: the backend of headless runs and tests, and the
// bookkeeping that the sounding backend builds on. Missing files are logged but still recorded,
// so a dump shows what the game asked for.
class RecordingAudioEngine : public AudioEngine {
public:
    static constexpr std::size_t kKeptEffects = 50;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float getBackgroundMusicVolume() const override;

    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float getEffectsVolume() const override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    [[nodiscard]] AudioSnapshot snapshot() const override;

    [[nodiscard]] bool musicLoops() const { return musicLoops_; }
    [[nodiscard]] bool effectsPaused() const { return effectsPaused_; }
    [[nodiscard]] bool isEffectPreloaded(const std::string& file) const;
    [[nodiscard]] bool isMusicPreloaded(const std::string& file) const;

private:
    AudioSnapshot::Music music_;
    bool musicLoops_ = false;
    float effectsVolume_ = 1;
    bool effectsPaused_ = false;
    unsigned nextEffectId_ = 1;
    std::map<unsigned, std::string> loopedEffects_;  // id -> file; ids grow, so the order is the start order
    std::deque<std::string> played_;
    std::set<std::string> preloadedMusic_;
    std::set<std::string> preloadedEffects_;
};

}  // namespace hx
