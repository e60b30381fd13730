#pragma once

#include <string>

class HXPlatformHost;

// The game's one door to its host: every operation forwards to the installed host. With no host
// installed the calls do nothing and the language is "En".
class HXPlatformHelper {
public:
    // The host stays owned by the caller and must outlive its use.
    static void setHost(HXPlatformHost* host);
    [[nodiscard]] static HXPlatformHost* host();

    // The game's language code ("De", "En", ...) for the host's device language.
    static std::string getPreferredLanguage();
    static void initMarketingModules();
    static void showMoreGames();
    static void showSubscribe();
    static void showComposeView();
    static void logEvent(const std::string& name);
    static void cacheInterstitial();
    static void showInterstitial();
    static void showInterstitial(const std::string& placement);
    static void gotoRate();
    static void playVideo(const std::string& name, const std::string& extension);
    static void stopVideo();
    static void setVideoVolume(float volume);

    // Maps a host answer ("pt") to the game's code ("Pt"); unlisted answers give "En".
    static std::string gameLanguageCode(const std::string& hostAnswer);
};
