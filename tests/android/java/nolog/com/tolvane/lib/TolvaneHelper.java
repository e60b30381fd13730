package com.tolvane.lib;

import org.hxengine.test.HostLog;

/** An older host class without the analytics method; every other method records its call. */
public final class TolvaneHelper {
    private TolvaneHelper() {}

    public static String getPreferredLanguage() {
        HostLog.host.record("getPreferredLanguage");
        return "en";
    }

    public static void showMoreGames() { HostLog.host.record("showMoreGames"); }
    public static void showSubscribe() { HostLog.host.record("showSubscribe"); }
    public static void cacheInterstitial() { HostLog.host.record("cacheInterstitial"); }
    public static void showInterstitial() { HostLog.host.record("showInterstitial"); }
    public static void showInterstitial(String placement) { HostLog.host.record("showInterstitial", placement); }
    public static void gotoRate() { HostLog.host.record("gotoRate"); }
}
