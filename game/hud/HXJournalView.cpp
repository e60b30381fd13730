/*
 * Keeps the journal window's one picture and one text in step with the current page, which the
 * game manager holds. Each change of page takes the same path: the manager moves to the page, the
 * picture path is recomputed, the old picture is dropped with its texture, and the new one is
 * loaded transparent and faded in if the journal is showing. The nodes and flags are fields of the
 * HUD, so addJournal must run before the calls that show, turn or add pages.
 */
#include "game/hud/HXJournalView.h"

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"

namespace {

constexpr int kWindowZOrder = 40;
constexpr int kCloseButtonZOrder = 10;
constexpr float kFadeSeconds = 0.1f;
constexpr float kTurnBusySeconds = 0.3f;
constexpr float kSwapDelay = 0.1f;
constexpr float kLoadDelay = 0.01f;
constexpr float kGlowHalfSeconds = 0.7f;
constexpr uint8_t kGlowLowOpacity = 64;
// The largest 32-bit signed count; at 1.4 s a cycle the glow in effect never ends by itself.
constexpr unsigned kEndless = 2147483647;
constexpr float kTextScale = 0.5f;      // divided by the sprite scale
constexpr float kTallTextScale = 0.4f;  // for a text taller than kTallTextFraction of the window
constexpr float kTallTextFraction = 0.65f;
constexpr float kCloseButtonAnchor = 1.1f;
constexpr const char* kPageSound = "diary_page";
const hx::Vec2 kTextAt{0.28f, 0.85f};
const hx::Vec2 kPictureAt{0.55f, 0.85f};
constexpr float kTextWidthFraction = 0.37f;

}  // namespace

std::string HXJournalView::picturePath(int32_t page) {
    return "Textures/" + textureSuffix + "/diary/diary_p" + std::to_string(page) + ".png";
}

std::string HXJournalView::textKey(int32_t page) {
    return "diary_p" + std::to_string(page) + "_label";
}

void HXJournalView::addJournal() {
    hud_.journalWindow = HXHUDNodes::addWindow(&hud_, "journal.png", hud_.winSize, kWindowZOrder);
    hud_.journalText = HXHUDNodes::addWindowLabel(hud_.journalWindow, "",
                                                  {.widthFraction = kTextWidthFraction,
                                                   .alignment = hx::TextAlignment::Left,
                                                   .fraction = kTextAt,
                                                   .anchor = {0.5f, 1}});
    hud_.journalText->setColor({0, 0, 0});
    // Must come before loadNewPage, which reads the path from the HUD rather than working it out.
    setJournalSpriteName();
    loadNewPage();
    // Restores the new-entry look from the manager's flag, so the diary nodes must already exist
    // when that flag is set.
    if (hud_.gameManager->isJournalOpened()) {
        openDiary();
    }

    // The close button keeps its size on small screens, where sf is at most 0.5.
    const float o = scaleFactor <= 0.5f ? 3 * scaleFactor : scaleFactor;
    HXButton* close = HXButton::createInvisible(HXButtonType::Close, "", kTextScale / spriteScale);
    close->setPosition(HXHUDNodes::pointInContent(hud_.journalWindow, {1, 1}));
    // The anchor lies a tenth of the button's size beyond its own corner, so pinning it to the
    // window's corner leaves the button inset by that much.
    close->setAnchorPoint({kCloseButtonAnchor, kCloseButtonAnchor});
    // The screen factor cancels out: at scaleFactor 0.4, o is 1.2 and the scale is 1.5 /
    // spriteScale; at 0.8 it is 0.5 / spriteScale.
    close->setScale(o * 0.5f / (spriteScale * scaleFactor));
    hud_.journalWindow->addChild(close, kCloseButtonZOrder);
    hud_.journalCloseButton = close;
}

bool HXJournalView::addPage(int32_t page) {
    // A refused page changes nothing here: the shown page, the glow and the loaded picture stay as
    // they are.
    if (!hud_.gameManager->addPage(page)) {
        return false;
    }
    openDiary();
    // The old picture has to go first, because loadNewPage overwrites the only pointer to it and
    // the sprite would otherwise stay in the window.
    removeCurrentPageFromCache();
    setJournalSpriteName();
    loadNewPage();
    if (hud_.journalShown) {
        showJournalPage();  // a page added while the journal is open shows at once, picture and all
    }
    return true;
}

void HXJournalView::showJournal() {
    // This flag is what lets touchBegan turn pages and addPage show a new page at once.
    hud_.journalShown = true;
    HXHUDNodes::showWindowParts({hud_.journalWindow}, {hud_.journalCloseButton}, true);
    hud_.gameManager->playEffect(kPageSound);
    showJournalPage();
    hud_.showBlackScreen();
}

void HXJournalView::hideJournal() {
    hud_.journalShown = false;
    HXHUDNodes::showWindowParts({hud_.journalWindow}, {hud_.journalCloseButton}, false);
    hideJournalPage();
    hud_.hideBlackScreen();
}

void HXJournalView::showJournalPage() {
    HXHUDNodes::showWindowParts({hud_.journalText, hud_.journalPicture}, {}, true);
}

