#pragma once

#include <map>
#include <string>

#include "engine/backends/audio/RecordingAudioEngine.h"

struct Mix_Chunk;
// SDL_mixer declares its music type through this C typedef; repeating it forward-declares the type.
typedef struct _Mix_Music Mix_Music;  // NOLINT(modernize-use-using,bugprone-reserved-identifier)

namespace hx {

// Sound through SDL_mixer. It keeps the recording backend's bookkeeping (so the dump works the
// same in a window) and plays as well. The device opens with the first request that needs it;
// when it cannot be opened, that is logged once and the engine stays silent.
class SdlMixerAudioEngine : public RecordingAudioEngine {
public:
    SdlMixerAudioEngine() = default;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;
    ~SdlMixerAudioEngine() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    [[nodiscard]] bool isDeviceOpen() const { return device_ == Device::open; }
    [[nodiscard]] bool isSilent() const { return device_ == Device::failed; }

private:
    enum class Device { unopened, open, failed };

    bool ensureDevice();
    Mix_Music* musicFor(const std::string& file);
    Mix_Chunk* chunkFor(const std::string& file);
    void applyVolumes() const;

    Device device_ = Device::unopened;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<unsigned, int> channelOfEffect_;
    std::map<int, unsigned> effectOnChannel_;
};

}  // namespace hx
