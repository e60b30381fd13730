/*
 * Plays music and effects through SDL_mixer on top of the base class's records. The overrides that
 * change state call the base class first, then touch the mixer only when the device is open or a
 * sound has loaded. Play and preload requests pass through musicFor or chunkFor, which open the
 * device on demand and cache the loaded file under its path. Two maps that mirror each other tie
 * effect ids to mixer channels, so code that changes one must change the other.
 */
#include "engine/backends/sdl/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace hx {
namespace {

constexpr int kChannels = 32;

// Rounds to the mixer's scale of 0 to 128: 0.3 gives 38.4, so 38, and 1.0 gives 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

// Without an open device there is nothing to undo: the caches fill only after ensureDevice
// succeeds, and a failed opening has already undone its own steps. Otherwise playback stops before
// the sounds are freed, and they are freed before the mixer closes.
SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    if (device_ != Device::open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [file, music] : music_) {
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioEngine::ensureDevice() {
    if (device_ != Device::unopened) {
        return device_ == Device::open;
    }
    // Marked failed before trying, so each early return below leaves that state, and later calls
    // return false at once with no second attempt or warning.
    device_ = Device::failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("AudioEngine: no audio (%s); staying silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logWarning("AudioEngine: cannot open the audio device (%s); staying silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        logWarning("AudioEngine: no MP3 decoder (%s)", Mix_GetError());
    }
    Mix_AllocateChannels(kChannels);
    device_ = Device::open;
    // Volumes set before the device opened were only recorded; they reach the mixer here, once the
    // channels exist.
    applyVolumes();
    return true;
}

void SdlMixerAudioEngine::applyVolumes() const {
    Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    Mix_Volume(-1, mixerVolume(getEffectsVolume()));
}

// The map owns the music until the destructor; callers only borrow the pointer. A failed load is
// not remembered, so the next request tries the file again.
Mix_Music* SdlMixerAudioEngine::musicFor(const std::string& file) {
    if (!ensureDevice()) {
        return nullptr;
    }
    const auto found = music_.find(file);
    if (found != music_.end()) {
        return found->second;
    }
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (music == nullptr) {
        logWarning("AudioEngine: cannot load music \"%s\" (%s)", file.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[file] = music;
    return music;
}

Mix_Chunk* SdlMixerAudioEngine::chunkFor(const std::string& file) {
    if (!ensureDevice()) {
        return nullptr;
    }
    const auto found = chunks_.find(file);
    if (found != chunks_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        logWarning("AudioEngine: cannot load effect \"%s\" (%s)", file.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[file] = chunk;
    return chunk;
}

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& file) {
    RecordingAudioEngine::preloadBackgroundMusic(file);
    musicFor(file);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudioEngine::playBackgroundMusic(file, loop);
    Mix_Music* music = musicFor(file);
    // The play counts differ: Mix_PlayMusic takes 1 to play once, Mix_PlayChannel in playEffect
    // takes 0, and -1 repeats forever in both.
    if (music != nullptr && Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logWarning("AudioEngine: cannot play music \"%s\" (%s)", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
    RecordingAudioEngine::stopBackgroundMusic();
    if (isDeviceOpen()) {
        Mix_HaltMusic();
    }
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    RecordingAudioEngine::pauseBackgroundMusic();
    if (isDeviceOpen()) {
        Mix_PauseMusic();
    }
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    RecordingAudioEngine::resumeBackgroundMusic();
    if (isDeviceOpen()) {
        Mix_ResumeMusic();
    }
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    if (!isDeviceOpen()) {
        return RecordingAudioEngine::isBackgroundMusicPlaying();
    }
    // Mix_PlayingMusic stays non-zero while music is paused, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    RecordingAudioEngine::setBackgroundMusicVolume(volume);
    if (isDeviceOpen()) {
        Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    }
}

unsigned SdlMixerAudioEngine::playEffect(const std::string& file, bool loop) {
    const unsigned id = RecordingAudioEngine::playEffect(file, loop);
    Mix_Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) {
        return id;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("AudioEngine: no free channel for \"%s\"", file.c_str());
        return id;
    }
    Mix_Volume(channel, mixerVolume(getEffectsVolume()));
    // A finished effect keeps its map entries until its channel is used again. If effect 5 ended
    // on channel 2 and effect 9 now gets that channel, 5 is erased here; otherwise stopEffect(5)
    // would silence 9.
    const auto previous = effectOnChannel_.find(channel);
    if (previous != effectOnChannel_.end()) {
        channelOfEffect_.erase(previous->second);
    }
    effectOnChannel_[channel] = id;
    channelOfEffect_[id] = channel;
    return id;
}

void SdlMixerAudioEngine::stopEffect(unsigned id) {
    RecordingAudioEngine::stopEffect(id);
    // Ids that never got a channel, or lost it to a later effect, are not in the map; finding one
    // implies an open device.
    const auto found = channelOfEffect_.find(id);
    if (found == channelOfEffect_.end()) {
        return;
    }
    Mix_HaltChannel(found->second);
    effectOnChannel_.erase(found->second);
    channelOfEffect_.erase(found);
}

void SdlMixerAudioEngine::pauseAllEffects() {
    RecordingAudioEngine::pauseAllEffects();
    if (isDeviceOpen()) {
        Mix_Pause(-1);
    }
}

void SdlMixerAudioEngine::resumeAllEffects() {
    RecordingAudioEngine::resumeAllEffects();
    if (isDeviceOpen()) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioEngine::stopAllEffects() {
    RecordingAudioEngine::stopAllEffects();
    if (isDeviceOpen()) {
        Mix_HaltChannel(-1);
    }
    channelOfEffect_.clear();
    effectOnChannel_.clear();
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    RecordingAudioEngine::setEffectsVolume(volume);
    if (isDeviceOpen()) {
        Mix_Volume(-1, mixerVolume(getEffectsVolume()));
    }
}

void SdlMixerAudioEngine::preloadEffect(const std::string& file) {
    RecordingAudioEngine::preloadEffect(file);
    chunkFor(file);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& file) {
    RecordingAudioEngine::unloadEffect(file);
    const auto found = chunks_.find(file);
    if (found == chunks_.end()) {
        return;
    }
    // Several channels may play the same chunk, so all are checked and halted before its memory is
    // freed.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

}  // namespace hx
