package org.hxengine.lib;

import org.hxengine.test.HostLog;

/** The engine's bridge class with a video player that only records what it is asked. */
public final class HxBridge {
    private HxBridge() {}

    public static void playVideo(String file) {
        HostLog.record("playVideo", file);
    }

    public static void stopVideo() {
        HostLog.record("stopVideo");
    }

    public static void setVideoVolume(float volume) {
        HostLog.record("setVideoVolume", volume);
    }

    public static native void nativeVideoFinishedCallback();
}
