/*
 * These tests pin down where the builder puts things and how large it makes them, by comparing
 * finished nodes with formulas written out by hand. Top-level objects are mapped from a design
 * space with y pointing down to a screen with y pointing up, nested ones use their parent's space,
 * and close-up members use a frame of their own. The screen must be chosen before atlases are
 * added and the scene is built, because location scale and sprite scale follow from it. Two
 * parameterised tests cover the close-up scale and the border pieces for different screens and
 * types.
 */
#include <gtest/gtest.h>

#include "engine/nodes/SpriteBatch.h"
#include "game/scene/HXSceneBuilder.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXLabel.h"
#include "game/widgets/HXSprite.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

// A hundredth of a point leaves room for expected values that are rounded to two decimals.
constexpr float kTolerance = 0.01f;

class PlacementTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        addLocationFrames();
    }

    // The worked example's picture measures 100 x 50 points at the location scale of a 1280 x 800 screen.
    void addLocationFrames() {
        // The rock's size is divided by the location scale, so that it measures 100 x 50 after
        // scaling; at 1.0667 the frame is 93.75 x 46.875. The sizes go stale when the screen
        // changes, so a test that switches screens calls this again.
        addAtlas("loc", {{"rock", 100 / scaleFactor, 50 / scaleFactor}, {"box", 40, 20}, {"pin", 10, 10}});
    }

    static hx::Vec2 positionOf(const HXLayer& layer, const std::string& name) {
        return node(layer, name).getPosition();
    }
};

// Evaluates the point once and checks both coordinates. The loop makes the macro a single
// statement, so it can be followed by a semicolon anywhere.
#define EXPECT_POINT(actual, ex, ey)             \
    do {                                         \
        const hx::Vec2 point_ = (actual);        \
        EXPECT_NEAR(point_.x, (ex), kTolerance); \
        EXPECT_NEAR(point_.y, (ey), kTolerance); \
    } while (false)

TEST_F(PlacementTest, TopLeftCornerOfTheDesignSpace) {
    const HXLayer* layer = buildScene(R"(<batch file="loc"><sprite frame="rock"/></batch>)");
    // Worked through: x = 640 - 1.0667 * 640 + 50 = 7.33 and y = 400 + 1.0667 * 400 - 25 = 801.67.
    // The position is the picture's centre, while the description gives its top left corner.
    EXPECT_POINT(positionOf(*layer, "rock"), 7.33f, 801.67f);
    EXPECT_NEAR(node(*layer, "rock").getScale(), scaleFactor, 1e-6f);
}

// Position = (ox + t (x - W/2) + bw/2, oy + t (H/2 - y) - bh/2) on a 1280 x 800 screen, t = 1.0667.
TEST_F(PlacementTest, DesignSpaceFormula) {
    const float s = scaleFactor;
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="box" x="640" y="400"/>
        <sprite frame="box" name="corner" x="1280" y="800"/>
        <sprite frame="box" name="shifted" x="100" y="50" z="3"/>
    </batch>)");
    const float bw = 40 * s;
    const float bh = 20 * s;
    // The middle of the design space has no scaled offset, so only half the picture remains:
    // (661.33, 389.33).
    EXPECT_POINT(positionOf(*layer, "box"), 640 + bw / 2, 400 - bh / 2);
    // The far corner lands at (1344, -37.33), off the screen, because the scaled design space is
    // larger than the screen and is not clamped.
    EXPECT_POINT(positionOf(*layer, "corner"), 640 + s * 640 + bw / 2, 400 - s * 400 - bh / 2);
    EXPECT_POINT(positionOf(*layer, "shifted"), 640 + s * (100 - 640) + bw / 2, 400 + s * (400 - 50) - bh / 2);
    EXPECT_EQ(node(*layer, "shifted").getLocalZOrder(), 3);
}

TEST_F(PlacementTest, AnchorsKeepThePictureInPlace) {
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="box"/>
        <sprite frame="box" name="left" xAnc="0"/>
        <sprite frame="box" name="top" yAnc="1"/>
        <sprite frame="box" name="both" xAnc="1" yAnc="0"/>
    </batch>)");
    // Bounding boxes are compared because the positions must differ: a sprite anchored at its left
    // edge has to be placed half a width further left for its picture to stay put.
    const hx::Rect plain = node(*layer, "box").getBoundingBox();
    for (const char* name : {"left", "top", "both"}) {
        const hx::Rect box = node(*layer, name).getBoundingBox();
        EXPECT_NEAR(box.origin.x, plain.origin.x, kTolerance) << name;
        EXPECT_NEAR(box.origin.y, plain.origin.y, kTolerance) << name;
    }
    // An axis that is not given keeps the default of 0.5.
    EXPECT_EQ(node(*layer, "left").getAnchorPoint(), hx::Vec2(0, 0.5f));
    EXPECT_EQ(node(*layer, "top").getAnchorPoint(), hx::Vec2(0.5f, 1));
    EXPECT_EQ(node(*layer, "both").getAnchorPoint(), hx::Vec2(1, 0));
}

