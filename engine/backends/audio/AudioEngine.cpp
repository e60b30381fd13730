/*
 * Keeps the one audio engine of the process in a function-local static, made on first use, and
 * gives backends their shared volume and file checks; installing an engine destroys the one before
 * it, so references from `shared` end there.
 */
#include "engine/backends/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/backends/audio/RecordingAudioEngine.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

std::unique_ptr<AudioEngine>& sharedInstance() {
    static std::unique_ptr<AudioEngine> instance = std::make_unique<RecordingAudioEngine>();
    return instance;
}

}  // namespace

AudioEngine& AudioEngine::shared() {
    return *sharedInstance();
}

void AudioEngine::setShared(std::unique_ptr<AudioEngine> engine) {
    if (engine == nullptr) {
        engine = std::make_unique<RecordingAudioEngine>();
    }
    sharedInstance() = std::move(engine);
}

void AudioEngine::resetShared() {
    setShared(nullptr);
}

float AudioEngine::clampVolume(float volume) {
    // A NaN fails both comparisons in std::clamp and would come out unchanged.
    if (std::isnan(volume)) {
        return 0;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

bool AudioEngine::checkSoundFile(const std::string& file) {
    if (FileUtils::shared().isFileExist(file)) {
        return true;
    }
    logWarning("AudioEngine: no sound file \"%s\"", file.c_str());
    return false;
}

}  // namespace hx
