#pragma once

#include <cstdint>
#include <string>

// A linear volume fade: direction +1 fades in, -1 fades out, 0 idle.
struct HXFade {
    int32_t direction = 0;
    float timeLeft = 0;
    float duration = 0;
};

// The game's front over the engine's audio engine: short sound names become file paths, the
// player's volumes and the music track are remembered, and music and effects fade over time.
class HXAudioFront {
public:
    void playEffect(const std::string& name) const;        // "SFX/Sounds/" + name + ".wav", once
    void playOrganNote(const std::string& name) const;     // "SFX/Organ/" + name + ".mp3", once
    void playLoopedEffect(const std::string& name) const;  // "SFX/Music/" + name + ".MP3", looped
    void preloadEffect(const std::string& name) const;     // "SFX/Music/" + name + ".MP3"
    void playTrack(const std::string& name);               // "SFX/Music/" + name + ".MP3", looped
    void preloadTrack(const std::string& name) const;      // "SFX/Music/" + name + ".MP3"
    void stopTrack() const;                                // pauses the music
    void stopAllEffects() const;

    // Stored and passed at once to the audio engine.
    void setMusicVolume(float volume);
    void setSoundVolume(float volume);
    // Stored only; the audio engine hears of it with the next fade step or volume change.
    void storeVolumes(float music, float sound);

    // Starts a fade over `seconds`, replacing one in progress; direction 0 changes nothing.
    void fadeMusic(int32_t direction, float seconds);
    void fadeEffects(int32_t direction, float seconds);
    // Advances both fades by one frame.
    void update(float dt);

    [[nodiscard]] float getMusicVolume() const { return musicVolume_; }
    [[nodiscard]] float getSoundVolume() const { return soundVolume_; }
    [[nodiscard]] const std::string& getCurrentTrack() const { return currentTrack_; }
    [[nodiscard]] const HXFade& musicFade() const { return musicFade_; }
    [[nodiscard]] const HXFade& effectsFade() const { return effectsFade_; }

    // The paths of the table above, resolved through the file utilities.
    [[nodiscard]] static std::string effectPath(const std::string& name);
    [[nodiscard]] static std::string organNotePath(const std::string& name);
    [[nodiscard]] static std::string musicPath(const std::string& name);

private:
    static void startFade(HXFade& fade, int32_t direction, float seconds);
    // The fade's volume factor after `dt` more seconds; the fade ends when no time is left.
    static float stepFade(HXFade& fade, float dt);

    float musicVolume_ = 0;
    float soundVolume_ = 0;
    std::string currentTrack_;
    HXFade musicFade_;
    HXFade effectsFade_;
};