TEST_F(PlacementTest, TargetTakesTheEarlierSpritesPosition) {
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="rock" x="300" y="200"/>
        <sprite frame="box" name="on_rock" x="10" y="10" target="rock"/>
        <sprite frame="box" name="lost" x="10" y="10" target="nothing"/>
    </batch>)");
    // The finished position is copied exactly, including the offset for half the rock's size, and
    // the sprite's own x and y are ignored. The target has to come earlier in the description.
    EXPECT_EQ(positionOf(*layer, "on_rock"), positionOf(*layer, "rock"));
    const float s = scaleFactor;
    // An unknown target falls back to the sprite's own coordinates, here (-10.67, 805.33).
    EXPECT_POINT(positionOf(*layer, "lost"), 640 + s * (10 - 640) + 20 * s, 400 + s * (400 - 10) - 10 * s);
}

TEST_F(PlacementTest, ScalesFlipsAndRotation) {
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="box" xScale="2" yScale="0.5" xFlip="true" yFlip="1" rotation="30"/>
        <sprite frame="pin" xFlip="no"/>
    </batch>)");
    const auto& box = dynamic_cast<const HXSprite&>(node(*layer, "box"));
    // A given scale replaces the location scale and is not multiplied by it; otherwise this would
    // be about 2.13.
    EXPECT_FLOAT_EQ(box.getScaleX(), 2);
    EXPECT_FLOAT_EQ(box.getScaleY(), 0.5f);
    EXPECT_TRUE(box.isFlipX());
    // The value "1" counts as true, and "no" on the pin counts as false.
    EXPECT_TRUE(box.isFlipY());
    EXPECT_FLOAT_EQ(box.getRotation(), 30);
    EXPECT_FALSE(dynamic_cast<const HXSprite&>(node(*layer, "pin")).isFlipX());
}

TEST_F(PlacementTest, NestedObjectsSitInTheirParentsSpace) {
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="box" x="100" y="100">
            <sprite frame="pin" x="5" y="-3" z="-1">
                <sprite frame="pin" name="deeper" x="2" y="2"/>
            </sprite>
        </sprite>
    </batch>)");
    hx::Node& pin = node(*layer, "pin");
    EXPECT_EQ(pin.getParent(), &node(*layer, "box"));
    // Nested coordinates are used as they stand, with y pointing up and no offset for half the
    // picture, because they are relative to the parent.
    EXPECT_EQ(pin.getPosition(), hx::Vec2(5, -3));
    // The parent's scale already applies to its children, so giving the pin the location scale
    // again would enlarge it twice.
    EXPECT_FLOAT_EQ(pin.getScale(), 1);
    EXPECT_EQ(pin.getLocalZOrder(), -1);
    EXPECT_EQ(node(*layer, "deeper").getParent(), &pin);
    EXPECT_EQ(node(*layer, "deeper").getPosition(), hx::Vec2(2, 2));
}

TEST_F(PlacementTest, NestedObjectsOnTheLowResolutionSetScaleByHalf) {
    // The screen comes first: the frames added next depend on the new scale factor.
    useScreen(480, 320);
    addLocationFrames();
    // The test means something only on the picture set that has to be drawn at double size.
    ASSERT_EQ(spriteScale, 2);
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <sprite frame="box"><sprite frame="pin" x="8" y="4"/></sprite>
    </batch>)");
    EXPECT_FLOAT_EQ(node(*layer, "box").getScale(), scaleFactor * 2);
    // The parent carries the factor of 2, which also stretches the distances inside it. Halving
    // (8, 4) to (4, 2) cancels that, so the pin keeps its intended place on the screen.
    EXPECT_EQ(node(*layer, "pin").getPosition(), hx::Vec2(4, 2));
    EXPECT_FLOAT_EQ(node(*layer, "pin").getScale(), 1);
}

