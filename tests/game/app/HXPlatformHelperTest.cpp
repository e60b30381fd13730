/*
 * Checks the static helper that passes game calls on to an installed platform host, and the
 * recording host the other tests rely on. Tests install a local recorder, call the helper and
 * compare what was recorded.
 */
#include <gtest/gtest.h>

#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"

namespace {

using Call = HXRecordingPlatformHost::Call;

class PlatformHelper : public ::testing::Test {
protected:
    // The hosts are locals of the tests and already destroyed here, so the pointer must be cleared
    // before the next test can use it.
    void TearDown() override { HXPlatformHelper::setHost(nullptr); }
};

TEST_F(PlatformHelper, LanguageAnswersMapToGameCodes) {
    // Answers are matched exactly: "pt" gives "Pt", while "pt_BR" and "PT" fall back to "En".
    const std::pair<const char*, const char*> cases[] = {{"pt", "Pt"}, {"ja", "Ja"}, {"ru", "Ru"}, {"pt_BR", "En"},
                                                         {"PT", "En"}, {"xx", "En"}, {"", "En"}};
    for (const auto& [answer, code] : cases) {
        HXRecordingPlatformHost host(answer);
        HXPlatformHelper::setHost(&host);
        EXPECT_EQ(HXPlatformHelper::getPreferredLanguage(), code) << answer;
    }
}

TEST_F(PlatformHelper, NoHostMeansSilentCallsAndEnglish) {
    EXPECT_EQ(HXPlatformHelper::getPreferredLanguage(), "En");
    HXPlatformHelper::logEvent("Level_greenhouse_Start");
    HXPlatformHelper::playVideo("intro", "mp4");
}

TEST_F(PlatformHelper, CallsReachTheHostWithTheirArguments) {
    HXRecordingPlatformHost host;
    HXPlatformHelper::setHost(&host);
    HXPlatformHelper::setVideoVolume(0.75f);
    HXPlatformHelper::playVideo("Videos/intro", "mp4");
    HXPlatformHelper::showInterstitial("Game Start");
    HXPlatformHelper::showInterstitial();
    // Arguments are kept as text: 0.75f as "0.75", and the video name and type joined with a dot.
    // An interstitial without a place records an empty list.
    const std::deque<Call> expected = {{"setVideoVolume", {"0.75"}},
                                       {"playVideo", {"Videos/intro.mp4"}},
                                       {"showInterstitial", {"Game Start"}},
                                       {"showInterstitial", {}}};
    EXPECT_EQ(host.calls(), expected);
}

TEST_F(PlatformHelper, RecordingKeepsTheLastCallsOnly) {
    HXRecordingPlatformHost host;
    for (int i = 0; i < 250; ++i) {
        host.logEvent(std::to_string(i));
    }
    // An ASSERT, because front() on an empty deque is undefined.
    ASSERT_EQ(host.calls().size(), HXRecordingPlatformHost::kKeptCalls);
    // The oldest calls are dropped first: of 0 to 249, those from 50 on remain, which is 200
    // calls.
    EXPECT_EQ(host.calls().front().args.front(), "50");
}

}  // namespace