void HXJournalView::hideJournalPage() {
    HXHUDNodes::showWindowParts({hud_.journalText, hud_.journalPicture}, {}, false);
}

void HXJournalView::showJournalPageWithDurection(int direction) {
    if (direction == 0) {
        return;
    }
    // The result is only tested for 0, which means no page lies that way. The later steps ask the
    // manager for the current page, so they rely on these calls having moved it.
    const int32_t page = direction > 0 ? hud_.gameManager->getNextPage() : hud_.gameManager->getPrevPage();
    if (page == 0) {
        return;
    }
    hud_.setBusy(kTurnBusySeconds);
    hud_.gameManager->playEffect(kPageSound);
    setJournalSpriteName();
    hideJournalPage();
    // The old page gets 0.1 s to fade before its picture is dropped, and the new one is loaded
    // 0.01 s later. The whole swap fits within the 0.3 s busy time set above, during which
    // touchBegan ignores touches. The callbacks capture this object, so it must live as long as
    // the HUD can run them.
    hud_.runAction(hx::Sequence::create(hx::DelayTime::create(kSwapDelay),
                                        hx::CallFunc::create([this] { removeCurrentPageFromCache(); }),
                                        hx::DelayTime::create(kLoadDelay), hx::CallFunc::create([this] {
                                            loadNewPage();
                                            showJournalPage();
                                        })));
}

void HXJournalView::setJournalSpriteName() {
    const int32_t page = hud_.gameManager->getCurrentPage();
    hud_.journalPagePath = picturePath(page != 0 ? page : 1);
}

void HXJournalView::loadNewPage() {
    hx::Sprite* window = hud_.journalWindow;
    // Decoded on the texture cache's worker; the page shows from the frame its picture arrives.
    hx::Sprite* picture = hx::Sprite::createWithFileAsync(hud_.journalPagePath);
    picture->setAnchorPoint({0, 1});
    picture->setPosition(HXHUDNodes::pointInContent(window, kPictureAt));
    // Loading never shows the page by itself; the caller decides whether showJournalPage follows.
    picture->setOpacity(0);
    window->addChild(picture);
    hud_.journalPicture = picture;

    hx::Label* text = hud_.journalText;
    text->setString(hud_.gameManager->stringByName(textKey(hud_.gameManager->getCurrentPage())));
    // The normal scale is restored before measuring, or the smaller scale left by a long page
    // would make the next text seem shorter than it is. In a window 1000 high, a text over 650
    // drops from 0.4999 to the tall-text scale.
    text->setScale(kTextScale / spriteScale);
    if (text->getBoundingBox().size.height > kTallTextFraction * window->getContentSize().height) {
        text->setScale(kTallTextScale / spriteScale);
    }
}

void HXJournalView::removeCurrentPageFromCache() {
    if (hud_.journalPicture == nullptr) {
        return;
    }
    // Holds the texture while the sprite lets go of it, since both caches below still need the
    // pointer. It is null when the sprite has no texture yet, and then there is nothing to remove
    // from them.
    const hx::RefPtr<hx::Texture2D> texture(hud_.journalPicture->getTexture());
    hud_.journalPicture->setTexture(nullptr);  // lets go of a picture still on its way too
    hud_.journalPicture->removeFromParent(false);
    hud_.journalPicture = nullptr;
    if (texture) {
        hx::SpriteFrameCache::shared().removeSpriteFramesFromTexture(texture.get());
        hx::TextureCache::shared().removeTexture(texture.get());
    }
}

void HXJournalView::openDiary() {
    HXHUDNodes::showWindowParts({hud_.diaryOpened2, hud_.diaryOpened1}, {}, true);
    hud_.diaryGlow->runAction(
        hx::Repeat::create(hx::Sequence::create(hx::FadeTo::create(kGlowHalfSeconds, kGlowLowOpacity),
                                                hx::FadeTo::create(kGlowHalfSeconds, HXHUDNodes::kOpaque)),
                           kEndless));
    hud_.gameManager->setJournalOpened(true);
}

void HXJournalView::closeDiary() {
    HXHUDNodes::showWindowParts({hud_.diaryOpened2, hud_.diaryOpened1}, {}, false);
    // Stopping comes before the fade: a running glow would keep overwriting the opacity, and
    // stopping afterwards would cancel the fade as well.
    hud_.diaryGlow->stopAllActions();
    HXHUDNodes::fadeTo(hud_.diaryGlow, kFadeSeconds, 0);
    hud_.gameManager->setJournalOpened(false);
}

void HXJournalView::touchBegan(hx::Vec2 world) {
    if (hud_.busy || !hud_.journalShown) {
        return;
    }
    if (HXHUDNodes::containsInSpace(hud_.journalWindow, hud_.journalCloseButton, world)) {
        return;  // the close button reacts on touch end
    }
    // Set before the page is looked up, so a touch at either end of the recorded pages also blocks
    // further touches for this time.
    hud_.setBusy(kTurnBusySeconds);
    // The touch is compared in the HUD's own space. With a HUD 1000 wide, x = 501 turns forward
    // and x = 500 turns back.
    showJournalPageWithDurection(hud_.convertToNodeSpace(world).x > 0.5f * hud_.winSize.width ? 1 : -1);
}
