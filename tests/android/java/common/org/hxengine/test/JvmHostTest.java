package org.hxengine.test;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.function.BooleanSupplier;
import org.hxengine.lib.HxBridge;
import org.hxengine.lib.HxRenderer;

/**
 * Plays the start of the game through the library as the Android application would: a surface
 * of 1280 x 800 pixels, frames at the display's pace, the surface recreated on the title, a tap on
 * Play, the first location's video, pause and resume. Arguments: the library, the data folder, an empty
 * writable folder, and "full" or "nolog" (the host class lacks the analytics method).
 * Exits with 0 when every check holds.
 */
public final class JvmHostTest {
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 800;
    private static final long FRAME_MILLIS = 16;
    // The play plaque of the title scene, in surface pixels (origin top left).
    private static final float PLAY_X = 227;
    private static final float PLAY_Y = 587;
    private static final int KEYCODE_BACK = 4;

    private final HxRenderer renderer = new HxRenderer();
    private final boolean hostLogsEvents;
    private int failures = 0;

    private JvmHostTest(boolean hostLogsEvents) {
        this.hostLogsEvents = hostLogsEvents;
    }

    public static void main(String[] args) throws InterruptedException {
        if (args.length != 4) {
            System.err.println("usage: JvmHostTest LIBRARY DATA_DIR WRITABLE_DIR full|nolog");
            System.exit(2);
        }
        System.load(new File(args[0]).getAbsolutePath());
        JvmHostTest test = new JvmHostTest(args[3].equals("full"));
        test.run(args[1], args[2]);
        System.out.println("host calls: " + HostLog.host.calls());
        if (test.failures > 0) {
            System.err.println(test.failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }

    private void run(String dataDirectory, String writableDirectory) throws InterruptedException {
        renderer.nativeSetAssetManager(null);  // no packed data off the device: the disk is read
        renderer.nativeSetPaths(dataDirectory, writableDirectory);
        renderer.nativeInit(WIDTH, HEIGHT);
        check(runUntil(() -> musicStarted("title_theme"), 60), "the title scene starts its music");
        check(HostLog.host.count("getPreferredLanguage()") == 1, "the language is asked once at launch");
        check(HostLog.host.count("showInterstitial(Game Start)") == 1, "the launch asks for the \"Game Start\" advert");

        recreateSurface();
        settingsAfterStartIgnored(dataDirectory, writableDirectory);
        check(pressPlay(), "Play on the title, after the surface was recreated, opens the first location");
        boolean videoPlayed = runUntil(() -> HostLog.host.indexOfMethod("playVideo") >= 0, 60);
        check(videoPlayed, "the first location plays its video");
        checkLocationStartLogged();
        int volume = HostLog.host.indexOfMethod("setVideoVolume");
        int play = HostLog.host.indexOfMethod("playVideo");
        check(volume >= 0 && volume == play - 1, "the video volume is set right before the video plays");
        check(HostLog.host.indexOf("playVideo(Videos/intro.mp4)") == play, "the video passes name, dot and extension");

        int callsBeforeEnd = HostLog.host.calls().size();
        HxBridge.nativeVideoFinishedCallback();
        boolean resumed = runUntil(() -> HostLog.host.count("showInterstitial(Level Greenhouse Finished)") == 1, 20);
        check(resumed, "the location resumes after the video and runs its video script");
        check(HostLog.host.calls().size() > callsBeforeEnd, "the host sees the game go on after the video");
        check(runUntil(() -> musicStarts("title_theme") == 2, 20), "the video script goes back to the title");
        runFrames(0.1);  // the loader builds the title on the frames after the one that starts its music

        pauseAndResume(writableDirectory);
        checkWholeConversation();
        check(renderer.nativeKeyDown(KEYCODE_BACK), "the game takes the back key");
        check(!renderer.nativeKeyDown(24), "the game leaves other keys to the application");
        runFrames(1);
    }

    private void checkLocationStartLogged() {
        int started = HostLog.host.count("logEvent(Level_greenhouse_Start)");
        if (hostLogsEvents) {
            check(started == 1, "the first location logs \"Level_greenhouse_Start\"");
        } else {
            check(HostLog.host.indexOfMethod("logEvent") < 0, "a host without logEvent receives none");
        }
    }

    // What the host saw, in order; a host without the analytics method sees the same but the event.
    private void checkWholeConversation() {
        List<String> expected = new ArrayList<>(List.of("getPreferredLanguage()", "showInterstitial(Game Start)",
            "setVideoVolume(0.75)", "playVideo(Videos/intro.mp4)", "showInterstitial(Level Greenhouse Finished)",
            "showInterstitial(Menu)"));
        if (hostLogsEvents) {
            expected.add(2, "logEvent(Level_greenhouse_Start)");
        }
        check(HostLog.host.calls().equals(expected), "the host saw " + expected);
    }

    // A second surface restores the graphics state: no new launch, no second language question.
    // The game goes on on it (the tap on Play that follows).
    private void recreateSurface() throws InterruptedException {
        int calls = HostLog.host.calls().size();
        renderer.nativeInit(WIDTH, HEIGHT);
        runFrames(1);
        check(HostLog.host.count("getPreferredLanguage()") == 1, "a recreated surface does not launch again");
        check(HostLog.host.count("showInterstitial(Game Start)") == 1, "a recreated surface shows no launch advert");
        check(HostLog.host.calls().subList(calls, HostLog.host.calls().size()).stream().noneMatch(c -> c.contains("Start")),
              "a recreated surface starts no location");
    }

    // Once the game runs, the data folder, the writable folder and the packed data stay as they
    // were: Play still finds the data, the next pause saves into the first writable folder.
    private void settingsAfterStartIgnored(String dataDirectory, String writableDirectory) {
        File elsewhere = new File(writableDirectory, "elsewhere");
        renderer.nativeSetPaths(new File(dataDirectory, "missing").getPath(), elsewhere.getPath());
        renderer.nativeSetAssetManager(new Object());
        check(!elsewhere.exists(), "a writable folder given after the start is not taken");
    }

    private void pauseAndResume(String writableDirectory) throws InterruptedException {
        check(HostLog.audio.calls().stream().anyMatch(c -> c.matches("playBackgroundMusic\\(.*title_theme.*,true\\)")),
              "the title's music plays in a loop through the bridge class");
        renderer.nativeOnPause();
        check(new File(writableDirectory, "common_state.xml").isFile(), "pausing writes the common state");
        check(lastAudioCalls(2).equals(List.of("pauseBackgroundMusic()", "pauseAllEffects()")),
              "pausing pauses the music and the effects");
        renderer.nativeOnResume();
        check(lastAudioCalls(2).equals(List.of("resumeBackgroundMusic()", "resumeAllEffects()")),
              "resuming resumes the music and the effects");
        runFrames(1);
    }

    private static List<String> lastAudioCalls(int count) {
        List<String> calls = HostLog.audio.calls();
        return calls.subList(Math.max(0, calls.size() - count), calls.size());
    }

    // The title takes taps once its fade has ended; until the loader starts the first location's
    // music, a tap that came too early is repeated.
    private boolean pressPlay() throws InterruptedException {
        for (int attempt = 0; attempt < 10; ++attempt) {
            runFrames(1);
            tap(PLAY_X, PLAY_Y);
            if (runUntil(() -> musicStarted("greenhouse_theme"), 5)) {
                return true;
            }
        }
        return false;
    }

    private static boolean musicStarted(String track) {
        return musicStarts(track) > 0;
    }

    private static long musicStarts(String track) {
        return HostLog.audio.calls().stream().filter(c -> c.startsWith("playBackgroundMusic(") && c.contains(track)).count();
    }

    private void tap(float x, float y) throws InterruptedException {
        int[] ids = {0};
        float[] xs = {x};
        float[] ys = {y};
        renderer.nativeTouchesBegin(ids, xs, ys);
        frame();
        renderer.nativeTouchesEnd(ids, xs, ys);
        frame();
    }

    private void frame() throws InterruptedException {
        renderer.nativeRender();
        Thread.sleep(FRAME_MILLIS);
    }

    private void runFrames(double seconds) throws InterruptedException {
        long frames = Math.round(seconds * 1000 / FRAME_MILLIS);
        for (long i = 0; i < frames; ++i) {
            frame();
        }
    }

    private boolean runUntil(BooleanSupplier condition, double timeoutSeconds) throws InterruptedException {
        long deadline = System.nanoTime() + (long) (timeoutSeconds * 1e9);
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) {
                return false;
            }
            frame();
        }
        return true;
    }

    private void check(boolean holds, String what) {
        System.out.println((holds ? "ok    " : "FAIL  ") + what);
        if (!holds) {
            ++failures;
        }
    }
}
