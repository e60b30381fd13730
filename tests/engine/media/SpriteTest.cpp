#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "RecordingRenderer.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

namespace hx {
namespace {

constexpr float kEpsilon = 1e-5f;

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << what;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << what;
}

class SpriteTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        texture_ = TextureCache::shared().addImage(writePng("atlas.png", 100, 50, Color4B{255, 255, 255, 255}));
        ASSERT_NE(texture_, nullptr);
    }
    // A frame at (10, 20), 30 x 10, offset (2, -1), untrimmed 40 x 16.
    SpriteFrame* trimmedFrame(bool rotated) {
        SpriteFrame* frame = SpriteFrame::create(texture_, Rect(10, 20, 30, 10), rotated, Vec2(2, -1), Size(40, 16));
        SpriteFrameCache::shared().addSpriteFrame(frame, rotated ? "rotated.png" : "trimmed.png");
        return frame;
    }

    Texture2D* texture_ = nullptr;
};

TEST_F(SpriteTest, ContentSizeIsTheUntrimmedSizeAndTheQuadSitsAtTheOffset) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(trimmedFrame(false));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 16));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const TexturedQuad& quad = sprite->getQuad();
    // Centred in 40 x 16 the 30 x 10 picture starts at (5, 3); the offset moves it by (2, -1).
    expectNear(quad.position[0], {7, 2}, "bottom left");
    expectNear(quad.position[3], {37, 12}, "top right");
    expectNear(quad.texCoord[0], {0.1f, 0.6f}, "bottom left uv");
    expectNear(quad.texCoord[3], {0.4f, 0.4f}, "top right uv");
}

TEST_F(SpriteTest, RotatedFramesReadTheirTexelsTurned) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(trimmedFrame(true));
    const TexturedQuad& quad = sprite->getQuad();
    // Stored turned clockwise: 10 texels wide, 30 high, from (10, 20).
    expectNear(quad.texCoord[0], {0.1f, 0.4f}, "bottom left -> region top left");
    expectNear(quad.texCoord[1], {0.1f, 1.0f}, "bottom right -> region bottom left");
    expectNear(quad.texCoord[2], {0.2f, 0.4f}, "top left -> region top right");
    expectNear(quad.texCoord[3], {0.2f, 1.0f}, "top right -> region bottom right");
    expectNear(quad.position[3], {37, 12}, "the quad itself is upright");
}

TEST_F(SpriteTest, FlipsMirrorTexelsAndOffset) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(trimmedFrame(false));
    sprite->setFlipX(true);
    expectNear(sprite->getQuad().texCoord[0], {0.4f, 0.6f}, "flipped x");
    expectNear(sprite->getQuad().position[0], {3, 2}, "offset x mirrored");
    sprite->setFlipY(true);
    expectNear(sprite->getQuad().texCoord[0], {0.4f, 0.4f}, "flipped both");
    expectNear(sprite->getQuad().position[0], {3, 4}, "offset y mirrored");
}

TEST_F(SpriteTest, OpacityAndColourTintTheQuad) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture_);
    sprite->setOpacity(100);
    sprite->setColor(Color3B{10, 20, 30});
    for (const Color4B& corner : sprite->getQuad().color) {
        EXPECT_EQ(corner, (Color4B{10, 20, 30, 100}));
    }
}

TEST_F(SpriteTest, DrawsOneQuadThroughItsTransform) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture_, Rect(0, 0, 20, 10));
    sprite->setPosition(50, 60);
    RecordingRenderer renderer;
    renderer.drawFrame(*sprite);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, texture_);
    ASSERT_EQ(renderer.calls[0].quads.size(), 1u);
    expectNear(renderer.calls[0].quads[0].position[0], {40, 55}, "anchor in the middle");
    expectNear(renderer.calls[0].quads[0].position[3], {60, 65}, "top right");
}

TEST_F(SpriteTest, AMissingFrameNameGivesAnEmptySpriteAndALogLine) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("no-such-frame.png");
    ASSERT_NE(sprite.get(), nullptr);
    EXPECT_TRUE(logContains("no-such-frame.png"));
    EXPECT_FALSE(sprite->hasPicture());
    EXPECT_EQ(sprite->getContentSize(), Size());
    RecordingRenderer renderer;
    renderer.drawFrame(*sprite);
    EXPECT_TRUE(renderer.calls.empty());
    sprite->setSpriteFrame("still-missing.png");  // leaves it as it was
    EXPECT_FALSE(sprite->hasPicture());
}

TEST_F(SpriteTest, AMissingFileGivesAnEmptySprite) {
    RefPtr<Sprite> sprite = Sprite::create("SplashScreens/none.png");
    EXPECT_FALSE(sprite->hasPicture());
    EXPECT_TRUE(logContains("none.png"));
}

