package org.hxengine.lib;

import org.hxengine.test.HostLog;

/** The engine's bridge class with a video player and an audio player that only record what they are asked. */
public final class HxBridge {
    private HxBridge() {}

    public static void playVideo(String file) {
        HostLog.host.record("playVideo", file);
    }

    public static void stopVideo() {
        HostLog.host.record("stopVideo");
    }

    public static void setVideoVolume(float volume) {
        HostLog.host.record("setVideoVolume", volume);
    }

    public static void preloadBackgroundMusic(String file) { HostLog.audio.record("preloadBackgroundMusic", file); }
    public static void playBackgroundMusic(String file, boolean loop) {
        HostLog.audio.record("playBackgroundMusic", file, loop);
    }
    public static void stopBackgroundMusic() { HostLog.audio.record("stopBackgroundMusic"); }
    public static void pauseBackgroundMusic() { HostLog.audio.record("pauseBackgroundMusic"); }
    public static void resumeBackgroundMusic() { HostLog.audio.record("resumeBackgroundMusic"); }
    public static void setBackgroundMusicVolume(float volume) { HostLog.audio.record("setBackgroundMusicVolume", volume); }
    public static void playEffect(int id, String file, boolean loop) { HostLog.audio.record("playEffect", id, file, loop); }
    public static void stopEffect(int id) { HostLog.audio.record("stopEffect", id); }
    public static void pauseAllEffects() { HostLog.audio.record("pauseAllEffects"); }
    public static void resumeAllEffects() { HostLog.audio.record("resumeAllEffects"); }
    public static void stopAllEffects() { HostLog.audio.record("stopAllEffects"); }
    public static void setEffectsVolume(float volume) { HostLog.audio.record("setEffectsVolume", volume); }
    public static void preloadEffect(String file) { HostLog.audio.record("preloadEffect", file); }
    public static void unloadEffect(String file) { HostLog.audio.record("unloadEffect", file); }

    public static native void nativeVideoFinishedCallback();
}
