package org.hxengine.lib;

/** The engine's renderer class as the test drives it; the test loads the library itself. */
public class HxRenderer {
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
