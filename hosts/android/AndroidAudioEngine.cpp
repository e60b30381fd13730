/*
 * Handles each audio request in two steps: the recording base class updates its state first, then
 * callBridge sends the request to a static Java method through JNI. The order matters where the
 * base supplies what is sent, as with a new effect's id or a volume read back after being set.
 * Every signature used here returns void, so nothing that happens on the Java side changes the
 * base's state.
 */
#include "hosts/android/AndroidAudioEngine.h"

#include "hosts/android/HXAndroidHelper.h"
#include "hosts/android/JniSupport.h"

namespace hx::android {

namespace {

void callBridge(const char* method, const char* signature, std::initializer_list<JniSupport::Argument> arguments = {}) {
    JniSupport::callStaticVoid(HXAndroidHelper::kBridgeClass, method, signature, arguments);
}

// JNI finds a method by name and signature together, so each descriptor must match both the Java
// declaration and the argument list passed with it, in order: kFileAndLoop means a String, then a
// boolean (Z), returning void (V).
constexpr const char* kNoArguments = "()V";
constexpr const char* kFile = "(Ljava/lang/String;)V";
constexpr const char* kFileAndLoop = "(Ljava/lang/String;Z)V";
constexpr const char* kVolume = "(F)V";

}  // namespace

void AndroidAudioEngine::preloadBackgroundMusic(const std::string& file) {
    RecordingAudioEngine::preloadBackgroundMusic(file);
    callBridge("preloadBackgroundMusic", kFile, {file});
}

void AndroidAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudioEngine::playBackgroundMusic(file, loop);
    callBridge("playBackgroundMusic", kFileAndLoop, {file, loop});
}

void AndroidAudioEngine::stopBackgroundMusic() {
    RecordingAudioEngine::stopBackgroundMusic();
    callBridge("stopBackgroundMusic", kNoArguments);
}

void AndroidAudioEngine::pauseBackgroundMusic() {
    RecordingAudioEngine::pauseBackgroundMusic();
    callBridge("pauseBackgroundMusic", kNoArguments);
}

void AndroidAudioEngine::resumeBackgroundMusic() {
    RecordingAudioEngine::resumeBackgroundMusic();
    callBridge("resumeBackgroundMusic", kNoArguments);
}

void AndroidAudioEngine::setBackgroundMusicVolume(float volume) {
    RecordingAudioEngine::setBackgroundMusicVolume(volume);
    // Sends the value the base now holds rather than the parameter, so the player follows the
    // recorded volume even where the two differ.
    callBridge("setBackgroundMusicVolume", kVolume, {getBackgroundMusicVolume()});
}

// The id is ours; the application keys its players by it.
unsigned AndroidAudioEngine::playEffect(const std::string& file, bool loop) {
    // The base has to run first, because it hands out the id that Java receives.
    const unsigned id = RecordingAudioEngine::playEffect(file, loop);
    callBridge("playEffect", "(ILjava/lang/String;Z)V", {static_cast<int>(id), file, loop});
    return id;
}

void AndroidAudioEngine::stopEffect(unsigned id) {
    RecordingAudioEngine::stopEffect(id);
    // The same cast as in playEffect, so both calls name an effect by the same Java int: id 7 goes
    // out as 7 each time.
    callBridge("stopEffect", "(I)V", {static_cast<int>(id)});
}

void AndroidAudioEngine::pauseAllEffects() {
    RecordingAudioEngine::pauseAllEffects();
    callBridge("pauseAllEffects", kNoArguments);
}

void AndroidAudioEngine::resumeAllEffects() {
    RecordingAudioEngine::resumeAllEffects();
    callBridge("resumeAllEffects", kNoArguments);
}

void AndroidAudioEngine::stopAllEffects() {
    RecordingAudioEngine::stopAllEffects();
    callBridge("stopAllEffects", kNoArguments);
}

void AndroidAudioEngine::setEffectsVolume(float volume) {
    RecordingAudioEngine::setEffectsVolume(volume);
    // Read back from the base after the update, as for the music volume.
    callBridge("setEffectsVolume", kVolume, {getEffectsVolume()});
}

void AndroidAudioEngine::preloadEffect(const std::string& file) {
    RecordingAudioEngine::preloadEffect(file);
    callBridge("preloadEffect", kFile, {file});
}

void AndroidAudioEngine::unloadEffect(const std::string& file) {
    RecordingAudioEngine::unloadEffect(file);
    callBridge("unloadEffect", kFile, {file});
}

}  // namespace hx::android
