/*
 * Passes each overridden host call to `record` as a method name and its arguments as text, so a
 * whole session becomes a list that can be read back with `calls()` or emptied with `clear()`.
 * Nothing is forwarded further, and the one answer given is the language passed to the
 * constructor.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/app/HXPlatformHost.h"

// A host that does nothing but remember what it was asked (the last 200 calls, oldest first) and
// log each call: the desktop player's host and the tests' double.
class HXRecordingPlatformHost : public HXPlatformHost {
public:
    // Two calls are equal when name and arguments match in order, so a list of expected calls can
    // be compared directly.
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    static constexpr std::size_t kKeptCalls = 200;

    explicit HXRecordingPlatformHost(std::string language = "en") : language_(std::move(language)) {}

    // A view of the live list, not a copy: the next host call changes it.
    [[nodiscard]] const std::deque<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    std::string getPreferredLanguage() override;
    void initMarketingModules() override { record("initMarketingModules"); }
    void showMoreGames() override { record("showMoreGames"); }
    void showSubscribe() override { record("showSubscribe"); }
    void showComposeView() override { record("showComposeView"); }
    void logEvent(const std::string& name) override { record("logEvent", {name}); }
    void cacheInterstitial() override { record("cacheInterstitial"); }
    void showInterstitial() override { record("showInterstitial"); }
    void showInterstitial(const std::string& placement) override { record("showInterstitial", {placement}); }
    void gotoRate() override { record("gotoRate"); }
    void playVideo(const std::string& file) override { record("playVideo", {file}); }
    void stopVideo() override { record("stopVideo"); }
    void setVideoVolume(float volume) override;

private:
    void record(std::string method, std::vector<std::string> args = {});

    std::string language_;
    std::deque<Call> calls_;
};
