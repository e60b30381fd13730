#include <gtest/gtest.h>

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "tests/game/hud/HUDTestFixture.h"
#include "tests/game/hud/HUDWindowFrames.h"
#include "tests/support/TestNames.h"

namespace {

// Ten words of ten glyphs (with the space): 990 unscaled points of the test font.
std::string tenWords() {
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += i == 0 ? "abcdefghi" : " abcdefghi";
    }
    return text;
}

// The HUD's window texts on a screen of each texture set. The sd atlas holds every picture at
// half size and the windows make up for it with their scale, so a text must break into the same
// lines on both sets and fill the same share of its window.
class WindowTextWrapTest : public HUDTest, public ::testing::WithParamInterface<hx::Size> {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        const hx::Size screen = GetParam();
        useScreen(screen.width, screen.height);
        addWindowFrames();
        addFrameOfTheSet("exit.png", {500, 300});
        addFrameOfTheSet("menu.png", {600, 500});
        writeStrings({{"quitconfirm", tenWords()}, {"rate_text", tenWords()}, {"prof_second1", tenWords()}});
        hud = makeHUD();
    }

    // A frame of the hd size `hd`, at half that size in the sd set.
    static void addFrameOfTheSet(const std::string& name, hx::Size hd) {
        hx::Texture2D* texture =
            hx::TextureCache::shared().textureForKey(hx::FileUtils::shared().fullPathForFilename(interfaceTextureName));
        hx::SpriteFrameCache::shared().addSpriteFrame(
            hx::SpriteFrame::create(texture, hx::Rect(0, 0, hd.width / spriteScale, hd.height / spriteScale)), name);
    }

    HXHUDLayer* hud = nullptr;
};

TEST_P(WindowTextWrapTest, WindowTextsBreakAlikeAndFillTheirWidth) {
    const struct {
        const char* name;
        const hx::Label* label;
        float widthFraction;
    } texts[] = {{"exit", hud->exitText, 0.75f}, {"rate", hud->rateText, 0.7f}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        ASSERT_NE(text.label, nullptr);
        const float width = text.widthFraction * text.label->getParent()->getContentSize().width;
        // 0.5 / ss of the test font: seven words a line in either window.
        EXPECT_EQ(text.label->getLayout().lineCount, 2);
        EXPECT_LE(text.label->getBoundingBox().size.width, width);
        EXPECT_GT(text.label->getBoundingBox().size.width, 0.9f * width);
    }
}

TEST_P(WindowTextWrapTest, CharacterTextStaysInsideItsBubble) {
    const float w = hud->winSize.width;
    EXPECT_LE(hud->profText->getBoundingBox().size.width, 0.5f * w);
    EXPECT_LE(hud->profText->getBoundingBox().size.width, hud->talkBubble->getBoundingBox().size.width);
    EXPECT_GT(hud->profText->getBoundingBox().size.width, 0.25f * w);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowTextWrapTest, ::testing::Values(hx::Size(1280, 800), hx::Size(480, 320)),
                         hx::test::ScreenName());

}  // namespace
