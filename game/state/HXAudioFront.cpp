/*
 * Builds file paths from short sound names, hands them to the shared audio engine and runs volume
 * fades on top. Starting a fade only fills an HXFade record; the volume moves in update, which
 * HXGameManager::update calls with its time step. The stored volumes are the full level of a fade,
 * which stepFade scales by a factor from 0 to 1. While no fade runs, update sends nothing and the
 * engine keeps the last volume it was given.
 */
#include "game/state/HXAudioFront.h"

#include "engine/assets/FileUtils.h"
#include "engine/backends/audio/AudioEngine.h"

namespace {

hx::AudioEngine& audio() {
    return hx::AudioEngine::shared();
}

std::string resolved(const std::string& path) {
    return hx::FileUtils::shared().fullPathForFilename(path);
}

}  // namespace

std::string HXAudioFront::effectPath(const std::string& name) {
    return resolved("SFX/Sounds/" + name + ".wav");
}

std::string HXAudioFront::organNotePath(const std::string& name) {
    return resolved("SFX/Organ/" + name + ".mp3");
}

std::string HXAudioFront::musicPath(const std::string& name) {
    return resolved("SFX/Music/" + name + ".MP3");
}

void HXAudioFront::playEffect(const std::string& name) const {
    audio().playEffect(effectPath(name), false);
}

void HXAudioFront::playOrganNote(const std::string& name) const {
    audio().playEffect(organNotePath(name), false);
}

void HXAudioFront::playLoopedEffect(const std::string& name) const {
    // Played as an effect although the file lies in the music folder, so currentTrack_ keeps its
    // value.
    audio().playEffect(musicPath(name), true);
}

void HXAudioFront::preloadEffect(const std::string& name) const {
    // Uses the music folder like playLoopedEffect, so it prepares the looped effects and not the
    // files that playEffect or playOrganNote play.
    audio().preloadEffect(musicPath(name));
}

void HXAudioFront::playTrack(const std::string& name) {
    currentTrack_ = name;
    audio().playBackgroundMusic(musicPath(name), true);
}

void HXAudioFront::preloadTrack(const std::string& name) const {
    audio().preloadBackgroundMusic(musicPath(name));
}

void HXAudioFront::stopTrack() const {
    // currentTrack_ is left alone and still names the paused track.
    audio().pauseBackgroundMusic();
}

void HXAudioFront::stopAllEffects() const {
    audio().stopAllEffects();
}

void HXAudioFront::setMusicVolume(float volume) {
    // The value is stored as well as sent because a running fade multiplies by it: the next update
    // replaces the volume sent here with the fade's factor times the new one.
    musicVolume_ = volume;
    audio().setBackgroundMusicVolume(volume);
}

void HXAudioFront::setSoundVolume(float volume) {
    soundVolume_ = volume;
    audio().setEffectsVolume(volume);
}

void HXAudioFront::storeVolumes(float music, float sound) {
    musicVolume_ = music;
    soundVolume_ = sound;
}

void HXAudioFront::startFade(HXFade& fade, int32_t direction, float seconds) {
    if (direction == 0) {
        return;
    }
    // A new fade starts from its own end of the range, not from the current loudness: a fade-out
    // begun halfway through a fade-in starts again near factor 1.
    fade.direction = direction;
    fade.timeLeft = seconds;
    fade.duration = seconds;
}

void HXAudioFront::fadeMusic(int32_t direction, float seconds) {
    startFade(musicFade_, direction, seconds);
}

void HXAudioFront::fadeEffects(int32_t direction, float seconds) {
    startFade(effectsFade_, direction, seconds);
}

float HXAudioFront::stepFade(HXFade& fade, float dt) {
    fade.timeLeft -= dt;
    // Written as "not more than 0" so that a fade of no sensible length ends at once.
    const bool finished = !(fade.timeLeft > 0);
    // With a duration of 2 and a first step of 0.5, timeLeft is 1.5 and remaining 0.75, so a
    // fade-in yields 0.25 and a fade-out 0.75. A finished fade skips the division, which also
    // covers a duration of 0, and lands exactly on 1 or 0.
    const float remaining = finished ? 0 : fade.timeLeft / fade.duration;
    const float factor = fade.direction > 0 ? 1 - remaining : remaining;
    // Cleared only after the factor was taken, which depends on the direction. This last factor is
    // still sent by update, so a finished fade-out leaves the engine at volume 0.
    if (finished) {
        fade.direction = 0;
    }
    return factor;
}

void HXAudioFront::update(float dt) {
    if (musicFade_.direction != 0) {
        audio().setBackgroundMusicVolume(stepFade(musicFade_, dt) * musicVolume_);
    }
    if (effectsFade_.direction != 0) {
        audio().setEffectsVolume(stepFade(effectsFade_, dt) * soundVolume_);
    }
}
