/*
 * Passes the game's platform calls to the host that was installed before it, and keeps one flag of
 * its own on the way. The calls go through forward(), which drops them when there was no such
 * host; getPreferredLanguage() has to return something, so it makes that check itself and answers
 * with an empty string. Only playVideo() and stopVideo() also touch the flag, which
 * videoFinished() clears as well.
 */
#include "hosts/desktop/MonkeyVideoWatch.h"

#include "game/app/HXPlatformHelper.h"

namespace hx::desktop {

// The current host is read before setHost() replaces it; in the other order the watch would
// forward to itself without end.
MonkeyVideoWatch::MonkeyVideoWatch() : host_(HXPlatformHelper::host()) {
    HXPlatformHelper::setHost(this);
}

MonkeyVideoWatch::~MonkeyVideoWatch() {
    // A host installed after this one stays in place.
    if (HXPlatformHelper::host() == this) {
        HXPlatformHelper::setHost(host_);
    }
}

std::string MonkeyVideoWatch::getPreferredLanguage() {
    return host_ != nullptr ? host_->getPreferredLanguage() : std::string();
}

void MonkeyVideoWatch::initMarketingModules() {
    forward([&](HXPlatformHost& host) { host.initMarketingModules(); });
}

void MonkeyVideoWatch::showMoreGames() {
    forward([&](HXPlatformHost& host) { host.showMoreGames(); });
}

void MonkeyVideoWatch::showSubscribe() {
    forward([&](HXPlatformHost& host) { host.showSubscribe(); });
}

void MonkeyVideoWatch::showComposeView() {
    forward([&](HXPlatformHost& host) { host.showComposeView(); });
}

void MonkeyVideoWatch::logEvent(const std::string& name) {
    forward([&](HXPlatformHost& host) { host.logEvent(name); });
}

void MonkeyVideoWatch::cacheInterstitial() {
    forward([&](HXPlatformHost& host) { host.cacheInterstitial(); });
}

void MonkeyVideoWatch::showInterstitial() {
    forward([&](HXPlatformHost& host) { host.showInterstitial(); });
}

void MonkeyVideoWatch::showInterstitial(const std::string& placement) {
    forward([&](HXPlatformHost& host) { host.showInterstitial(placement); });
}

void MonkeyVideoWatch::gotoRate() {
    forward([&](HXPlatformHost& host) { host.gotoRate(); });
}

void MonkeyVideoWatch::playVideo(const std::string& file) {
    // Set before forwarding, so that an end reported from inside the host's playVideo() is not
    // overwritten.
    videoPlaying_ = true;
    forward([&](HXPlatformHost& host) { host.playVideo(file); });
}

void MonkeyVideoWatch::stopVideo() {
    videoPlaying_ = false;
    forward([&](HXPlatformHost& host) { host.stopVideo(); });
}

void MonkeyVideoWatch::setVideoVolume(float volume) {
    forward([&](HXPlatformHost& host) { host.setVideoVolume(volume); });
}

}  // namespace hx::desktop
