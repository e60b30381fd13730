/*
 * Renders small scenes with SdlRenderer, mostly offscreen, and checks single pixels of the result.
 * Sprites come from 4 x 4 one-colour textures scaled to the wanted size, so the expected colour at
 * a point follows from simple arithmetic. A frame is recorded between beginFrame and endFrame and
 * read back afterwards with captureFrame or writePng. Node coordinates start at the bottom left,
 * while image rows count from the top, so the samples have to convert between the two. Further
 * tests cover how long textures live, when they are uploaded again and how a window renderer
 * behaves.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "MediaFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/ColorQuad.h"
#include "engine/nodes/Sprite.h"

namespace hx {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;

struct Pixel {
    int r, g, b;
};

class SdlRendererTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        renderer_ = SdlRenderer::createOffscreen(kWidth, kHeight);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // renderer_ without checking it.
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        // The renderer goes before the base class resets the texture cache and deletes the folder.
        renderer_.reset();
        MediaFixture::TearDown();
    }
    // Draws `node` alone on black; the frame's pixels afterwards.
    Image drawAlone(Node& node, Size view = Size(kWidth, kHeight)) {
        renderer_->beginFrame(view, Color4B{0, 0, 0, 255});
        node.visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
        return renderer_->captureFrame();
    }
    // Pixels are four bytes each in rows without padding: (4, 29) in a 64-pixel-wide image starts
    // at byte (29 * 64 + 4) * 4 = 7440. The position has to lie inside the image.
    static Pixel at(const Image& image, int x, int yFromTop) {
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * image.getWidth() + x) * 4;
        return {image.getData()[i], image.getData()[i + 1], image.getData()[i + 2]};
    }
    // A sprite of a one-colour texture, placed by its bottom-left corner.
    Sprite* solidSprite(const std::string& name, Color4B color, Rect placed) {
        Texture2D* texture = TextureCache::shared().addImage(writePng(name, 4, 4, color));
        Sprite* sprite = Sprite::createWithTexture(texture);
        // With the anchor at zero, the position below is the bottom-left corner and not the
        // centre.
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(placed.origin);
        // The texture is 4 x 4, so a 16 x 8 rect needs scales of 4 and 2.
        sprite->setScale(placed.size.width / 4, placed.size.height / 4);
        return sprite;
    }

    std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(SdlRendererTest, ARedQuadAtTheBottomLeftIsRedAtTheBottomOfThePng) {
    RefPtr<Sprite> red = solidSprite("red.png", Color4B{255, 0, 0, 255}, Rect(0, 0, 16, 8));
    drawAlone(*red);
    const std::string path = pathOf("frame.png");
    ASSERT_TRUE(renderer_->writePng(path));
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for four channels gives RGBA whatever the file holds; `channels` receives the file's
    // own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    Image png;
    // The vector copies the pixels, so stb's buffer can be freed right after this.
    ASSERT_TRUE(png.initWithRawData(
        width, height, std::vector<uint8_t>(pixels, pixels + static_cast<std::size_t>(width * height * 4))));
    stbi_image_free(pixels);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    // Row 29 lies within the quad, which is 8 high and so covers rows 24 to 31. A picture written
    // upside down would fail here and at the next sample.
    const Pixel inside = at(png, 4, kHeight - 3);  // near the bottom-left corner
    EXPECT_GT(inside.r, 240);
    EXPECT_LT(inside.g, 10);
    const Pixel above = at(png, 4, 3);  // same column near the top: untouched
    EXPECT_LT(above.r, 10);
    const Pixel right = at(png, 40, kHeight - 3);
    EXPECT_LT(right.r, 10);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer_->quadsLastFrame(), 1u);
}

TEST_F(SdlRendererTest, PointsScaleOntoThePixels) {
    RefPtr<Sprite> red = solidSprite("red.png", Color4B{255, 0, 0, 255}, Rect(16, 8, 16, 8));
    // The view is 32 x 16 points on 64 x 32 pixels. The quad's x range of 16 to 32 becomes pixels
    // 32 to 64, and its y range of 8 to 16 becomes the upper half.
    const Image frame = drawAlone(*red, Size(kWidth / 2.0f, kHeight / 2.0f));  // two pixels a point
    EXPECT_GT(at(frame, 48, 4).r, 240);                                        // the quad fills the top-right quarter
    EXPECT_LT(at(frame, 16, 24).r, 10);
}

TEST_F(SdlRendererTest, RotatedQuadsRender) {
    RefPtr<Sprite> red = solidSprite("red.png", Color4B{255, 0, 0, 255}, Rect(0, 0, 20, 20));
    // Anchored at its centre, the square turns in place around (32, 16).
    red->setAnchorPoint(Vec2(0.5f, 0.5f));
    red->setPosition(32, 16);
    red->setRotation(45);
    const Image frame = drawAlone(*red);
    EXPECT_GT(at(frame, 32, 16).r, 240);  // centre
    // Half the diagonal of a 20 x 20 square is about 14.1, so the tip reaches roughly row 2 and
    // row 3 is still inside.
    EXPECT_GT(at(frame, 32, 3).r, 240);   // a tip of the diamond, above the centre
    // This pixel is 9 away from the centre in both directions. That is within the unrotated half
    // width of 10, but the sum of 18 is more than the 14.1 the diamond allows.
    EXPECT_LT(at(frame, 23, 7).r, 10);    // where the unrotated square's corner would be
}

TEST_F(SdlRendererTest, PremultipliedTexturesBlendByTheirAlpha) {
    RefPtr<Node> root = Node::create();
    root->addChild(solidSprite("white.png", Color4B{255, 255, 255, 255}, Rect(0, 0, 64, 32)));
    root->addChild(solidSprite("half-red.png", Color4B{255, 0, 0, 128}, Rect(0, 0, 32, 32)));
    const Image frame = drawAlone(*root);
    const Pixel blended = at(frame, 10, 10);  // half red over white: (255, 127, 127)
    // Red tells whether alpha is applied once. The texel is stored as about 128 and white adds
    // 127, which makes 255; multiplying by alpha again would leave about 191.
    EXPECT_NEAR(blended.r, 255, 3);
    EXPECT_NEAR(blended.g, 127, 4);
    EXPECT_NEAR(blended.b, 127, 4);
    const Pixel white = at(frame, 50, 10);
    EXPECT_GT(white.g, 250);
}

TEST_F(SdlRendererTest, OpacityAndTintModulateTheTexels) {
    Sprite* sprite = solidSprite("white.png", Color4B{255, 255, 255, 255}, Rect(0, 0, 64, 32));
    sprite->setColor(Color3B{0, 255, 0});
    sprite->setOpacity(128);
    const Image frame = drawAlone(*sprite);
    const Pixel p = at(frame, 10, 10);
    EXPECT_LT(p.r, 5);
    // White tinted green is (0, 255, 0), and an opacity of 128 over black leaves 128 of it.
    EXPECT_NEAR(p.g, 128, 4);
}

TEST_F(SdlRendererTest, AdditiveBlendingAddsColours) {
    RefPtr<Node> root = Node::create();
    root->addChild(solidSprite("red.png", Color4B{255, 0, 0, 255}, Rect(0, 0, 64, 32)));
    Sprite* green = solidSprite("green.png", Color4B{0, 255, 0, 255}, Rect(0, 0, 32, 32));
    green->setBlendFunc(BlendFunc::additive());
    root->addChild(green);
    const Image frame = drawAlone(*root);
    // The left half has both sprites: red plus green gives yellow, whereas ordinary blending would
    // let the opaque green hide the red.
    const Pixel added = at(frame, 10, 10);
    EXPECT_GT(added.r, 240);
    EXPECT_GT(added.g, 240);
    const Pixel plain = at(frame, 50, 10);
    EXPECT_LT(plain.g, 10);
}

TEST_F(SdlRendererTest, ChangedPixelsUploadAgain) {
    Sprite* sprite = solidSprite("paint.png", Color4B{255, 0, 0, 255}, Rect(0, 0, 64, 32));
    RefPtr<Sprite> keep = sprite;
    // This first draw makes the renderer upload the red pixels; without it the test could not show
    // that a later change is picked up.
    EXPECT_GT(at(drawAlone(*sprite), 10, 10).r, 240);
    Texture2D* texture = sprite->getTexture();
    // Four bytes make a pixel, so this clears red and fills blue while alpha stays at 255.
    for (std::size_t i = 0; i < texture->getMutablePixels().size(); i += 4) {
        texture->getMutablePixels()[i] = 0;
        texture->getMutablePixels()[i + 2] = 255;
    }
    // Writing to the pixels does not tell the renderer by itself; this call marks the uploaded
    // copy as out of date.
    texture->markPixelsChanged();
    const Pixel repainted = at(drawAlone(*sprite), 10, 10);
    EXPECT_LT(repainted.r, 10);
    EXPECT_GT(repainted.b, 240);
}

TEST_F(SdlRendererTest, TexturesOutliveTheRendererAndWorkWithTheNext) {
    RefPtr<Sprite> sprite = solidSprite("red.png", Color4B{255, 0, 0, 255}, Rect(0, 0, 64, 32));
    drawAlone(*sprite);
    // The new renderer is created before the assignment destroys the old one, so the two exist
    // side by side for a moment.
    renderer_ = SdlRenderer::createOffscreen(kWidth, kHeight);  // the first one's textures die with it
    EXPECT_GT(at(drawAlone(*sprite), 10, 10).r, 240);
}

TEST_F(SdlRendererTest, ARecordedFrameKeepsItsTexturesUntilItIsRasterised) {
    {
        RefPtr<Sprite> sprite = solidSprite("gone.png", Color4B{0, 255, 0, 255}, Rect(0, 0, 64, 32));
        renderer_->beginFrame(Size(kWidth, kHeight), Color4B{0, 0, 0, 255});
        sprite->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
        // The cache, the pool and, at the end of this block, the sprite give up their references,
        // which leaves the recorded frame to keep the texture until captureFrame.
        TextureCache::resetShared();
        drainPool();
    }
    EXPECT_GT(at(renderer_->captureFrame(), 10, 10).g, 240);
}

TEST_F(SdlRendererTest, QuadsWithoutATextureDrawInTheirColour) {
    TexturedQuad quad{};
    // Corners run bottom left, bottom right, top left, top right, as in a triangle strip and not
    // around the edge.
    const Vec2 corners[4] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}};
    for (int i = 0; i < 4; ++i) {
        quad.position[i] = corners[i];
        quad.color[i] = Color4B{0, 0, 255, 255};
    }
    renderer_->beginFrame(Size(kWidth, kHeight), Color4B{0, 0, 0, 255});
    renderer_->drawQuads(nullptr, &quad, 1, BlendFunc::alphaNonPremultiplied());
    renderer_->endFrame();
    EXPECT_GT(at(renderer_->captureFrame(), 10, 10).b, 240);
}

TEST_F(SdlRendererTest, AWindowRendererKeepsItsLastFrameToo) {
    // Machines without a display may have no video driver, in which case the test is skipped and
    // does not fail.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no video driver: " << SDL_GetError();
    }
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The renderer lives in an inner block so that it is gone before its window is destroyed.
        std::unique_ptr<SdlRenderer> onWindow = SdlRenderer::createForWindow(window);
        ASSERT_NE(onWindow, nullptr);
        RefPtr<Sprite> red = solidSprite("red.png", Color4B{255, 0, 0, 255}, Rect(0, 0, 16, 8));
        onWindow->beginFrame(Size(kWidth, kHeight), Color4B{0, 0, 0, 255});
        red->visit(*onWindow, AffineTransform::identity());
        onWindow->endFrame();
        const Image frame = onWindow->captureFrame();
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_GT(at(frame, 4, kHeight - 3).r, 240);
        EXPECT_LT(at(frame, 4, 3).r, 10);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlRendererTest, NothingToWriteBeforeTheFirstFrame) {
    EXPECT_FALSE(renderer_->writePng(pathOf("none.png")));
    // A size of zero gives no renderer at all, which callers have to check for.
    EXPECT_EQ(SdlRenderer::createOffscreen(0, 10), nullptr);
}

// A colour quad dims the picture below exactly as a black picture's sprite at the same opacity does
// (the black screens were such sprites).
TEST_F(SdlRendererTest, AColourQuadDimsAsABlackPictureDoes) {
    // The values include both ends, 1 and 255, where rounding differences between the two ways of
    // drawing would show up.
    for (const uint8_t opacity : {uint8_t{1}, uint8_t{90}, uint8_t{180}, uint8_t{255}}) {
        RefPtr<Node> withPicture = Node::create();
        withPicture->addChild(solidSprite("grey.png", Color4B{200, 150, 100, 255}, Rect(0, 0, kWidth, kHeight)));
        Sprite* black = solidSprite("black.png", Color4B{0, 0, 0, 255}, Rect(0, 0, kWidth, kHeight));
        black->setOpacity(opacity);
        withPicture->addChild(black);
        RefPtr<Node> withQuad = Node::create();
        withQuad->addChild(solidSprite("grey.png", Color4B{200, 150, 100, 255}, Rect(0, 0, kWidth, kHeight)));
        ColorQuad* quad = ColorQuad::create(Color3B::black(), Size(kWidth, kHeight));
        quad->setOpacity(opacity);
        withQuad->addChild(quad);
        // The whole images are compared byte for byte, without tolerance. The opacity is converted
        // to int because a uint8_t would be printed as a character.
        EXPECT_EQ(drawAlone(*withPicture).getData(), drawAlone(*withQuad).getData()) << "opacity " << int{opacity};
    }
}

}  // namespace
}  // namespace hx
