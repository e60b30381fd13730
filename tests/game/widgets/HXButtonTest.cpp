/*
 * Checks how a button is put together, faded and pressed, by stepping the shared scheduler frame
 * by frame and reading back opacities, colours, scales and played sounds. The fixture writes a
 * small font into a temporary data root, registers a base and a face frame for each look, and
 * enters a bare stage node. Tests add a button to that stage, start an operation and advance time
 * with frames(). The singletons are shared by the whole process, so they are reset both before and
 * after a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/Scheduler.h"
#include "game/app/HXGlobals.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFadeFrames = 6;  // 0.1 s

// Sizes of the test atlas: every look has base and face frames of their own size, so that a
// wrong frame or a wrong height factor shows in the geometry.
hx::Size baseSizeOf(int type) {
    // Type 0 gives 100 x 40 and type 5 gives 200 x 60, so no two looks share a base width or
    // height.
    return {100.0f + 20 * type, 40.0f + 4 * type};
}
hx::Size faceSizeOf(int type) {
    // The face is 20 points narrower and 10 lower than its base. The face of type 1 is 100 wide
    // like the base of type 0, but their heights, 34 and 40, still tell them apart.
    return {80.0f + 20 * type, 30.0f + 4 * type};
}

// Fresh singletons, the interface frames of all six looks and a monospaced font (glyphs advance
// 10 points) in a temporary data root; buttons run on a stage that is on the screen.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        hx::Log::clearRecentLines();
        // The reset has to come before the data root, font and frames are set up, because it
        // replaces the objects that hold them.
        resetSingletons();
        // The process id and the test's name keep test processes running side by side out of each
        // other's files.
        root_ =
            std::filesystem::temp_directory_path() / ("hx_button_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left behind by an earlier process with the same id would otherwise mix its
        // files into this test.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        hx::FileUtils::shared().setDataRoot(root_.string());
        hx::FileUtils::shared().setWritablePath((root_ / "save").string());
        writeFont();
        interfaceFontName = kFont;
        addButtonFrames();
        stage_ = hx::Node::create();
        // No director runs a scene here, so the stage is entered by hand; TearDown pairs this with
        // onExit.
        stage_->onEnter();
    }

    void TearDown() override {
        // The stage leaves and cleans up while the singletons it was used with are still in place;
        // resetting them first would leave its nodes working against new ones.
        stage_->onExit();
        stage_->cleanup();
        stage_ = nullptr;
        resetSingletons();
        resetDisplayGlobals();
        std::filesystem::remove_all(root_);
    }

    static void resetSingletons() {
        hx::ActionManager::resetShared();
        hx::Scheduler::resetShared();
        hx::BitmapFont::purgeCache();
        hx::SpriteFrameCache::resetShared();
        hx::TextureCache::resetShared();
        hx::FileUtils::resetShared();
        hx::AudioEngine::resetShared();
        HXGameManager::resetShared();
        hx::AutoreleasePool::shared().drain();
    }

    // A button of `type` on the stage, as owners add theirs.
    HXButton* addButton(HXButtonType type, const std::string& text = "Play") {
        // The raw pointer is for use while the stage holds the button, which is until TearDown
        // lets the stage go.
        HXButton* button = HXButton::create(type, text, kFont);
        stage_->addChild(button);
        return button;
    }

    // A hidden button (the state owners build theirs in), the fade already done.
    HXButton* addHiddenButton() {
        HXButton* button = addButton(HXButtonType::Standard);
        button->setInvisible();
        frames(1);
        return button;
    }

    // A shown button whose fades are done.
    HXButton* addShownButton() {
        HXButton* button = addHiddenButton();
        button->appear();
        frames(kFadeFrames);
        return button;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // One step is a sixtieth of a second, so kFadeFrames steps make the 0.1 s of a fade.
            hx::Scheduler::shared().update(kFrame);
        }
    }

    struct Opacities {
        int base;
        int face;
        int caption;
        // The defaulted comparison lets a test check all three parts at once, in the order base,
        // face, caption.
        bool operator==(const Opacities&) const = default;
    };

    static Opacities opacities(const HXButton& button) {
        // Face and caption are dereferenced unchecked, so this is for buttons that have their
        // picture; one without frames has neither.
        return {button.getOpacity(), button.getButtonFace()->getOpacity(), button.getButtonLabel()->getOpacity()};
    }

    // Counts the sounds recorded since the audio engine was reset in SetUp, so a test that has
    // pressed nothing reads 0.
    static std::size_t effectsPlayed() { return hx::AudioEngine::shared().snapshot().played.size(); }

    static constexpr const char* kFont = "Fonts/test.fnt";
    hx::RefPtr<hx::Node> stage_;

private:
    void writeFont() const {
        // The font knows the space and the 52 unaccented letters. Captions in these tests keep to
        // those, because other characters have no glyph here.
        std::string text = "info face=\"Test\" size=12\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n";
        text += "page id=0 file=\"test.png\"\n";
        text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n";
        for (char glyph : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
            text += "char id=" + std::to_string(static_cast<int>(glyph)) +
                    " x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n";
        }
        std::filesystem::create_directories(root_ / "Fonts");
        std::ofstream(root_ / kFont, std::ios::binary) << text;
        // Four bytes for each of the 64 x 64 pixels, 16384 in all, which has to agree with the
        // size passed to initWithRawData.
        constexpr std::size_t kPageBytes = std::size_t{64} * 64 * 4;
        hx::Image page;
        page.initWithRawData(64, 64, std::vector<uint8_t>(kPageBytes, 255));
        page.saveToPng((root_ / "Fonts" / "test.png").string());
    }

    static void addButtonFrames() {
        constexpr int kSide = 256;
        hx::Texture2D* atlas = hx::Texture2D::createWithPixels(
            kSide, kSide, std::vector<uint8_t>(static_cast<std::size_t>(kSide * kSide * 4), 255));
        hx::TextureCache::shared().addTexture(atlas, "interface-test.png");
        for (int type = 0; type < 6; ++type) {
            // Frame names count from 1 while types count from 0: type 0 gets button-1-1.png for
            // its base and button-1-2.png for its face.
            const std::string prefix = "button-" + std::to_string(type + 1);
            addFrame(atlas, prefix + "-1.png", baseSizeOf(type));
            addFrame(atlas, prefix + "-2.png", faceSizeOf(type));
        }
    }

    static void addFrame(hx::Texture2D* atlas, const std::string& name, hx::Size size) {
        // The frames all start at the atlas origin and overlap, which does no harm because the
        // tests look at names and sizes, not pixels. The largest, 200 x 60, fits the 256-point
        // side.
        hx::SpriteFrameCache::shared().addSpriteFrame(
            hx::SpriteFrame::create(atlas, hx::Rect(0, 0, size.width, size.height)), name);
    }

    std::filesystem::path root_;
};

// --- looks ---

struct LookCase {
    HXButtonType type;
    const char* baseFrame;
    const char* faceFrame;
    // The face's height above the base's bottom, as a share of the base's height. For Large, type
    // 2, the base is 48 high, so the face sits at 0.52 * 48 = 24.96 instead of 24.
    float faceHeightFactor;
};

TEST_F(ButtonTest, EachLookUsesItsFramesAndPlacesItsFace) {
    const std::vector<LookCase> cases = {
        {HXButtonType::Standard, "button-1-1.png", "button-1-2.png", 0.5f},
        {HXButtonType::StandardAlt, "button-2-1.png", "button-2-2.png", 0.5f},
        {HXButtonType::Large, "button-3-1.png", "button-3-2.png", 0.52f},
        {HXButtonType::LargeAlt, "button-4-1.png", "button-4-2.png", 0.52f},
        {HXButtonType::Menu, "button-5-1.png", "button-5-2.png", 0.5f},
        {HXButtonType::Close, "button-6-1.png", "button-6-2.png", 0.5f},
    };
    for (const LookCase& look : cases) {
        // The enumerator's value is also the index for the size functions, so the order of the
        // enumeration and the numbers in the frame names must agree.
        const int type = static_cast<int>(look.type);
        SCOPED_TRACE(type);
        const HXButton* button = addButton(look.type);
        const hx::Size base = baseSizeOf(type);
        const hx::Size face = faceSizeOf(type);
        EXPECT_EQ(button->getSpriteFrameName(), look.baseFrame);
        EXPECT_EQ(button->getContentSize(), base);
        ASSERT_NE(button->getButtonFace(), nullptr);
        EXPECT_EQ(button->getButtonFace()->getSpriteFrameName(), look.faceFrame);
        EXPECT_EQ(button->getButtonFace()->getContentSize(), face);
        EXPECT_EQ(button->getButtonFace()->getParent(), button);
        EXPECT_FLOAT_EQ(button->getButtonFace()->getPositionX(), 0.5f * base.width);
        EXPECT_FLOAT_EQ(button->getButtonFace()->getPositionY(), look.faceHeightFactor * base.height);
        EXPECT_EQ(button->getAnchorPoint(), hx::Vec2(0.5f, 0.5f));
    }
}

TEST_F(ButtonTest, CaptionSitsCentredOnTheFaceAtItsRestingLook) {
    const HXButton* button = addButton(HXButtonType::Menu, "Resume");
    const hx::Label* caption = button->getButtonLabel();
    // Menu has the value 4, so its face is 160 x 46: the caption's box is 0.85 * 160 = 136 wide
    // and centred at (80, 23).
    const hx::Size face = faceSizeOf(4);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getParent(), button->getButtonFace());
    EXPECT_EQ(caption->getLocalZOrder(), 10);
    EXPECT_EQ(caption->getString(), "Resume");
    EXPECT_EQ(caption->getFont()->getSource(), kFont);
    EXPECT_EQ(caption->getAlignment(), hx::TextAlignment::Center);
    EXPECT_FLOAT_EQ(caption->getWidth(), 0.85f * face.width);
    EXPECT_EQ(caption->getPosition(), hx::Vec2(0.5f * face.width, 0.5f * face.height));
    EXPECT_FLOAT_EQ(button->getLabelScale(), 0.5f);
    EXPECT_EQ(opacities(*button), (Opacities{255, 255, 196}));
}

TEST_F(ButtonTest, LongerCaptionsWrapAtTheFaceWidth) {
    HXButton* button = addButton(HXButtonType::Standard, "Yes");
    EXPECT_EQ(button->getButtonLabel()->getLayout().lineCount, 1);
    // The face of this look is 80 points wide, so the caption's box wraps at 68 points of the
    // face: at the caption's scale 0.5 that is 136 unscaled points, thirteen glyphs.
    button->setString("Return to the main menu");
    EXPECT_EQ(button->getString(), "Return to the main menu");
    EXPECT_FLOAT_EQ(button->getButtonLabel()->getWidth(), 0.85f * faceSizeOf(0).width);
    // The new text has 23 glyphs, 230 unscaled points, which cannot fit into 136 and so needs at
    // least two lines.
    EXPECT_GT(button->getButtonLabel()->getLayout().lineCount, 1);
    EXPECT_LE(button->getButtonLabel()->getBoundingBox().size.width, 0.85f * faceSizeOf(0).width);
}

TEST_F(ButtonTest, LabelScaleIsTheCaptionsScale) {
    HXButton* button = addButton(HXButtonType::Standard);
    button->setLabelScale(0.2f);
    EXPECT_FLOAT_EQ(button->getLabelScale(), 0.2f);
    EXPECT_FLOAT_EQ(button->getButtonLabel()->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(button->getButtonFace()->getScale(), 1.0f);
}

TEST_F(ButtonTest, LooksWithoutFramesLeaveAnEmptySprite) {
    // These are the values just below and just above the valid types 0 to 5.
    for (const int type : {-1, 6}) {
        SCOPED_TRACE(type);
        HXButton button;
        // The button is built in place and not with create, so that the result of init can be
        // checked.
        EXPECT_FALSE(button.init(static_cast<HXButtonType>(type), "Play", kFont));
        EXPECT_FALSE(button.hasPicture());
        EXPECT_EQ(button.getChildrenCount(), 0U);
        EXPECT_EQ(button.getButtonFace(), nullptr);
    }
    // This discards the frames SetUp registered, so that even a valid type finds no picture.
    hx::SpriteFrameCache::resetShared();
    HXButton* unloaded = addButton(HXButtonType::Standard);
    EXPECT_FALSE(unloaded->hasPicture());
    EXPECT_EQ(unloaded->getButtonLabel(), nullptr);
    // Every operation stays safe on such a button.
    unloaded->setString("Play");
    unloaded->setLabelScale(0.4f);
    unloaded->appear();
    frames(kFadeFrames);
    unloaded->disappear();
    unloaded->push();
    frames(kFadeFrames);
    // There is no caption to hold the text, so the earlier setString leaves nothing to read back.
    EXPECT_EQ(unloaded->getString(), "");
    EXPECT_EQ(unloaded->getOpacity(), 0);
}

// --- showing and hiding ---

// A button hidden and shown in the same frame (a close-up opened by a location's "start" script)
// still appears.
TEST_F(ButtonTest, SetInvisibleHidesEverythingAtOnceSoAButtonCanAppearInTheSameFrame) {
    HXButton* button = addButton(HXButtonType::Standard);
    button->setInvisible();
    EXPECT_EQ(opacities(*button), (Opacities{0, 0, 0}));
    EXPECT_FALSE(button->isMoving());
    button->appear();
    // Half a second is five times the fade's length, so a hide that took effect late would show up
    // here as a base opacity of 0.
    frames(30);
    EXPECT_EQ(opacities(*button).base, 255);
}

TEST_F(ButtonTest, CreateInvisibleUsesTheInterfaceFontAndTheGivenCaptionScale) {
    // A close-up's close button: no caption, scaled for the texture set.
    HXButton* button = HXButton::createInvisible(HXButtonType::Close, "", 0.25f);
    stage_->addChild(button);
    frames(1);
    EXPECT_EQ(button->getButtonLabel()->getFont()->getSource(), interfaceFontName);
    EXPECT_EQ(button->getString(), "");
    EXPECT_FLOAT_EQ(button->getLabelScale(), 0.25f);
    EXPECT_EQ(opacities(*button), (Opacities{0, 0, 0}));
}

TEST_F(ButtonTest, AppearFadesInOverATenthOfASecond) {
    HXButton* button = addHiddenButton();
    button->appear();
    EXPECT_TRUE(button->isMoving());
    frames(kFadeFrames / 2);
    // All parts start from 0 and take the same time, so the caption, whose goal is lower, must lag
    // behind the base on the way.
    const Opacities halfway = opacities(*button);
    EXPECT_GT(halfway.base, 0);
    EXPECT_LT(halfway.base, 255);
    EXPECT_LT(halfway.caption, halfway.base) << "the caption heads for 196 only";
    frames(kFadeFrames / 2);
    EXPECT_EQ(opacities(*button), (Opacities{255, 255, 196}));
    EXPECT_FALSE(button->isMoving());
}

TEST_F(ButtonTest, DisappearFadesOutOverATenthOfASecond) {
    HXButton* button = addShownButton();
    button->disappear();
    EXPECT_TRUE(button->isMoving());
    // One frame short of the end the caption must still be visible, which catches a fade that
    // jumps or finishes early.
    frames(kFadeFrames - 1);
    EXPECT_GT(button->getButtonLabel()->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(opacities(*button), (Opacities{0, 0, 0}));
    EXPECT_FALSE(button->isMoving());
}

TEST_F(ButtonTest, AppearWhileTheCaptionFadesOutDoesNothing) {
    HXButton* button = addShownButton();
    button->disappear();
    frames(kFadeFrames / 2);
    // The caption is part-way to 0 at this point. A call that took effect would leave the parts
    // above 0 after the remaining three frames.
    button->appear();
    frames(kFadeFrames / 2);
    EXPECT_EQ(opacities(*button), (Opacities{0, 0, 0}));
}

TEST_F(ButtonTest, DisappearRightAfterAppearDoesNotHideTheButton) {
    HXButton* button = addHiddenButton();
    button->appear();
    frames(1);
    // One frame into the fade the value lies somewhere on the way up. It is read before disappear
    // so that the final check can show that it did not change again.
    const uint8_t baseWhenStopped = button->getOpacity();
    button->disappear();
    frames(kFadeFrames);
    // The button's own fade was stopped where it stood; face and caption finish appearing.
    EXPECT_EQ(opacities(*button), (Opacities{baseWhenStopped, 255, 196}));
    EXPECT_FALSE(button->isMoving());
}

TEST_F(ButtonTest, DisappearStopsOnlyTheButtonsOwnActions) {
    HXButton* button = addShownButton();
    // The move covers 100 points in a second, about 1.7 a frame. Left running for all 13 frames
    // below it would reach about 21.7, well past the limit of 10 that is checked.
    button->runAction(hx::MoveBy::create(1.0f, hx::Vec2(100, 0)));
    button->push();
    frames(1);
    button->disappear();
    // Together with the frame before, this outlasts both the press, six frames down and six back,
    // and the fade-out.
    frames(12);
    EXPECT_LT(button->getPositionX(), 10) << "the owner's move on the button stopped";
    EXPECT_EQ(button->getButtonFace()->getColor(), hx::Color3B::white()) << "the press on the face ran to its end";
    EXPECT_FLOAT_EQ(button->getButtonFace()->getScale(), 1.0f);
    EXPECT_EQ(opacities(*button), (Opacities{0, 0, 0}));
}

TEST_F(ButtonTest, FadeToReachesTheSameOpacityOnAllThreeParts) {
    HXButton* button = addHiddenButton();
    button->fadeTo(0.3f, 255);
    // A fade of 0.3 s takes 18 frames, so after 17 the button must still count as moving.
    frames(17);
    EXPECT_TRUE(button->isMoving());
    frames(1);
    EXPECT_EQ(opacities(*button), (Opacities{255, 255, 255})) << "the caption leaves its resting 196";
    // Hiding and showing again brings the caption back to its resting 196, so fadeTo's 255 does
    // not stick.
    button->disappear();
    frames(kFadeFrames);
    button->appear();
    frames(kFadeFrames);
    EXPECT_EQ(opacities(*button), (Opacities{255, 255, 196}));
}

TEST_F(ButtonTest, FadeToTakesTheOpacityModulo256) {
    HXButton* button = addHiddenButton();
    // 300 modulo 256 is 44. The zero duration still needs the one frame below to take effect.
    button->fadeTo(0, 256 + 44);
    frames(1);
    EXPECT_EQ(opacities(*button), (Opacities{44, 44, 44}));
}

// --- pressing ---

TEST_F(ButtonTest, PushPlaysTheSoundAndDarkensAndSqueezesTheFace) {
    HXButton* button = addShownButton();
    button->push();
    ASSERT_EQ(effectsPlayed(), 1U);
    // Just the end of the path is compared, so the directory in front of it does not matter. The
    // size was asserted before because back() on an empty list is undefined.
    EXPECT_TRUE(hx::AudioEngine::shared().snapshot().played.back().ends_with("SFX/Sounds/matches_hit.wav"));
    EXPECT_FALSE(button->isMoving()) << "the face's actions do not count";
    const hx::Sprite* face = button->getButtonFace();
    frames(kFadeFrames);
    EXPECT_EQ(face->getColor(), (hx::Color3B{150, 150, 150}));
    EXPECT_FLOAT_EQ(face->getScale(), 0.98f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "only the face is squeezed";
    EXPECT_EQ(button->getColor(), hx::Color3B::white());
    frames(kFadeFrames);
    EXPECT_EQ(face->getColor(), hx::Color3B::white());
    EXPECT_FLOAT_EQ(face->getScale(), 1.0f);
    EXPECT_EQ(face->getNumberOfRunningActions(), 0U);
}

TEST_F(ButtonTest, PushIsIgnoredWhileTheButtonAnimates) {
    HXButton* button = addHiddenButton();
    button->appear();
    // One frame of the fade is left, so the first push comes at the last moment at which it must
    // still be refused.
    frames(kFadeFrames - 1);
    button->push();
    EXPECT_EQ(effectsPlayed(), 0U);
    EXPECT_EQ(button->getButtonFace()->getNumberOfRunningActions(), 1U) << "only the face's fade";
    frames(1);
    button->push();
    EXPECT_EQ(effectsPlayed(), 1U) << "pressed again once the fade is done";
}

TEST_F(ButtonTest, PushIsIgnoredWhileItsOwnerMovesIt) {
    HXButton* button = addShownButton();
    // An action run on the button itself makes it count as moving, whoever started it. Actions on
    // the face do not, which is why a press does not block itself in this way.
    button->runAction(hx::MoveBy::create(0.5f, hx::Vec2(0, 50)));
    button->push();
    EXPECT_EQ(effectsPlayed(), 0U);
    EXPECT_EQ(button->getButtonFace()->getNumberOfRunningActions(), 0U);
}

}  // namespace
