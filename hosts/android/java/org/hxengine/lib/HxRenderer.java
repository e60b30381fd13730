package org.hxengine.lib;

/**
 * The engine's side of the application's drawing surface. The application's GL renderer and view
 * call these on the rendering thread, which is the game's one thread:
 * <ul>
 *   <li>{@link #nativeSetPaths} once, before the first surface: the folder of the game's data files
 *       ("" when they are packed in the application) and the application's writable folder;</li>
 *   <li>{@link #nativeSetAssetManager} once, before the first surface, when the data files are
 *       packed in the application's assets folder: the application's
 *       {@code android.content.res.AssetManager} (typed Object here so that the class also
 *       compiles without the Android SDK; the native side is the same). Both are ignored once
 *       the first surface exists;</li>
 *   <li>{@link #nativeInit} each time the surface is created, with its size in pixels; the first
 *       call starts the game, later calls restore the graphics state;</li>
 *   <li>{@link #nativeRender} once per frame;</li>
 *   <li>the touch calls with the pointer ids and the positions in surface pixels, origin top left;</li>
 *   <li>{@link #nativeKeyDown} for keys; true when the game took it (the back key);</li>
 *   <li>{@link #nativeOnPause} and {@link #nativeOnResume} when the activity pauses and resumes.</li>
 * </ul>
 */
public class HxRenderer {
    static {
        System.loadLibrary("hxgame");
    }

    public native void nativeSetPaths(String dataDirectory, String writableDirectory);
    public native void nativeSetAssetManager(Object assetManager);
    public native void nativeInit(int width, int height);
    public native void nativeRender();
    public native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    public native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    public native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public native boolean nativeKeyDown(int keyCode);
    public native void nativeOnPause();
    public native void nativeOnResume();
}
