#pragma once

#include <string>

#include "game/app/HXPlatformHost.h"

namespace hx::desktop {

// Stands between the game and its host while the monkey plays, passing every call on, to know
// when the game has started a video the host would now be playing: the one moment a host
// reports a finished video. Installs itself in front of the current host and puts that host back
// when it goes.
class MonkeyVideoWatch : public HXPlatformHost {
public:
    MonkeyVideoWatch();
    ~MonkeyVideoWatch() override;
    MonkeyVideoWatch(const MonkeyVideoWatch&) = delete;
    MonkeyVideoWatch& operator=(const MonkeyVideoWatch&) = delete;

    [[nodiscard]] bool isVideoPlaying() const { return videoPlaying_; }
    // The host's player has reported the end of the video.
    void videoFinished() { videoPlaying_ = false; }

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

private:
    // Passes a call on to the host behind, when there is one.
    template <typename Call>
    void forward(const Call& call) {
        if (host_ != nullptr) {
            call(*host_);
        }
    }

    HXPlatformHost* host_;
    bool videoPlaying_ = false;
};

}  // namespace hx::desktop
