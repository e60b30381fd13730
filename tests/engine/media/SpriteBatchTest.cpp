#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "RecordingRenderer.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/render/NullRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"

namespace hx {
namespace {

class SpriteBatchTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        atlas_ = TextureCache::shared().addImage(writePng("atlas.png", 64, 64, Color4B{255, 0, 0, 255}));
        other_ = TextureCache::shared().addImage(writePng("other.png", 64, 64, Color4B{0, 0, 255, 255}));
        batch_ = SpriteBatch::createWithTexture(atlas_, 4);
    }
    // A sprite of the atlas whose quad is tagged by its x position.
    Sprite* spriteAt(float x, Texture2D* texture = nullptr) {
        Sprite* sprite = Sprite::createWithTexture(texture != nullptr ? texture : atlas_, Rect(0, 0, 2, 2));
        sprite->setPosition(x, 0);
        return sprite;
    }
    // The x centres of the batch's quads in drawing order.
    std::vector<float> drawnOrder(RecordingRenderer& renderer) {
        renderer.drawFrame(*batch_);
        std::vector<float> xs;
        for (const RecordingRenderer::Call& call : renderer.calls) {
            for (const TexturedQuad& quad : call.quads) {
                xs.push_back((quad.position[0].x + quad.position[3].x) / 2);
            }
        }
        return xs;
    }

    Texture2D* atlas_ = nullptr;
    Texture2D* other_ = nullptr;
    RefPtr<SpriteBatch> batch_;
};

TEST_F(SpriteBatchTest, ManySpritesAreOneDrawCall) {
    for (int i = 0; i < 500; ++i) {
        batch_->addChild(spriteAt(static_cast<float>(i)));
    }
    NullRenderer renderer;
    renderer.beginFrame({100, 100}, {});
    batch_->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer.quadsLastFrame(), 500u);
    EXPECT_GE(batch_->getCapacity(), 500u);
}

TEST_F(SpriteBatchTest, TreeOrderIsKeptInsideTheCall) {
    batch_->addChild(spriteAt(1), 0);
    batch_->addChild(spriteAt(2), -1);
    Sprite* parent = spriteAt(3);
    batch_->addChild(parent, 1);
    parent->addChild(spriteAt(10), -5);  // behind its parent: x 3 + 10 - 1 (parent anchor)
    parent->addChild(spriteAt(20), 5);
    RecordingRenderer renderer;
    EXPECT_EQ(drawnOrder(renderer), (std::vector<float>{2, 1, 12, 3, 22}));
    EXPECT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, atlas_);
    EXPECT_EQ(parent->getBatchNode(), batch_.get());
}

TEST_F(SpriteBatchTest, InvisibleSpritesAndTheirChildrenAreLeftOut) {
    Sprite* hidden = spriteAt(1);
    hidden->addChild(spriteAt(5));
    hidden->setVisible(false);
    batch_->addChild(hidden);
    batch_->addChild(spriteAt(2));
    RecordingRenderer renderer;
    EXPECT_EQ(drawnOrder(renderer), (std::vector<float>{2}));
}

// Opacity does not cascade: a transparent sprite adds no quad, its children still draw.
TEST_F(SpriteBatchTest, TransparentSpritesAreLeftOutButNotTheirChildren) {
    Sprite* transparent = spriteAt(1);
    transparent->addChild(spriteAt(5));
    transparent->setOpacity(0);
    batch_->addChild(transparent);
    Sprite* faint = spriteAt(2);
    faint->setOpacity(1);
    batch_->addChild(faint);
    RecordingRenderer renderer;
    EXPECT_EQ(drawnOrder(renderer), (std::vector<float>{5, 2}));
    EXPECT_EQ(renderer.quadsLastFrame(), 2u);
}

TEST_F(SpriteBatchTest, ForeignTexturesAndOtherNodesAreRefused) {
    struct Case {
        std::string what;
        RefPtr<Node> child;
        std::string logged;
    };
    RefPtr<Sprite> parentOfForeign = spriteAt(0);
    parentOfForeign->addChild(spriteAt(0, other_));
    const Case cases[] = {
        {"a sprite of another texture", spriteAt(0, other_), "other.png"},
        {"a plain node", Node::create(), "not a sprite"},
        {"a sprite with a foreign child", parentOfForeign, "other.png"},
    };
    for (const Case& c : cases) {
        Log::clearRecentLines();
        batch_->addChild(c.child.get());
        EXPECT_EQ(c.child->getParent(), nullptr) << c.what;
        EXPECT_TRUE(logContains(c.logged)) << c.what;
    }
    EXPECT_EQ(batch_->getChildrenCount(), 0u);
}

TEST_F(SpriteBatchTest, SpritesInsideTheBatchRefuseForeignChildrenToo) {
    Sprite* inside = spriteAt(0);
    batch_->addChild(inside);
    RefPtr<Sprite> foreign = spriteAt(0, other_);
    inside->addChild(foreign.get());
    EXPECT_EQ(foreign->getParent(), nullptr);
    EXPECT_TRUE(logContains("refused"));
    // Outside a batch a sprite takes any child.
    RefPtr<Sprite> free = spriteAt(0);
    free->addChild(foreign.get());
    EXPECT_EQ(foreign->getParent(), free.get());
}

TEST_F(SpriteBatchTest, ASpriteTurnedToAForeignFrameIsLoggedAndLeftOut) {
    Sprite* sprite = spriteAt(1);
    batch_->addChild(sprite);
    batch_->addChild(spriteAt(2));
    sprite->setSpriteFrame(SpriteFrame::create(other_, Rect(0, 0, 2, 2)));
    EXPECT_TRUE(logContains("not in its batch's texture"));
    RecordingRenderer renderer;
    EXPECT_EQ(drawnOrder(renderer), (std::vector<float>{2}));
}

TEST_F(SpriteBatchTest, ASpriteLeavingTheBatchDrawsOnItsOwn) {
    RefPtr<Sprite> sprite = spriteAt(0);
    batch_->addChild(sprite.get());
    sprite->removeFromParent();
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    RecordingRenderer renderer;
    renderer.drawFrame(*sprite);
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST_F(SpriteBatchTest, AnEmptyBatchDrawsNothingAndABatchOfAMissingFileIsLogged) {
    RecordingRenderer renderer;
    renderer.drawFrame(*batch_);
    EXPECT_TRUE(renderer.calls.empty());
    RefPtr<SpriteBatch> missing = SpriteBatch::create("Textures/hd/none-hd.png");
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_TRUE(logContains("none-hd.png"));
    missing->addChild(Sprite::create());
    renderer.drawFrame(*missing);
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace hx
