/*
 * Checks how a Node places itself in its parent and the world, and how it orders and owns its
 * children. The transform tests compare bounding boxes and converted points with values worked out
 * by hand, or with a second node that had no transform stored before the change. The child tests
 * cover the order by z and the split of ownership between the tree and the autorelease pool.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {
namespace {

constexpr float kEpsilon = 1e-4f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEpsilon);
    EXPECT_NEAR(actual.y, expected.y, kEpsilon);
}

RefPtr<Node> makeNode(Size size, Vec2 anchor, Vec2 position) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    return node;
}

TEST(NodeTransform, AnchorPlacesTheBoundingBox) {
    RefPtr<Node> node = makeNode({100, 50}, {0.5f, 0.5f}, {200, 100});
    // Half of 100 by 50 is (50,25), so the corner lies at (200-50, 100-25) = (150,75). Scaled by
    // 2, the anchor stays at (200,100) and the corner moves out to (100,50).
    EXPECT_EQ(node->getBoundingBox(), Rect(150, 75, 100, 50));
    node->setScale(2);
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 50, 200, 100));
}

TEST(NodeTransform, RotationIsClockwiseAboutTheAnchor) {
    RefPtr<Node> node = makeNode({100, 0}, {0, 0}, {0, 0});
    node->setRotation(90);
    // The y axis points up, so a quarter turn clockwise takes a point on the right to one straight
    // below.
    expectNear(node->convertToWorldSpace({100, 0}), {0, -100});
}

TEST(NodeTransform, LayerScaledAboutItsCentreKeepsCornerPositioning) {
    RefPtr<Node> layer = makeNode({1280, 800}, {0.5f, 0.5f}, {0, 0});
    // The position now places the bottom-left corner, while the anchor is still the point that
    // scaling leaves in place.
    layer->setIgnoreAnchorPointForPosition(true);
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
    layer->setScale(2);
    // Scaling about the centre pushes the bottom-left corner out by half the size.
    expectNear(layer->convertToWorldSpace({0, 0}), {-640, -400});
    expectNear(layer->convertToWorldSpace({640, 400}), {640, 400});
}

TEST(NodeTransform, NestedScalesAndConversionsRoundTrip) {
    RefPtr<Node> root = makeNode({400, 400}, {0.5f, 0.5f}, {300, 200});
    root->setScale(0.5f, 2.0f);
    root->setRotation(30);
    // The temporary RefPtr is gone after this line. The autorelease pool's reference keeps the
    // child alive until the parent retains it.
    Node* child = makeNode({10, 20}, {1, 0}, {40, 60}).get();
    root->addChild(child);
    child->setScale(3);
    const Vec2 world(123, -45);
    // The trip out and back holds only if each conversion undoes the other through both levels,
    // with the parent's uneven scale and rotation included.
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR({1, 2})), {1, 2});
}

// The transform is kept between frames: every geometry setter must make the next read compute it
// again, or a moved node would draw where it was.
TEST(NodeTransform, EverySetterRefreshesTheKeptTransform) {
    const struct {
        const char* what;
        void (*change)(Node&);
    } cases[] = {
        {"position", [](Node& n) { n.setPosition(7, -3); }},
        {"anchor",
         [](Node& n) {
             n.setAnchorPoint({1, 0});
         }},
        {"content size",
         [](Node& n) {
             n.setContentSize({40, 90});
         }},
        {"scale", [](Node& n) { n.setScale(3); }},
        {"scale x", [](Node& n) { n.setScaleX(-2); }},
        {"scale y", [](Node& n) { n.setScaleY(0.25f); }},
        {"rotation", [](Node& n) { n.setRotation(45); }},
        {"rotation and back to 0",
         [](Node& n) {
             // Reading between the two rotations stores a rotated transform, so going back to 0
             // has to refresh it as well.
             n.setRotation(30);
             (void)n.getNodeToParentTransform();
             n.setRotation(0);
             // Without this move the box would end where it began, and the loop's check that
             // something changed would fail.
             n.setPosition(1, 2);
         }},
        {"anchor ignored", [](Node& n) { n.setIgnoreAnchorPointForPosition(true); }},
    };
    for (const auto& c : cases) {
        RefPtr<Node> kept = makeNode({100, 50}, {0.5f, 0.5f}, {200, 100});
        // This read makes the node store its transform before the change. The fresh node gets the
        // same change with no read before it, so it shows the right answer.
        const Rect before = kept->getBoundingBox();
        c.change(*kept);
        RefPtr<Node> fresh = makeNode({100, 50}, {0.5f, 0.5f}, {200, 100});
        c.change(*fresh);
        EXPECT_EQ(kept->getBoundingBox(), fresh->getBoundingBox()) << c.what;
        // Guards the table: a change without effect would match the fresh node even if the setter
        // refreshed nothing.
        EXPECT_NE(kept->getBoundingBox(), before) << c.what << " changed nothing";
    }
}

TEST(NodeChildren, OrderedByZThenArrival) {
    RefPtr<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 5);
    parent->addChild(b, -1);
    parent->addChild(c, 5);
    // The lowest z comes first; a and c share z 5 and keep the order in which they were added.
    ASSERT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    parent->reorderChild(a, 5);  // re-adding at the same z moves it after its peers
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
}

TEST(NodeChildren, TreeRetainsAndPoolReleases) {
    AutoreleasePool::shared().drain();
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    AutoreleasePool::shared().drain();
    // The drain gave up the pool's reference, so the parent holds the only one. The child must not
    // be used once it is removed below.
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(parent->getChildByTag(7), child);
    parent->removeChildByTag(7);
    EXPECT_TRUE(parent->getChildren().empty());
}

}  // namespace
}  // namespace hx