TEST_F(PlacementTest, LabelsArePlacedOnTheLayerInDesignSpace) {
    const float s = scaleFactor;
    // The texts must exist before the build, because a label's position depends on the size of its
    // text.
    writeStrings({{"AB", "ab ab"}, {"CD", "cd"}});
    const HXLayer* layer = buildScene(R"(<batch file="loc">
        <label string="AB" x="100" y="40" scale="0.5" align="right" width="300" r="10" g="20"/>
        <sprite frame="box"><label string="CD" name="nested" x="10" y="10"/></sprite>
    </batch>)");
    hx::Node& ab = node(*layer, "AB");
    auto& label = dynamic_cast<HXLabel&>(ab);
    // Although written inside the batch element, the label is attached to the layer.
    EXPECT_EQ(ab.getParent(), layer);
    EXPECT_EQ(ab.getLocalZOrder(), 1);
    // Here scale multiplies the location scale, unlike xScale and yScale on a sprite.
    EXPECT_FLOAT_EQ(ab.getScale(), 0.5f * s);
    EXPECT_EQ(label.getAlignment(), hx::TextAlignment::Right);
    EXPECT_FLOAT_EQ(label.getWidth(), 300 * s);
    // The blue part was not given and becomes 0.
    EXPECT_EQ(label.getColor(), (hx::Color3B{10, 20, 0}));
    EXPECT_EQ(label.objectName, "AB");
    const hx::Size box = ab.getBoundingBox().size;
    // With an empty box the offsets below would vanish and the formula would not be tested in
    // full.
    EXPECT_GT(box.width, 0);
    EXPECT_POINT(ab.getPosition(), 640 + s * (100 - 640) + box.width / 2, 400 + s * (400 - 40) - box.height / 2);

    // A nested label is still a child of the layer, placed with the nested call's frame.
    hx::Node& nested = node(*layer, "nested");
    EXPECT_EQ(nested.getParent(), layer);
    const hx::Size nestedBox = nested.getBoundingBox().size;
    // In the nested frame the origin is 0 and the scale 1, but y is still turned and half the box
    // still added, so y = 10 becomes -10 less half the height. A nested sprite, by contrast, keeps
    // the sign of its y.
    EXPECT_POINT(nested.getPosition(), 10 + nestedBox.width / 2, -10 - nestedBox.height / 2);
}

TEST_F(PlacementTest, LabelDefaults) {
    const HXLayer* layer = buildScene(R"(<aux><label string="KEY" shown="false"/></aux>)");
    auto& label = dynamic_cast<HXLabel&>(node(*layer, "KEY"));
    EXPECT_EQ(label.getAlignment(), hx::TextAlignment::Left);
    EXPECT_EQ(label.getColor(), hx::Color3B::black());
    // Hidden labels are built like any other and only start at opacity 0.
    EXPECT_FALSE(label.shown);
    EXPECT_EQ(label.getOpacity(), 0);
    EXPECT_FLOAT_EQ(label.getScale(), scaleFactor);
}

struct CloseupScaleCase {
    float width;
    float height;
    int type;
    float expected;  // close-up scale c
};

class CloseupScaleTest : public PlacementTest, public ::testing::WithParamInterface<CloseupScaleCase> {};

// In the first case the location scale of 0.8 makes a picture 1024 wide measure 819, more than
// three quarters of 960, which is 720. One quarter comes off, so c = 0.8 * 0.75 = 0.6.
TEST_P(CloseupScaleTest, ShrinksToFitThreeQuartersOfTheScreen) {
    const CloseupScaleCase& param = GetParam();
    useScreen(param.width, param.height);
    addAtlas("cu", {{"thing", 20, 20}});
    const HXLayer* layer = buildScene("<closeup name=\"c\" type=\"" + std::to_string(param.type) +
                                      "\"><batch file=\"cu\"/><sprite frame=\"thing\"/></closeup>");
    // The close-up scale takes the place of the location scale for its members, while the factor
    // for the picture set still applies.
    EXPECT_NEAR(node(*layer, "thing").getScale(), param.expected * spriteScale, 1e-4f);
    const hx::Size size = HXSceneBuilder::closeupSize(param.type);
    const float c = param.expected;
    const float bw = 20 * c * spriteScale;
    // Coordinates start at the close-up's top left corner, and its centre lies at 58% of the
    // screen height. In the first case that corner has x = 480 - 0.6 * 1024 / 2 = 172.8. The thing
    // is square, so bw serves for both axes.
    EXPECT_POINT(node(*layer, "thing").getPosition(), 0.5f * param.width - c * size.width / 2 + bw / 2,
                 0.58f * param.height + c * size.height / 2 - bw / 2);
}

