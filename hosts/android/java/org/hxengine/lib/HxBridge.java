package org.hxengine.lib;

/**
 * What the game asks of the application's video player. The game calls the three static methods on
 * its thread and never waits; the application installs its player with {@link #setVideoHost}.
 * When a video ends (or is stopped), the application calls {@link #nativeVideoFinishedCallback} on
 * the rendering thread (queue it there when the player finishes elsewhere); the game stays faded out
 * until it does, so an application without a player calls it for every video.
 */
public final class HxBridge {
    /** The application's video player. */
    public interface VideoHost {
        /** Plays a file of the game's data ("Videos/name.mp4") full screen. */
        void playVideo(String file);
        void stopVideo();
        /** The volume, 0 to 1, of the videos that follow. */
        void setVideoVolume(float volume);
    }

    private static volatile VideoHost videoHost;

    private HxBridge() {}

    public static void setVideoHost(VideoHost host) {
        videoHost = host;
    }

    public static void playVideo(String file) {
        VideoHost host = videoHost;
        if (host != null) {
            host.playVideo(file);
        }
    }

    public static void stopVideo() {
        VideoHost host = videoHost;
        if (host != null) {
            host.stopVideo();
        }
    }

    public static void setVideoVolume(float volume) {
        VideoHost host = videoHost;
        if (host != null) {
            host.setVideoVolume(volume);
        }
    }

    public static native void nativeVideoFinishedCallback();
}
