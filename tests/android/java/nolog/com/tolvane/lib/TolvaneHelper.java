package com.tolvane.lib;

import org.hxengine.test.HostLog;

/** An older host class without the analytics method; every other method records its call. */
public final class TolvaneHelper {
    private TolvaneHelper() {}

    public static String getPreferredLanguage() {
        HostLog.record("getPreferredLanguage");
        return "en";
    }

    public static void showMoreGames() { HostLog.record("showMoreGames"); }
    public static void showSubscribe() { HostLog.record("showSubscribe"); }
    public static void cacheInterstitial() { HostLog.record("cacheInterstitial"); }
    public static void showInterstitial() { HostLog.record("showInterstitial"); }
    public static void showInterstitial(String placement) { HostLog.record("showInterstitial", placement); }
    public static void gotoRate() { HostLog.record("gotoRate"); }
}
