/*
 * Checks how the display globals are derived from a screen size and a language code. Both tests
 * call computeDisplayGlobals directly, with no director or host, and read the globals it
 * overwrites, so each call stands for a new launch.
 */
#include <gtest/gtest.h>

#include "game/app/HXGlobals.h"

namespace {

// One screen size and the globals expected for it. In the rows below "sd" goes with a sprite scale
// of 2 and "hd" with 1.
struct ScreenCase {
    float width;
    float height;
    const char* suffix;
    float spriteScale;
    float scaleFactor;
    int slots;
};

class DisplayGlobalsForScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DisplayGlobalsForScreen, FollowTheLaunchRules) {
    const ScreenCase& c = GetParam();
    computeDisplayGlobals({c.width, c.height}, "En");
    EXPECT_EQ(textureSuffix, c.suffix);
    EXPECT_EQ(spriteScale, c.spriteScale);
    // The table rounds to four decimals, hence the tolerance: 1280 / 1200 is 1.06667, listed as
    // 1.0667.
    EXPECT_NEAR(scaleFactor, c.scaleFactor, 1e-4);
    EXPECT_EQ(maxHogItems, c.slots);
    EXPECT_EQ(screenSize, hx::Size(c.width, c.height));
}

// The factors fit the larger of width / 1200 and height / 800: 1024x768 gives 0.8533 and 0.96, so
// 0.96. Slots rise with the factor: 12 from 0.96 up, 6 from 0.5 to 0.9467, 3 at 0.4 and below.
INSTANTIATE_TEST_SUITE_P(
    Screens, DisplayGlobalsForScreen,
    ::testing::Values(ScreenCase{1280, 800, "hd", 1, 1.0667f, 12}, ScreenCase{1024, 768, "hd", 1, 0.96f, 12},
                      ScreenCase{1136, 640, "hd", 1, 0.9467f, 6}, ScreenCase{960, 640, "hd", 1, 0.8f, 6},
                      ScreenCase{800, 480, "hd", 1, 0.6667f, 6}, ScreenCase{480, 320, "sd", 2, 0.4f, 3},
                      ScreenCase{400, 300, "sd", 2, 0.375f, 3}, ScreenCase{400, 400, "hd", 1, 0.5f, 6},
                      ScreenCase{1280, 640, "hd", 1, 1.0667f, 12}));

TEST(DisplayGlobalsFont, RegionFollowsTheLanguage) {
    // The region is not the language code in lower case: "Ja" gives "jp", and "Ru" and "En" share
    // "europe".
    const std::pair<const char*, const char*> cases[] = {
        {"Ja", "jp"}, {"Ko", "ko"}, {"Ru", "europe"}, {"En", "europe"}, {"", "europe"}};
    for (const auto& [language, region] : cases) {
        computeDisplayGlobals({1280, 800}, language);
        EXPECT_EQ(interfaceFontName, std::string("Fonts/") + region + ".fnt") << language;
        EXPECT_EQ(interfaceFontPngName, std::string("Fonts/") + region + ".png") << language;
        EXPECT_EQ(languageSuffix, language);
    }
}

}  // namespace
