/*
 * Passes the game's platform requests on to one installed host object and maps the host's language
 * answer to the game's own codes. The requests go through forward, which drops them when no host
 * is installed, so game code can call them without checking. The language query needs a result
 * even then, so it reads the host pointer itself and falls back to English.
 */
#include "game/app/HXPlatformHelper.h"

#include <array>
#include <utility>

#include "game/app/HXPlatformHost.h"

namespace {

// Returns a reference to the pointer so that setHost can assign through it. The local static is
// initialised on first use, which keeps it valid even for calls made during static initialisation.
HXPlatformHost*& installedHost() {
    static HXPlatformHost* host = nullptr;
    return host;
}

// Runs the call before returning, so the lambdas below may capture their string arguments by
// reference.
template <typename Call>
void forward(Call call) {
    if (HXPlatformHost* host = installedHost()) {
        call(*host);
    }
}

}  // namespace

// Stores the bare pointer without taking ownership: the host must outlive its use here, or be
// replaced with null before it is destroyed.
void HXPlatformHelper::setHost(HXPlatformHost* host) {
    installedHost() = host;
}
HXPlatformHost* HXPlatformHelper::host() {
    return installedHost();
}

std::string HXPlatformHelper::gameLanguageCode(const std::string& hostAnswer) {
    // The array size must match the rows: spare elements would hold null pointers, which the
    // string comparison below cannot take.
    static const std::array<std::pair<const char*, const char*>, 11> kCodes = {{{"de", "De"},
                                                                                {"en", "En"},
                                                                                {"es", "Es"},
                                                                                {"fr", "Fr"},
                                                                                {"it", "It"},
                                                                                {"ja", "Ja"},
                                                                                {"ko", "Ko"},
                                                                                {"nl", "Nl"},
                                                                                {"pl", "Pl"},
                                                                                {"pt", "Pt"},
                                                                                {"ru", "Ru"}}};
    for (const auto& [answer, code] : kCodes) {
        // The match is exact and case-sensitive: "de" gives "De", while "de-DE" or "DE" falls
        // through to "En".
        if (hostAnswer == answer) {
            return code;
        }
    }
    return "En";
}

std::string HXPlatformHelper::getPreferredLanguage() {
    HXPlatformHost* host = installedHost();
    // Without a host the empty answer matches no row, so the game runs in "En".
    return gameLanguageCode(host != nullptr ? host->getPreferredLanguage() : std::string());
}

void HXPlatformHelper::initMarketingModules() {
    forward([](HXPlatformHost& h) { h.initMarketingModules(); });
}
void HXPlatformHelper::showMoreGames() {
    forward([](HXPlatformHost& h) { h.showMoreGames(); });
}
void HXPlatformHelper::showSubscribe() {
    forward([](HXPlatformHost& h) { h.showSubscribe(); });
}
void HXPlatformHelper::showComposeView() {
    forward([](HXPlatformHost& h) { h.showComposeView(); });
}
void HXPlatformHelper::logEvent(const std::string& name) {
    forward([&](HXPlatformHost& h) { h.logEvent(name); });
}
void HXPlatformHelper::cacheInterstitial() {
    forward([](HXPlatformHost& h) { h.cacheInterstitial(); });
}
void HXPlatformHelper::showInterstitial() {
    forward([](HXPlatformHost& h) { h.showInterstitial(); });
}
void HXPlatformHelper::showInterstitial(const std::string& placement) {
    forward([&](HXPlatformHost& h) { h.showInterstitial(placement); });
}
void HXPlatformHelper::gotoRate() {
    forward([](HXPlatformHost& h) { h.gotoRate(); });
}
void HXPlatformHelper::playVideo(const std::string& name, const std::string& extension) {
    // The host gets a single file name, so the extension is given without its dot: "intro" and
    // "mp4" become "intro.mp4".
    forward([&](HXPlatformHost& h) { h.playVideo(name + "." + extension); });
}
void HXPlatformHelper::stopVideo() {
    forward([](HXPlatformHost& h) { h.stopVideo(); });
}
void HXPlatformHelper::setVideoVolume(float volume) {
    // The volume is handed over as given, with no clamping at this level.
    forward([=](HXPlatformHost& h) { h.setVideoVolume(volume); });
}