// A picture from the worker: its size from the file's header at once, shown from the delivery on.
TEST_F(SpriteTest, APictureFromTheWorkerIsSizedAtOnceAndShownWhenItArrives) {
    const std::string path = writePng("page.png", 12, 6, Color4B{0, 255, 0, 255});
    RefPtr<Sprite> sprite = Sprite::createWithFileAsync(path);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    EXPECT_TRUE(sprite->isPictureLoading());
    EXPECT_FALSE(sprite->hasPicture());
    RecordingRenderer renderer;
    renderer.drawFrame(*sprite);
    EXPECT_TRUE(renderer.calls.empty());

    TextureCache::shared().waitForAsyncLoads();
    EXPECT_FALSE(sprite->isPictureLoading());
    ASSERT_TRUE(sprite->hasPicture());
    EXPECT_EQ(sprite->getTexture(), TextureCache::shared().textureForKey(path));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    renderer.drawFrame(*sprite);
    EXPECT_EQ(renderer.calls.size(), 1u);

    // Cached now: the next sprite shows it at once.
    RefPtr<Sprite> again = Sprite::createWithFileAsync(path);
    EXPECT_FALSE(again->isPictureLoading());
    EXPECT_EQ(again->getTexture(), sprite->getTexture());
}

TEST_F(SpriteTest, APictureOnItsWayGivesWayToAnotherAndToTheSpritesEnd) {
    const std::string late = writePng("late.png", 12, 6, Color4B{0, 255, 0, 255});
    const std::string gone = writePng("gone.png", 4, 4, Color4B{0, 0, 255, 255});
    RefPtr<Sprite> replaced = Sprite::createWithFileAsync(late);
    replaced->setTexture(texture_);  // given meanwhile: it stays
    RefPtr<Sprite> dropped = Sprite::createWithFileAsync(gone);
    dropped = nullptr;
    drainPool();
    TextureCache::shared().waitForAsyncLoads();
    EXPECT_EQ(replaced->getTexture(), texture_);
    EXPECT_EQ(replaced->getContentSize(), Size(100, 50));
    // Nobody waits for either picture any more, so neither is kept.
    EXPECT_EQ(TextureCache::shared().textureForKey(late), nullptr);
    EXPECT_EQ(TextureCache::shared().textureForKey(gone), nullptr);
}

TEST_F(SpriteTest, AnUnreadablePictureFromTheWorkerGivesAnEmptySprite) {
    writeText("not-a-picture.png", "text");
    for (const std::string& path : {pathOf("not-a-picture.png"), pathOf("none.png")}) {
        RefPtr<Sprite> sprite = Sprite::createWithFileAsync(path);
        EXPECT_FALSE(sprite->isPictureLoading()) << path;
        EXPECT_EQ(sprite->getContentSize(), Size()) << path;
        EXPECT_TRUE(logContains("no picture " + path)) << path;
    }
}

TEST_F(SpriteTest, FramesChangeByNameAndKeepTheirName) {
    trimmedFrame(false);
    trimmedFrame(true);
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "trimmed.png");
    sprite->setSpriteFrame("rotated.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "rotated.png");
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::shared().findSpriteFrame("rotated.png")));
    EXPECT_FALSE(sprite->isFrameDisplayed(SpriteFrameCache::shared().findSpriteFrame("trimmed.png")));
}

TEST_F(SpriteTest, TheFrameShownCanBeTakenAndGivenBack) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture_, Rect(5, 5, 10, 10));
    RefPtr<SpriteFrame> shown = sprite->getSpriteFrame();
    sprite->setSpriteFrame(trimmedFrame(false));
    sprite->setDisplayFrame(shown.get());
    EXPECT_EQ(sprite->getTextureRect(), Rect(5, 5, 10, 10));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

// Opacity does not cascade: a transparent sprite sends no quad, its children still draw.
TEST_F(SpriteTest, ATransparentSpriteDrawsNothingButItsChildrenDo) {
    RefPtr<Sprite> parent = Sprite::createWithTexture(texture_, Rect(0, 0, 4, 4));
    Sprite* child = Sprite::createWithTexture(texture_, Rect(0, 0, 2, 2));
    parent->addChild(child);
    parent->setOpacity(0);
    RecordingRenderer renderer;
    renderer.drawFrame(*parent);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].quads[0].color[0].a, 255);
    child->setOpacity(0);
    renderer.drawFrame(*parent);
    EXPECT_TRUE(renderer.calls.empty());
    parent->setOpacity(1);
    renderer.drawFrame(*parent);
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST_F(SpriteTest, RectsOutsideTheTextureAreClampedToIt) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture_, Rect(90, 40, 50, 50));
    for (const Vec2& uv : sprite->getQuad().texCoord) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
    }
}

}  // namespace
}  // namespace hx
