#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace hx {

// What an audio engine was last asked to do, as the driver's dump shows it.
struct AudioSnapshot {
    struct Music {
        std::string file;
        bool playing = false;
        bool paused = false;
        float volume = 1;
    };
    Music music;
    float effectsVolume = 1;
    std::vector<std::string> looped;  // looped effects still running, in order of start
    std::deque<std::string> played;   // the last effect files played, oldest first
};

// Background music and sound effects. File names are full paths. A missing or undecodable file
// is logged and otherwise ignored: audio never stops the game. Volumes are clamped to 0..1.
class AudioEngine {
public:
    // The engine every caller uses; the recording backend until a host installs another.
    static AudioEngine& shared();
    static void setShared(std::unique_ptr<AudioEngine> engine);
    // Back to a fresh recording backend (tests start with this).
    static void resetShared();

    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    [[nodiscard]] virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float getBackgroundMusicVolume() const = 0;

    // Returns an id for stopEffect; 0 when nothing could be started.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    [[nodiscard]] virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    [[nodiscard]] virtual AudioSnapshot snapshot() const = 0;

protected:
    // Volumes outside 0..1 (or not a number) are brought into range.
    [[nodiscard]] static float clampVolume(float volume);
    // False (and logged) when the file does not exist.
    static bool checkSoundFile(const std::string& file);
};

}  // namespace hx
