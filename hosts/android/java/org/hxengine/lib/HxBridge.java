package org.hxengine.lib;

/**
 * What the game asks of the application's video and audio players. The game calls these static
 * methods on its thread and never waits; the application installs its players with
 * {@link #setVideoHost} and {@link #setAudioHost}. When a video ends (or is stopped), the
 * application calls {@link #nativeVideoFinishedCallback} on the rendering thread (queue it there
 * when the player finishes elsewhere); the game stays faded out until it does.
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

    /** The application's audio player. Files are paths the game resolved; volumes are 0 to 1. */
    public interface AudioHost {
        void preloadBackgroundMusic(String file);
        void playBackgroundMusic(String file, boolean loop);
        void stopBackgroundMusic();
        void pauseBackgroundMusic();
        void resumeBackgroundMusic();
        void setBackgroundMusicVolume(float volume);
        /** The game chooses the id; stopEffect names it later. */
        void playEffect(int id, String file, boolean loop);
        void stopEffect(int id);
        void pauseAllEffects();
        void resumeAllEffects();
        void stopAllEffects();
        void setEffectsVolume(float volume);
        void preloadEffect(String file);
        void unloadEffect(String file);
    }

    private static volatile VideoHost videoHost;
    private static volatile AudioHost audioHost;

    private HxBridge() {}

    public static void setVideoHost(VideoHost host) {
        videoHost = host;
    }

    public static void setAudioHost(AudioHost host) {
        audioHost = host;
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

    public static void preloadBackgroundMusic(String file) {
        withAudio(host -> host.preloadBackgroundMusic(file));
    }

    public static void playBackgroundMusic(String file, boolean loop) {
        withAudio(host -> host.playBackgroundMusic(file, loop));
    }

    public static void stopBackgroundMusic() {
        withAudio(AudioHost::stopBackgroundMusic);
    }

    public static void pauseBackgroundMusic() {
        withAudio(AudioHost::pauseBackgroundMusic);
    }

    public static void resumeBackgroundMusic() {
        withAudio(AudioHost::resumeBackgroundMusic);
    }

    public static void setBackgroundMusicVolume(float volume) {
        withAudio(host -> host.setBackgroundMusicVolume(volume));
    }

    public static void playEffect(int id, String file, boolean loop) {
        withAudio(host -> host.playEffect(id, file, loop));
    }

    public static void stopEffect(int id) {
        withAudio(host -> host.stopEffect(id));
    }

    public static void pauseAllEffects() {
        withAudio(AudioHost::pauseAllEffects);
    }

    public static void resumeAllEffects() {
        withAudio(AudioHost::resumeAllEffects);
    }

    public static void stopAllEffects() {
        withAudio(AudioHost::stopAllEffects);
    }

    public static void setEffectsVolume(float volume) {
        withAudio(host -> host.setEffectsVolume(volume));
    }

    public static void preloadEffect(String file) {
        withAudio(host -> host.preloadEffect(file));
    }

    public static void unloadEffect(String file) {
        withAudio(host -> host.unloadEffect(file));
    }

    public static native void nativeVideoFinishedCallback();

    private static void withAudio(java.util.function.Consumer<AudioHost> call) {
        AudioHost host = audioHost;
        if (host != null) {
            call.accept(host);
        }
    }
}
