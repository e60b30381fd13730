/*
 * Turns each audio request into plain state: the current music, the looped effects by id, a
 * bounded history of effects played and the sets of preloaded files. `snapshot` copies that state
 * out for a dump. The result of `checkSoundFile` is ignored on purpose here, since the check logs
 * a missing file and the request is recorded all the same.
 */
#include "engine/backends/audio/RecordingAudioEngine.h"

namespace hx {

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& file) {
    checkSoundFile(file);
    preloadedMusic_.insert(file);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    checkSoundFile(file);
    music_.file = file;
    music_.playing = true;
    music_.paused = false;
    musicLoops_ = loop;
}

void RecordingAudioEngine::stopBackgroundMusic() {
    // The file name stays, so a snapshot still tells which music was last asked for.
    music_.playing = false;
    music_.paused = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    // Stopped music cannot become paused, so `paused` implies `playing`.
    if (music_.playing) {
        music_.paused = true;
    }
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    music_.paused = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    return music_.playing && !music_.paused;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    music_.volume = clampVolume(volume);
}

float RecordingAudioEngine::getBackgroundMusicVolume() const {
    return music_.volume;
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
    checkSoundFile(file);
    // Ids start at 1, which leaves 0 to mean "nothing started". One-shot effects use up an id too.
    const unsigned id = nextEffectId_++;
    if (loop) {
        loopedEffects_[id] = file;
    }
    played_.push_back(file);
    // With 50 kept, the 51st effect pushes out the oldest.
    if (played_.size() > kKeptEffects) {
        played_.pop_front();
    }
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    // Erasing an unknown id, or that of a one-shot effect, changes nothing.
    loopedEffects_.erase(id);
}

void RecordingAudioEngine::pauseAllEffects() {
    effectsPaused_ = true;
}

void RecordingAudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
}

void RecordingAudioEngine::stopAllEffects() {
    // The history and the paused flag stay as they are.
    loopedEffects_.clear();
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
}

float RecordingAudioEngine::getEffectsVolume() const {
    return effectsVolume_;
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
    checkSoundFile(file);
    preloadedEffects_.insert(file);
}

void RecordingAudioEngine::unloadEffect(const std::string& file) {
    preloadedEffects_.erase(file);
}

AudioSnapshot RecordingAudioEngine::snapshot() const {
    AudioSnapshot shot;
    shot.music = music_;
    shot.effectsVolume = effectsVolume_;
    for (const auto& [id, file] : loopedEffects_) {
        shot.looped.push_back(file);
    }
    shot.played = played_;
    return shot;
}

bool RecordingAudioEngine::isEffectPreloaded(const std::string& file) const {
    return preloadedEffects_.contains(file);
}

bool RecordingAudioEngine::isMusicPreloaded(const std::string& file) const {
    return preloadedMusic_.contains(file);
}

}  // namespace hx
