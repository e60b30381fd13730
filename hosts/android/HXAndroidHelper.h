#pragma once

#include "game/app/HXPlatformHost.h"

// The host services of the Android application: static methods of the host class
// "com/tolvane/lib/TolvaneHelper" and, for video, of the engine's bridge class. A method the host
// lacks is skipped silently.
class HXAndroidHelper : public HXPlatformHost {
public:
    static constexpr const char* kHostClass = "com/tolvane/lib/TolvaneHelper";
    static constexpr const char* kBridgeClass = "org/hxengine/lib/HxBridge";

    std::string getPreferredLanguage() override;
    void initMarketingModules() override;
    void showMoreGames() override;
    void showSubscribe() override;
    void showComposeView() override;
    void logEvent(const std::string& name) override;
    void cacheInterstitial() override;
    void showInterstitial() override;
    void showInterstitial(const std::string& placement) override;
    void gotoRate() override;
    void playVideo(const std::string& file) override;
    void stopVideo() override;
    void setVideoVolume(float volume) override;
};
