/*
 * Checks the HUD's journal: turning pages by touch, loading their pictures, the new-entry state of
 * its button and the layout on two screen sizes. The fixture makes the picture of page n n pixels
 * wide, so the width tells which page is on show. An added page becomes the current one, and its
 * picture arrives from a worker a frame later. In the open journal the beginning of a touch turns
 * the page, while the end of a touch on the close button closes it. Several tests also watch the
 * texture cache, where only the picture on show may stay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "game/hud/HXJournalView.h"
#include "game/widgets/HXButton.h"
#include "tests/game/hud/HUDTestFixture.h"
#include "tests/game/hud/HUDWindowFrames.h"
#include "tests/support/TestNames.h"

namespace {

// A HUD whose journal pages 1, 3, 5 and 7 have pictures (page n is n pixels wide) and texts.
class JournalViewTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        // Pictures and texts have to be in place before makeHUD, because a new HUD already shows a
        // page picture and its text.
        prepare();
        hud = makeHUD();
        run(kFrame);  // the close button's instant fade is done
    }

    void prepare() {
        addWindowFrames();
        // Page 1 needs no text, since an empty journal shows page 0's. Page 9 gets a text below
        // but no picture, for the case of a missing file.
        for (int page : {1, 3, 5, 7}) {
            writePicture(page);
        }
        writeStrings({{"diary_p0_label", "Nothing yet"},
                      {"diary_p3_label", "Page three"},
                      {"diary_p5_label", "Page five"},
                      {"diary_p7_label", "Page seven"},
                      {"diary_p9_label", tallText()}});
    }

    static void writePicture(int page) {
        // The path depends on the screen's texture set, so a test for another screen has to call
        // useScreen before the pictures are written.
        const std::filesystem::path path =
            std::filesystem::path(hx::FileUtils::shared().getDataRoot()) / HXJournalView::picturePath(page);
        std::filesystem::create_directories(path.parent_path());
        hx::Image image;
        // The picture is 4 pixels high with 4 bytes a pixel: page 3 needs 3 * 4 * 4 = 48 bytes.
        image.initWithRawData(page, 4, std::vector<uint8_t>(static_cast<std::size_t>(page * 4 * 4), 255));
        image.saveToPng(path.string());
    }

    // 150 ten-letter words: four a line in the journal's text width at scale 0.5, 38 lines.
    static std::string tallText() {
        std::string text;
        for (int i = 0; i < 150; ++i) {
            text += i == 0 ? "abcdefghij" : " abcdefghij";
        }
        return text;
    }

    void touchBegins(hx::Vec2 p) const {
        // Sends only the beginning of a touch, the part that turns a page; tap sends the end.
        hx::Touch* touch = hx::makeAutoreleased<hx::Touch>(1, p);
        hud->onTouchesBegan({touch});
    }

    // A whole tap, as the driver gives it: begin, a frame, end, a frame.
    void tapAt(hx::Vec2 p) const {
        touchBegins(p);
        run(kFrame);
        tap(hud, p);
        run(kFrame);
    }

    // The right half goes on to the page received next, the left half back to the one before.
    void tapRightHalf() const { tapAt({0.75f * hud->winSize.width, 0.5f * hud->winSize.height}); }
    void tapLeftHalf() const { tapAt({0.25f * hud->winSize.width, 0.5f * hud->winSize.height}); }

    void openJournal() const {
        hud->showJournal();
        run(0.2f);
    }

    // The page picture on show, by its width in pixels; 0 for none.
    [[nodiscard]] int pictureWidth() const {
        // A sprite without a texture also counts as 0, which is the state while a page's picture
        // is still on its way from the worker.
        const hx::Texture2D* texture = hud->journalPicture != nullptr ? hud->journalPicture->getTexture() : nullptr;
        return texture != nullptr ? texture->getPixelsWide() : 0;
    }

    // How many page pictures the texture cache holds.
    static int cachedPictures() {
        int count = 0;
        for (int page = 1; page <= 9; ++page) {
            const std::string key = hx::FileUtils::shared().fullPathForFilename(HXJournalView::picturePath(page));
            // This only looks the key up and loads nothing, so counting does not change the cache.
            count += hx::TextureCache::shared().textureForKey(key) != nullptr ? 1 : 0;
        }
        return count;
    }

    [[nodiscard]] int pageSounds() const {
        const auto played = hx::AudioEngine::shared().snapshot().played;
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const std::string& file) {
            // Matches a part of the file name, so page sounds with different endings are counted
            // together.
            return file.find("diary_page") != std::string::npos;
        }));
    }

    void addPages(std::initializer_list<int> pages) const {
        for (int page : pages) {
            // Each page has to be new, as addPage returns false for one already recorded.
            // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper,
            // not the test that called it.
            ASSERT_TRUE(hud->addPage(page)) << page;
        }
    }

    HXHUDLayer* hud = nullptr;
};

TEST_F(JournalViewTest, WithoutPagesShowsPageOnesPictureAndPageZerosText) {
    // With no page received, the picture and the text come from different pages: picture 1 and
    // text 0.
    EXPECT_EQ(hud->journalPagePath, "Textures/hd/diary/diary_p1.png");
    EXPECT_EQ(pictureWidth(), 1);
    EXPECT_EQ(hud->journalText->getString(), "Nothing yet");
    EXPECT_EQ(hud->journalPicture->getOpacity(), 0);

    openJournal();
    // There is no page to go to on either side, so neither touch may change the picture or play a
    // sound.
    tapRightHalf();
    run(0.4f);
    tapLeftHalf();
    run(0.4f);
    EXPECT_EQ(hud->journalPagePath, "Textures/hd/diary/diary_p1.png");
    EXPECT_EQ(pageSounds(), 1);  // the opening only
}

TEST_F(JournalViewTest, PagingFollowsTheOrderOfReceiptAndStopsAtTheEnds) {
    addPages({3, 7, 5});
    openJournal();
    EXPECT_EQ(hud->journalText->getString(), "Page five");

    tapRightHalf();  // 5 is the last one received
    run(0.4f);
    EXPECT_EQ(pictureWidth(), 5);

    const struct {
        int picture;
        const char* text;
    } expected[] = {{7, "Page seven"}, {3, "Page three"}, {3, "Page three"}};
    // Three steps back from 5 give 7, 3 and 3 again: the third finds no earlier page and stays
    // silent, so the sounds below add up to 3 and not 4.
    for (const auto& page : expected) {
        tapLeftHalf();
        run(0.4f);
        EXPECT_EQ(pictureWidth(), page.picture);
        EXPECT_EQ(hud->journalText->getString(), page.text);
        EXPECT_EQ(hud->journalPicture->getOpacity(), 255);
        EXPECT_EQ(cachedPictures(), 1) << "only the page on show stays in memory";
    }
    EXPECT_EQ(pageSounds(), 3);  // opening and two turns
}

TEST_F(JournalViewTest, TurnFadesTheOldPageOutThenTheNewOneIn) {
    addPages({3, 7});
    openJournal();
    touchBegins({0.25f * hud->winSize.width, 400});
    EXPECT_TRUE(hud->busy);
    // The path names the new page as soon as the touch begins, while the sprite keeps the old
    // picture until it has faded out.
    EXPECT_EQ(hud->journalPagePath, "Textures/hd/diary/diary_p3.png");
    run(0.05f);
    EXPECT_EQ(pictureWidth(), 7);  // swapped once faded out
    EXPECT_LT(hud->journalText->getOpacity(), 255);
    run(0.1f);
    // At 0.15 s the swap is done; at 0.35 s the new page is opaque and the HUD is no longer busy.
    EXPECT_EQ(pictureWidth(), 3);
    EXPECT_EQ(hud->journalText->getString(), "Page three");
    run(0.2f);
    EXPECT_EQ(hud->journalText->getOpacity(), 255);
    EXPECT_FALSE(hud->busy);
}

TEST_F(JournalViewTest, TouchEndOfATurnIsDropped) {
    addPages({3, 7});
    openJournal();
    // The beginning of this tap turns from 7 to 3; its end must neither close the journal nor turn
    // again.
    tapLeftHalf();
    run(0.4f);
    EXPECT_TRUE(hud->journalShown);
    EXPECT_EQ(pictureWidth(), 3);
}

TEST_F(JournalViewTest, TouchOnTheCloseButtonDoesNotTurnButItsEndCloses) {
    addPages({3, 7});
    openJournal();
    const hx::Vec2 close = centreOf(hud->journalCloseButton);
    touchBegins(close);
    EXPECT_FALSE(hud->busy);
    tap(hud, close);
    run(0.3f);
    EXPECT_FALSE(hud->journalShown);
    EXPECT_EQ(pictureWidth(), 7);
    run(0.2f);
    EXPECT_EQ(hud->journalWindow->getOpacity(), 0);
    EXPECT_EQ(hud->blackScreen->getOpacity(), 0);
}

TEST_F(JournalViewTest, ClosedJournalIgnoresTouches) {
    addPages({3, 7});
    run(kFrame);
    // In an open journal a touch here, in the left half, would turn from 7 back to 3.
    touchBegins({100, 400});
    EXPECT_FALSE(hud->busy);
    EXPECT_EQ(pictureWidth(), 7);
}

TEST_F(JournalViewTest, ShowAndHideFadeWindowPageAndDim) {
    addPages({3});
    openJournal();
    EXPECT_TRUE(hud->journalShown);
    EXPECT_TRUE(HXHUDNodes::isShown(hud->journalWindow));
    EXPECT_TRUE(HXHUDNodes::isShown(hud->journalCloseButton));
    EXPECT_EQ(hud->journalPicture->getOpacity(), 255);
    EXPECT_EQ(hud->journalText->getOpacity(), 255);
    // The dim stops at 180 of 255, so the scene stays visible behind the journal.
    EXPECT_EQ(hud->blackScreen->getOpacity(), 180);
    EXPECT_EQ(pageSounds(), 1);

    hud->hideJournal();
    // The flag drops at once, while the nodes need the time of the fade.
    EXPECT_FALSE(hud->journalShown);
    run(0.2f);
    for (const hx::Node* node :
         {static_cast<const hx::Node*>(hud->journalWindow), static_cast<const hx::Node*>(hud->journalCloseButton),
          static_cast<const hx::Node*>(hud->journalPicture), static_cast<const hx::Node*>(hud->journalText),
          static_cast<const hx::Node*>(hud->blackScreen)}) {
        EXPECT_EQ(node->getOpacity(), 0);
    }
}

TEST_F(JournalViewTest, NewPageSwitchesOnTheNewEntryStateAndLoadsTransparently) {
    EXPECT_FALSE(hud->gameManager->isJournalOpened());
    ASSERT_TRUE(hud->addPage(3));
    EXPECT_TRUE(hud->gameManager->isJournalOpened());
    // Sized at once from the file; the picture itself comes from the worker with the next frame.
    EXPECT_EQ(hud->journalPicture->getContentSize(), hx::Size(3, 4));
    // The sprite has its size but no texture yet, and the picture of page 1 has already left the
    // cache.
    EXPECT_EQ(pictureWidth(), 0);
    EXPECT_EQ(cachedPictures(), 0);
    run(kFrame);
    EXPECT_EQ(pictureWidth(), 3);
    // The journal is closed, so the picture has to stay transparent when it arrives.
    EXPECT_EQ(hud->journalPicture->getOpacity(), 0);
    EXPECT_EQ(cachedPictures(), 1);
    run(0.15f);
    EXPECT_EQ(hud->diaryOpened1->getOpacity(), 255);
    EXPECT_EQ(hud->diaryOpened2->getOpacity(), 255);
    run(0.6f);
    // An opacity between the two ends shows that the glow is pulsing and not simply lit.
    EXPECT_LT(hud->diaryGlow->getOpacity(), 255);
    EXPECT_GT(hud->diaryGlow->getOpacity(), 0);
    EXPECT_GT(hud->diaryGlow->getNumberOfRunningActions(), 0U);
}

TEST_F(JournalViewTest, PageAddedWhileTheJournalIsOpenShowsWithItsPicture) {
    addPages({3});
    openJournal();
    // The journal is open, so page 5 has to appear without another showJournal, and the picture of
    // page 3 has to leave the cache.
    addPages({5});
    run(0.15f);
    EXPECT_EQ(pictureWidth(), 5);
    EXPECT_EQ(hud->journalPicture->getOpacity(), 255);
    EXPECT_EQ(hud->journalText->getString(), "Page five");
    EXPECT_EQ(cachedPictures(), 1);
}

TEST_F(JournalViewTest, JournalOpenedBeforeItsPageArrivesShowsThePageWhenItComes) {
    addPages({3});
    // Opening comes before the worker's picture, so the fade-in starts on a sprite without a
    // texture and the picture has to join it on the way.
    hud->showJournal();
    EXPECT_EQ(pictureWidth(), 0);
    run(kFrame);
    EXPECT_EQ(pictureWidth(), 3);
    run(0.2f);
    EXPECT_EQ(hud->journalPicture->getOpacity(), 255);
}

// Pages that come and go within a frame leave no picture behind: only the one on show is kept.
TEST_F(JournalViewTest, PagesReplacedBeforeTheirPicturesArriveTakeNoMemory) {
    addPages({3, 7, 5});
    // Pages 3, 7 and 5 were added without a frame between them. Only the last may reach the
    // sprite; the pictures of the other two must not stay in the cache.
    run(kFrame);
    EXPECT_EQ(pictureWidth(), 5);
    EXPECT_EQ(cachedPictures(), 1);
}

TEST_F(JournalViewTest, PageAlreadyRecordedChangesNothing) {
    addPages({7});
    // Ends the new-entry state that page 7 switched on, so that any sign of it below could only
    // come from the second addPage.
    hud->closeDiary();
    run(0.2f);
    EXPECT_FALSE(hud->addPage(7));
    run(0.2f);
    EXPECT_EQ(hud->diaryOpened2->getOpacity(), 0);
    EXPECT_EQ(hud->diaryGlow->getNumberOfRunningActions(), 0U);
    EXPECT_FALSE(hud->gameManager->isJournalOpened());
}

TEST_F(JournalViewTest, OpeningFromTheButtonClearsTheNewEntryState) {
    addPages({3});
    run(0.2f);
    const hx::Rect diary = hud->diaryClosed->getBoundingBox();
    // The tap goes near the top edge of the button, not to its centre.
    tap(hud, {diary.origin.x + 0.5f * diary.size.width, diary.origin.y + 0.95f * diary.size.height});
    run(0.2f);
    EXPECT_TRUE(hud->journalShown);
    // Opening the journal counts as seeing the entry, so the saved flag, the open picture and the
    // glow all go off.
    EXPECT_FALSE(hud->gameManager->isJournalOpened());
    EXPECT_EQ(hud->diaryOpened2->getOpacity(), 0);
    EXPECT_EQ(hud->diaryGlow->getOpacity(), 0);
}

TEST_F(JournalViewTest, NewHudStartsInTheSavedNewEntryState) {
    // Set before the second HUD is built and with no page added, so the state can come only from
    // the saved flag.
    hud->gameManager->setJournalOpened(true);
    hud = makeHUD();
    run(0.15f);
    EXPECT_EQ(hud->diaryOpened2->getOpacity(), 255);
}

TEST_F(JournalViewTest, TallTextIsShownSmaller) {
    addPages({3});
    EXPECT_FLOAT_EQ(hud->journalText->getScale(), 0.5f);
    addPages({9});  // no picture file: the journal shows what the engine gives
    EXPECT_EQ(hud->journalText->getString(), tallText());
    // The 38 lines do not fit at 0.5, so the text is shown at 0.4, a fifth smaller.
    EXPECT_FLOAT_EQ(hud->journalText->getScale(), 0.4f);
    EXPECT_EQ(pictureWidth(), 0);
    EXPECT_EQ(cachedPictures(), 0);
}

TEST_F(JournalViewTest, TextSitsOnTheLeftPageAndPictureOnTheRight) {
    const hx::Size j = hud->journalWindow->getContentSize();
    EXPECT_EQ(hud->journalWindow->getLocalZOrder(), 40);
    EXPECT_FLOAT_EQ(hud->journalText->getWidth(), 0.37f * j.width);
    EXPECT_EQ(hud->journalText->getAlignment(), hx::TextAlignment::Left);
    // Text and picture hang from the same height by their top edges, the text by its centre and
    // the picture by its left corner, so longer contents grow downwards.
    EXPECT_EQ(hud->journalText->getPosition(), hx::Vec2(0.28f * j.width, 0.85f * j.height));
    EXPECT_EQ(hud->journalText->getAnchorPoint(), hx::Vec2(0.5f, 1));
    EXPECT_EQ(hud->journalText->getColor(), (hx::Color3B{0, 0, 0}));
    EXPECT_EQ(hud->journalPicture->getPosition(), hx::Vec2(0.55f * j.width, 0.85f * j.height));
    EXPECT_EQ(hud->journalPicture->getAnchorPoint(), hx::Vec2(0, 1));
    EXPECT_EQ(hud->journalCloseButton->getPosition(), hx::Vec2(j.width, j.height));
    // An anchor beyond 1 pulls the button inside the window's corner by a tenth of its own size.
    EXPECT_EQ(hud->journalCloseButton->getAnchorPoint(), hx::Vec2(1.1f, 1.1f));
}

// Window and close-button scales on screens of either texture set.
class JournalScaleTest : public JournalViewTest, public ::testing::WithParamInterface<hx::Size> {
protected:
    void SetUp() override {
        // Calls the set-up of HUDTest and not that of JournalViewTest, so that useScreen runs
        // before the pictures are written to this screen's folder and before the HUD is built.
        HUDTest::SetUp();
        useScreen(GetParam().width, GetParam().height);
        prepare();
        hud = makeHUD();
    }
};

TEST_P(JournalScaleTest, WindowAndCloseButtonFollowTheScaleRules) {
    const float sf = scaleFactor;
    const float ss = spriteScale;
    // On the 480 x 320 screen ss is 2 and sf 0.4, so the window gets 2 * 0.4 * 1.5 = 1.2. There o
    // is 3 * 0.4 = 1.2, and the button gets 1.2 * 0.5 / 0.8 = 0.75.
    const float window = ss == 1 ? sf : ss * sf * 1.5f;
    const float o = sf <= 0.5f ? 3 * sf : sf;
    EXPECT_FLOAT_EQ(hud->journalWindow->getScale(), window);
    EXPECT_FLOAT_EQ(hud->journalCloseButton->getScale(), o * 0.5f / (ss * sf));
    EXPECT_EQ(hud->journalWindow->getPosition(), hx::Vec2(0.5f * hud->winSize.width, 0.5f * hud->winSize.height));
}

TEST_P(JournalScaleTest, SmallScreenUsesTheLowResolutionPictures) {
    // The suffix is the folder of the texture set chosen for the screen, so the path is checked
    // for both sizes.
    EXPECT_EQ(hud->journalPagePath, "Textures/" + textureSuffix + "/diary/diary_p1.png");
}

INSTANTIATE_TEST_SUITE_P(Screens, JournalScaleTest, ::testing::Values(hx::Size{1280, 800}, hx::Size{480, 320}),
                         hx::test::ScreenName());

TEST_F(JournalViewTest, SmallScreenScalesAreTheStatedOnes) {
    // The fixture has already made a HUD for the large screen, so the pictures and the HUD are
    // made anew after the switch.
    useScreen(480, 320);
    prepare();
    hud = makeHUD();
    // The fixed numbers below hold only for these two factors, so the test stops here if the
    // screen gives others.
    ASSERT_FLOAT_EQ(spriteScale, 2);
    ASSERT_FLOAT_EQ(scaleFactor, 0.4f);
    EXPECT_FLOAT_EQ(hud->journalWindow->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(hud->journalCloseButton->getScale(), 0.75f);
    // Half the 0.5 that the text has on the large screen.
    EXPECT_FLOAT_EQ(hud->journalText->getScale(), 0.25f);
}

}  // namespace
