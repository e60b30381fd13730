#pragma once

#include <string>

// What the game needs from the application that hosts it. The Android bridge implements it with
// calls into the Java host; the desktop player records each call. Every call returns at once.
class HXPlatformHost {
public:
    virtual ~HXPlatformHost() = default;

    // The device language as the host reports it: a lower-case two-letter code, or "" for none.
    virtual std::string getPreferredLanguage() = 0;
    virtual void initMarketingModules() = 0;
    virtual void showMoreGames() = 0;
    virtual void showSubscribe() = 0;
    virtual void showComposeView() = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void cacheInterstitial() = 0;
    virtual void showInterstitial() = 0;
    virtual void showInterstitial(const std::string& placement) = 0;
    virtual void gotoRate() = 0;
    // `file` is the video's name, a dot and its extension.
    virtual void playVideo(const std::string& file) = 0;
    virtual void stopVideo() = 0;
    virtual void setVideoVolume(float volume) = 0;
};