// c starts at the location scale; each rule takes a quarter off at most once.
INSTANTIATE_TEST_SUITE_P(Screens, CloseupScaleTest,
                         ::testing::Values(CloseupScaleCase{960, 640, 5, 0.6f},     // 819 > 720: width rule
                                           CloseupScaleCase{1280, 800, 1, 0.8f},    // 640 > 600: height rule
                                           CloseupScaleCase{1280, 800, 6, 0.8f},    // 640 > 600: height rule
                                           CloseupScaleCase{1024, 768, 5, 0.72f},   // 983 > 768: width rule
                                           CloseupScaleCase{2048, 1536, 2, 1.92f},  // fits: unchanged
                                           CloseupScaleCase{800, 480, 7, 0.5f}));   // unknown type: 800 x 600

// Expected border values for one close-up type. ax and ay are the anchor of the left piece, and k
// is the distance of the top and bottom pieces from the centre as a share of the scaled height.
struct BorderCase {
    int type;
    std::string suffix;
    float ax, ay, k;
};

class BorderTest : public PlacementTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderTest, FourPiecesAroundTheCloseup) {
    const BorderCase& param = GetParam();
    addAtlas("cu", {{"thing", 20, 20}});
    const HXLayer* layer = buildScene("<closeup name=\"c\" type=\"" + std::to_string(param.type) +
                                      "\"><batch file=\"cu\"/><sprite frame=\"thing\"/></closeup>");
    const hx::RefVector<hx::Node>& nodes = layer->closeupNodes.at("c");
    ASSERT_EQ(nodes.size(), 5u);  // the sprite, then left, right, top, bottom
    const hx::Size size = HXSceneBuilder::closeupSize(param.type);
    // The scale comes from the builder itself, so this test checks only where the pieces go; the
    // scale has its own test above.
    const float c = HXSceneBuilder::closeupScale(size, screenSize, scaleFactor);
    const hx::Vec2 centre(640, 0.58f * 800);
    const std::string prefix = "border" + param.suffix;
    struct Expected {
        std::string frame;
        hx::Vec2 anchor;
        hx::Vec2 position;
        bool flipped;
    };
    // The right piece is the left picture flipped, so its anchor is mirrored too: 0.875 becomes
    // 0.125 for type 1. At scale 0.8 that type is 480 high, which puts the top piece 480 * 0.4995
    // = 239.76 above the centre.
    const Expected pieces[] = {
        {prefix + "-side.png", {param.ax, param.ay}, {centre.x - 0.5f * size.width * c, centre.y}, false},
        {prefix + "-side.png", {1 - param.ax, param.ay}, {centre.x + 0.5f * size.width * c, centre.y}, true},
        {prefix + "-top.png", {0.5f, 0.5f}, {centre.x, centre.y + size.height * c * param.k}, false},
        {prefix + "-bottom.png", {0.5f, 0.5f}, {centre.x, centre.y - size.height * c * param.k}, false},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        // Entry 0 is the sprite itself, so the pieces start at 1.
        const auto* border = dynamic_cast<const HXSprite*>(nodes[i + 1]);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->getSpriteFrameName(), pieces[i].frame) << i;
        EXPECT_NEAR(border->getAnchorPoint().x, pieces[i].anchor.x, 1e-6f) << i;
        EXPECT_NEAR(border->getAnchorPoint().y, pieces[i].anchor.y, 1e-6f) << i;
        EXPECT_POINT(border->getPosition(), pieces[i].position.x, pieces[i].position.y);
        EXPECT_EQ(border->isFlipX(), pieces[i].flipped) << i;
        // Borders start transparent like the other members and appear when the close-up opens.
        EXPECT_EQ(border->getOpacity(), 0) << i;
        EXPECT_FLOAT_EQ(border->getScale(), c * spriteScale) << i;
        // Their parent is the interface batch, which lies above the close-up's own batch, so the
        // frame covers the edges of the picture.
        EXPECT_EQ(border->getParent(), layer->interfaceBatch) << i;
    }
}

// Types 2 to 6 use their number as the suffix, while type 1 has none. The unknown type 9 must give
// the same pieces and values as type 1.
INSTANTIATE_TEST_SUITE_P(
    Types, BorderTest,
    ::testing::Values(BorderCase{1, "", 0.875f, 0.5063f, 0.4995f}, BorderCase{2, "2", 0.94f, 0.495f, 0.49f},
                      BorderCase{3, "3", 0.89f, 0.51f, 0.497f}, BorderCase{4, "4", 0.96f, 0.51f, 0.497f},
                      BorderCase{5, "5", 0.93f, 0.505f, 0.487f}, BorderCase{6, "6", 0.93f, 0.505f, 0.487f},
                      BorderCase{9, "", 0.875f, 0.5063f, 0.4995f}));

}  // namespace
