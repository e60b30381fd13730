/*
 * Drives a pan-and-zoom layer with synthetic touches and checks where it ends up, how far it zooms
 * and which touches count as taps. The fixture runs a real scene holding the layer and its HUD;
 * touches enter through the touch dispatcher, and after each one the director runs a frame on a
 * virtual clock. Accepted taps reach processTouch and are collected in a list. Many tests first
 * apply a location's bounds and scale limits, and use the plain node setters when they need a
 * state that the layer's own setters would correct.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/widgets/PanZoomLayer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWidth = 1280;
constexpr float kHeight = 800;
// The location's bounds on this screen: the layer at scale 1 may move 40 points sideways and 25
// up or down.
const hx::Rect kLocationBounds(-600, -375, 1200, 750);

// A pan-and-zoom layer that records its taps and shows its gesture state.
class TapRecordingLayer : public PanZoomLayer {
public:
    // The new layer belongs to the autorelease pool until a scene takes it, so it has to be added
    // before the pool is next drained.
    static TapRecordingLayer* create() {
        auto* layer = hx::makeAutoreleased<TapRecordingLayer>();
        layer->init();
        return layer;
    }

    // Recording replaces whatever a real scene would do with a tap, so a test can check both how
    // many taps came through and where.
    void processTouch(const hx::Vec2& p) override { taps.push_back(p); }

    using PanZoomLayer::dragStarted;
    using PanZoomLayer::rubberEffectRecovering;
    using PanZoomLayer::touchDistance;

    std::vector<hx::Vec2> taps;
};

// A running scene with the layer (tag 1, z 10) and its HUD (z 20) on a 1280 x 800 screen, with
// every engine singleton fresh and a virtual clock.
class PanZoomLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        resetEngine();
        hx::Clock::shared().makeVirtual(1000000);
        hx::Director::shared().setWinSize({kWidth, kHeight});
        resetDisplayGlobals();
        // This has to follow resetDisplayGlobals, which would otherwise overwrite the size.
        screenSize = {kWidth, kHeight};
        // The flag is static and outlives the layer, so it is cleared at both ends to keep one
        // test's gesture out of the next.
        PanZoomLayer::newZoom = false;

        hx::Scene* scene = hx::Scene::create();
        layer = TapRecordingLayer::create();
        hud = HXHUDLayer::create();
        scene->addChild(layer, 10, 1);
        scene->addChild(hud, 20);
        // The link is a separate step from adding both to the scene: through it the layer sees
        // open HUD windows and passes on its busy state.
        layer->hud = hud;
        hx::Director::shared().runWithScene(scene);
        runSeconds(0.2f);  // the view has centred
    }

    void TearDown() override {
        resetEngine();
        hx::Clock::shared().reset();
        resetDisplayGlobals();
        PanZoomLayer::newZoom = false;
    }

    static void resetEngine() {
        // The director goes first because it runs the scene, whose nodes use the services that are
        // reset after it.
        hx::Director::resetShared();
        hx::TouchDispatcher::resetShared();
        hx::NotificationCenter::resetShared();
        hx::ActionManager::resetShared();
        hx::Scheduler::resetShared();
        hx::AutoreleasePool::shared().drain();
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock and the main loop move by the same step, so code that reads the time and
            // code that is handed a delta agree.
            hx::Clock::shared().advance(kFrame);
            hx::Director::shared().mainLoop(kFrame);
        }
    }
    // Rounding matters because a product such as 0.3f * 60 may come out just under 18, and
    // truncation would then lose a frame.
    static void runSeconds(float seconds) { runFrames(static_cast<int>(std::lround(seconds * 60))); }

    // The settings a location gives the layer, then the location's bounds.
    void configureAsLocation() {
        // The field is set directly to the whole screen first, as a starting value; the location's
        // own bounds go through the setter at the end, once the scale limits are in place.
        layer->panBoundsRect = hx::Rect(-kWidth / 2, -kHeight / 2, kWidth, kHeight);
        layer->setMinScale(1.0f);
        layer->setMaxScale(1.5f);
        // 0.05 * 1280 gives 64 points, the travel at which a touch stops being a tap in the tests
        // that use these settings.
        layer->setmaxTouchDistanceToClick(0.05f * kWidth);
        layer->setPanBoundsRect(kLocationBounds);
    }

    // Touch events as the driver's `touch` commands deliver them: one event, then one frame.
    static void down(int id, float x, float y) {
        hx::TouchDispatcher::shared().touchBegan(id, {x, y});
        runFrames(1);
    }
    static void move(int id, float x, float y) {
        hx::TouchDispatcher::shared().touchMoved(id, {x, y});
        runFrames(1);
    }
    static void up(int id, float x, float y) {
        hx::TouchDispatcher::shared().touchEnded(id, {x, y});
        runFrames(1);
    }
    static void cancel(int id, float x, float y) {
        hx::TouchDispatcher::shared().touchCancelled(id, {x, y});
        runFrames(1);
    }

    // One finger from `start` through each of `steps` (offsets from the previous point).
    static hx::Vec2 dragOneFinger(hx::Vec2 start, const std::vector<hx::Vec2>& steps) {
        // The finger is still down on return. The caller passes the returned point to up or
        // cancel, otherwise touch 1 would carry over into the next gesture.
        down(1, start.x, start.y);
        hx::Vec2 at = start;
        for (hx::Vec2 step : steps) {
            at += step;
            move(1, at.x, at.y);
        }
        return at;
    }

    void expectBoundsCovered(const std::string& where) const {
        // A distance of 0 means that the layer reaches that side of the bounds or goes past it, so
        // four zeros mean that no gap is visible.
        EXPECT_EQ(layer->topEdgeDistance(), 0) << where;
        EXPECT_EQ(layer->bottomEdgeDistance(), 0) << where;
        EXPECT_EQ(layer->leftEdgeDistance(), 0) << where;
        EXPECT_EQ(layer->rightEdgeDistance(), 0) << where;
    }

    // Both pointers are borrowed from the running scene and are good until resetEngine takes the
    // director away.
    TapRecordingLayer* layer = nullptr;
    HXHUDLayer* hud = nullptr;
};

TEST_F(PanZoomLayerTest, StartsWithTheInitialSettings) {
    EXPECT_FLOAT_EQ(layer->getmaxTouchDistanceToClick(), 315);
    EXPECT_TRUE(layer->gettouches().empty());
    EXPECT_FLOAT_EQ(layer->gettouchDistance(), 0);
    EXPECT_FLOAT_EQ(layer->getmultiTouchDistance(), 100);
    EXPECT_FLOAT_EQ(layer->getminSpeed(), 100);
    EXPECT_FLOAT_EQ(layer->getmaxSpeed(), 1000);
    EXPECT_FLOAT_EQ(layer->gettopFrameMargin(), 100);
    EXPECT_FLOAT_EQ(layer->getbottomFrameMargin(), 100);
    EXPECT_FLOAT_EQ(layer->getleftFrameMargin(), 100);
    EXPECT_FLOAT_EQ(layer->getrightFrameMargin(), 100);
    EXPECT_EQ(layer->getscheduler(), nullptr);
    EXPECT_FLOAT_EQ(layer->getrubberEffectRecoveryTime(), 0.2f);
    EXPECT_EQ(layer->panBoundsRect, hx::Rect());
    EXPECT_FLOAT_EQ(layer->maxScale(), 3.0f);
    EXPECT_FLOAT_EQ(layer->minScale(), 0.7f);
    EXPECT_FLOAT_EQ(layer->rubberEffectRatio(), 0);
    EXPECT_FALSE(layer->busy);
    EXPECT_TRUE(layer->panZoomEnabled);
    EXPECT_TRUE(layer->filterHudTaps);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getPosition(), hx::Vec2(0, 0));
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
}

// --- scale and bounds ---

TEST_F(PanZoomLayerTest, ScaleStaysWithinItsLimits) {
    struct Case {
        const char* name;
        float minScale, maxScale, requested, expected;
    };
    const Case cases[] = {
        {"inside", 1, 1.5f, 1.2f, 1.2f},
        {"above the maximum", 1, 1.5f, 4, 1.5f},
        {"below the minimum", 1, 1.5f, 0.2f, 1},
        {"infinite", 1, 1.5f, INFINITY, 1.5f},
    };
    for (const Case& c : cases) {
        layer->setMinScale(c.minScale);
        layer->setMaxScale(c.maxScale);
        layer->setScale(c.requested);
        EXPECT_FLOAT_EQ(layer->getScale(), c.expected) << c.name;
    }
    // The last case in the table left the scale at 1.5, and that is the value that must survive.
    layer->setScale(NAN);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f) << "a scale that is not a number is ignored";
}

TEST_F(PanZoomLayerTest, ChangingALimitClampsTheCurrentScaleAtOnce) {
    layer->setScale(1.4f);
    layer->setMaxScale(1.2f);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.2f);
    // The maximum is raised first; a minimum of 2 over a maximum of 1.2 would leave no valid
    // scale.
    layer->setMaxScale(3);
    layer->setMinScale(2);
    EXPECT_FLOAT_EQ(layer->getScale(), 2);
}

TEST_F(PanZoomLayerTest, BoundsTwiceTheContentWidthTakeTheScaleThatCoversThem) {
    struct Case {
        float maxScale, expected;
        bool covered;
    };
    for (const Case& c : {Case{3, 2, true}, Case{1.5f, 1.5f, false}}) {
        layer->setMaxScale(c.maxScale);
        // The bounds are 2560 x 800 against a layer of 1280 x 800, which asks for a scale of 2
        // across and 1 upwards, and the larger one counts. With a maximum of 1.5 the layer is 1920
        // wide and cannot cover them, so coverage is checked in the first case alone.
        layer->setPanBoundsRect(hx::Rect(-kWidth, -kHeight / 2, 2 * kWidth, kHeight));
        EXPECT_FLOAT_EQ(layer->minPossibleScale(), 2);
        EXPECT_FLOAT_EQ(layer->getScale(), c.expected) << "maxScale " << c.maxScale;
        if (c.covered) {
            expectBoundsCovered("maxScale " + std::to_string(c.maxScale));
        }
    }
}

TEST_F(PanZoomLayerTest, MinPossibleScaleWithoutBoundsIsTheMinimum) {
    EXPECT_FLOAT_EQ(layer->minPossibleScale(), 0.7f);
    // The width asks for 640 / 1280 = 0.5 and the height for 1200 / 800 = 1.5. The larger wins and
    // lies above the minimum of 0.7. The field is set directly, so the layer's scale plays no
    // part.
    layer->panBoundsRect = hx::Rect(0, 0, 640, 1200);
    EXPECT_FLOAT_EQ(layer->minPossibleScale(), 1.5f);
}

TEST_F(PanZoomLayerTest, BoundedMoveKeepsTheBoundsCovered) {
    // The room to move is half the scaled layer minus half the bounds. At scale 1 that is 640 -
    // 600 = 40 across and 400 - 375 = 25 upwards; at scale 1.5 it is 960 - 600 = 360 and 600 - 375
    // = 225.
    configureAsLocation();
    struct Case {
        const char* name;
        float scale;
        hx::Vec2 requested, expected;
    };
    const Case cases[] = {
        {"inside", 1, {30, -20}, {30, -20}},
        {"past the right and top", 1, {100, 60}, {40, 25}},
        {"past the left and bottom", 1, {-100, -60}, {-40, -25}},
        {"zoomed in, inside", 1.5f, {300, 200}, {300, 200}},
        {"zoomed in, past the edges", 1.5f, {500, -400}, {360, -225}},
    };
    for (const Case& c : cases) {
        layer->setScale(c.scale);
        layer->setPosition(c.requested);
        EXPECT_EQ(layer->getPosition(), c.expected) << c.name;
        expectBoundsCovered(c.name);
    }
}

TEST_F(PanZoomLayerTest, LayerSmallerThanTheBoundsAlignsToTheirRightAndTop) {
    // Capping the scale at 1 keeps the layer at 1280 x 800, so it cannot grow to cover the 2000 x
    // 1000 bounds.
    layer->setMaxScale(1);
    layer->setPanBoundsRect(hx::Rect(-1000, -500, 2000, 1000));
    layer->setPosition(hx::Vec2(0, 0));
    // Right edge at bounds.x + bounds.w, top edge at bounds.y + bounds.h.
    EXPECT_EQ(layer->getPosition(), hx::Vec2(1000 - 640, 500 - 400));
    EXPECT_EQ(layer->rightEdgeDistance(), 0);
    EXPECT_EQ(layer->topEdgeDistance(), 0);
    // With right and top aligned, what is missing gathers on the other sides: 2000 - 1280 = 720 on
    // the left and 1000 - 800 = 200 at the bottom.
    EXPECT_EQ(layer->leftEdgeDistance(), 720);
    EXPECT_EQ(layer->bottomEdgeDistance(), 200);
}

TEST_F(PanZoomLayerTest, EdgeDistancesAreWholePointsInsideTheBounds) {
    configureAsLocation();
    // The left edge lands at -640 + 50.7 = -589.3, which is 10.7 inside the bounds' -600, and the
    // top edge at 364.1, which is 10.9 below 375. Both must lose their fraction and read 10.
    layer->hx::Node::setPosition(hx::Vec2(50.7f, -35.9f));  // the plain setter: no bounds check
    EXPECT_EQ(layer->leftEdgeDistance(), 10);
    EXPECT_EQ(layer->rightEdgeDistance(), 0);
    EXPECT_EQ(layer->topEdgeDistance(), 10);
    EXPECT_EQ(layer->bottomEdgeDistance(), 0);
}

TEST_F(PanZoomLayerTest, DisabledPanAndZoomDoesNotMove) {
    configureAsLocation();
    layer->panZoomEnabled = false;
    // The target lies within the allowed 40 and 25 points, so the bounds cannot be what stops the
    // move.
    layer->setPosition(hx::Vec2(20, 20));
    EXPECT_EQ(layer->getPosition(), hx::Vec2(0, 0));
}

TEST_F(PanZoomLayerTest, RubberEffectDampsMovesWhileAnEdgeLiesInside) {
    configureAsLocation();
    // With a ratio set, the layer may be pulled past its limits but moves less than asked. A move
    // from 0 to 100 would bare the left side, so its step is halved and it lands on 50, beyond the
    // 40 at which it would otherwise stop.
    layer->setRubberEffectRatio(0.5f);
    struct Case {
        const char* name;
        hx::Vec2 from, requested, expected;
    };
    const Case cases[] = {
        {"inside: not damped", {0, 0}, {30, 10}, {30, 10}},
        {"left edge inside: x damped", {0, 0}, {100, 0}, {50, 0}},
        {"bottom edge inside: y damped", {0, 0}, {0, 60}, {0, 30}},
        {"both axes", {10, 10}, {110, -90}, {60, -40}},
    };
    for (const Case& c : cases) {
        // The damping applies to the step from the current position, so the start is placed with
        // the plain setter. From 10 to 110 is a step of 100, halved to 50, which ends at 60.
        layer->hx::Node::setPosition(c.from);
        layer->setPosition(c.requested);
        EXPECT_EQ(layer->getPosition(), c.expected) << c.name;
    }
}

TEST_F(PanZoomLayerTest, RecoveryMovesBackOverTheBoundsAtTheRecoveryTime) {
    configureAsLocation();
    // This is past the limits of 40 and -25, so there are gaps on the left and at the top for the
    // recovery to close.
    layer->hx::Node::setPosition(hx::Vec2(100, -60));
    layer->recoverPositionAndScale();
    runSeconds(0.1f);
    EXPECT_GT(layer->getPositionX(), 40) << "half-way";
    // In all 0.25 s have passed, more than the recovery time of 0.2 s, so the layer must have
    // settled on the nearest position without a gap.
    runSeconds(0.15f);
    EXPECT_NEAR(layer->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(layer->getPositionY(), -25, 1e-3);
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    EXPECT_FALSE(layer->rubberEffectRecovering);
}

TEST_F(PanZoomLayerTest, RecoveryOfATooSmallLayerFollowsThePlacementTable) {
    enum Place { Keep, Centre, Left, Right, Bottom, Top };
    // Per axis, where the layer's edges lie against the bounds.
    enum Gap { NoGap, LowGap, HighGap, BothGaps };
    // Low means the left or bottom side and high the right or top side. The letters in edges name
    // the same gaps and serve as the failure message.
    struct Row {
        const char* edges;
        Gap x, y;
        Place px, py;
    };
    // Gaps on both sides of an axis centre the layer on it. A gap on one side aligns the layer to
    // that side if the other axis has a gap too; if it is the sole gap, its axis is centred and
    // the other keeps its position.
    const Row table[] = {
        {"r, l, t, b", BothGaps, BothGaps, Centre, Centre},
        {"r, l, t", BothGaps, HighGap, Centre, Top},
        {"r, l, b", BothGaps, LowGap, Centre, Bottom},
        {"r, l", BothGaps, NoGap, Centre, Keep},
        {"r, t, b", HighGap, BothGaps, Right, Centre},
        {"l, t, b", LowGap, BothGaps, Left, Centre},
        {"l, t", LowGap, HighGap, Left, Top},
        {"l, b", LowGap, LowGap, Left, Bottom},
        {"r, t", HighGap, HighGap, Right, Top},
        {"r, b", HighGap, LowGap, Right, Bottom},
        {"t, b", NoGap, BothGaps, Keep, Centre},
        {"t only", NoGap, HighGap, Keep, Centre},
        {"b only", NoGap, LowGap, Keep, Centre},
        {"l only", LowGap, NoGap, Centre, Keep},
        {"r only", HighGap, NoGap, Centre, Keep},
    };
    // Bounds on one axis for a layer spanning [-extent/2, extent/2]: covered (half as long), or
    // 1.5 times as long with the gaps asked for. The smallest covering scale is then 1.5.
    auto boundsRange = [](Gap gap, float extent) -> std::pair<float, float> {
        const float low = -extent / 2;
        switch (gap) {
            case NoGap:
                // The bounds run from a quarter to three quarters of the layer's length, so both
                // of its edges lie outside them.
                return {low + 0.25f * extent, 0.5f * extent};
            case LowGap:
                // Relative to the layer's low edge the bounds run from -0.6 to 0.9 of its length.
                // For 1280 points that is -1408 to 512, while the layer spans -640 to 640, so the
                // gap is on the low side alone.
                return {low - 0.6f * extent, 1.5f * extent};
            case HighGap:
                // Here the bounds run from 0.1 to 1.6 of the layer's length, so the low side is
                // covered and the high side is not.
                return {low + 0.1f * extent, 1.5f * extent};
            case BothGaps:
                break;
        }
        // The excess of half a length is split evenly: a quarter of the length, 320 points for a
        // width of 1280, shows on either side.
        return {low - 0.25f * extent, 1.5f * extent};
    };
    constexpr float kTargetScale = 1.5f;
    const float w = kTargetScale * kWidth;
    const float h = kTargetScale * kHeight;
    const hx::Vec2 start(0, 0);
    // Gives the expected position after the zoom to 1920 x 1200. Left is 960 and Right 1280 - 960
    // = 320; Bottom is 600 and Top 800 - 600 = 200. The checks read x from the horizontal place
    // and y from the vertical one, so the zero in the other coordinate is not used.
    auto placed = [&](Place place) {
        switch (place) {
            case Centre:
                return hx::Vec2(kWidth / 2, kHeight / 2);
            case Left:
                return hx::Vec2(w * 0.5f, 0);
            case Right:
                return hx::Vec2(kWidth - w * 0.5f, 0);
            case Bottom:
                return hx::Vec2(0, h * 0.5f);
            case Top:
                return hx::Vec2(0, kHeight - h * 0.5f);
            case Keep:
                break;
        }
        return start;
    };
    layer->setRubberEffectRatio(0.5f);
    for (const Row& row : table) {
        // An action left from the previous row would go on moving the layer, and the plain setters
        // restore scale 1 and the origin without clamping or damping.
        layer->stopAllActions();
        layer->hx::Node::setScale(1);
        layer->hx::Node::setPosition(start);
        const auto [x, bw] = boundsRange(row.x, kWidth);
        const auto [y, bh] = boundsRange(row.y, kHeight);
        // The field is assigned directly because setPanBoundsRect would adjust the scale to cover
        // the bounds at once, and the gaps to recover from would be gone.
        layer->panBoundsRect = hx::Rect(x, y, bw, bh);
        // These four checks make sure that the row really has the gaps it claims before the
        // recovery is judged by them.
        ASSERT_EQ(layer->leftEdgeDistance() != 0, row.x == LowGap || row.x == BothGaps) << row.edges;
        ASSERT_EQ(layer->rightEdgeDistance() != 0, row.x == HighGap || row.x == BothGaps) << row.edges;
        ASSERT_EQ(layer->bottomEdgeDistance() != 0, row.y == LowGap || row.y == BothGaps) << row.edges;
        ASSERT_EQ(layer->topEdgeDistance() != 0, row.y == HighGap || row.y == BothGaps) << row.edges;

        layer->recoverPositionAndScale();
        // This outlasts the default recovery time of 0.2 s, so the final scale and position are
        // reached.
        runSeconds(0.3f);
        EXPECT_FLOAT_EQ(layer->getScale(), kTargetScale) << row.edges;
        EXPECT_NEAR(layer->getPositionX(), placed(row.px).x, 1e-3) << row.edges;
        EXPECT_NEAR(layer->getPositionY(), placed(row.py).y, 1e-3) << row.edges;
    }
}

TEST_F(PanZoomLayerTest, RecoveryWithoutBoundsOrGapsDoesNothing) {
    // The first call has no bounds to recover to; the second has bounds, but (10, 10) is within
    // the allowed 40 and 25 points. No frame runs in between, so one check at the end covers both
    // calls.
    layer->hx::Node::setPosition(hx::Vec2(300, 300));
    layer->recoverPositionAndScale();
    configureAsLocation();
    layer->hx::Node::setPosition(hx::Vec2(10, 10));
    layer->recoverPositionAndScale();
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

// --- one finger ---

TEST_F(PanZoomLayerTest, DragStartsAfterATenthOfTheWidthAndFollowsAtHalfSpeedWithinBounds) {
    configureAsLocation();
    struct Case {
        const char* name;
        std::vector<hx::Vec2> steps;
        hx::Vec2 expected;
    };
    // The drag starts once the finger has travelled more than 128 points.
    const Case cases[] = {
        {"not far enough", {{50, 0}, {50, 0}}, {0, 0}},
        {"starts on the move that passes the threshold", {{50, 0}, {50, 0}, {50, 0}}, {25, 0}},
        {"clamped at the right", {{50, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 0}}, {40, 0}},
        {"diagonal, clamped at the bottom left", {{-50, -50}, {-50, -50}, {-40, -20}}, {-40, -25}},
        {"down and far", {{0, -100}, {0, -100}, {0, -100}}, {0, -25}},
    };
    for (const Case& c : cases) {
        // The layer goes back to the centre between cases, since each expected position is counted
        // from there.
        layer->hx::Node::setPosition(hx::Vec2(0, 0));
        const hx::Vec2 end = dragOneFinger({640, 500}, c.steps);
        EXPECT_EQ(layer->getPosition(), c.expected) << c.name;
        expectBoundsCovered(c.name);
        up(1, end.x, end.y);
        EXPECT_TRUE(layer->taps.empty()) << c.name;
        EXPECT_FALSE(layer->dragStarted) << c.name;
    }
}

TEST_F(PanZoomLayerTest, ShortTouchIsOneTapAndAMovedTouchNone) {
    configureAsLocation();  // a tap is a touch that travels less than 64 points
    struct Case {
        const char* name;
        std::vector<hx::Vec2> steps;
        bool tap;
    };
    // Travel is summed over the moves and not measured from start to end. The second case adds up
    // to 60 points and stays a tap, while the last one returns to its start after 80 and does not.
    const Case cases[] = {
        {"still", {}, true},
        {"a little", {{20, 0}, {0, 20}, {-20, 0}}, true},
        {"just short", {{63, 0}}, true},
        {"far enough", {{70, 0}}, false},
        {"there and back", {{40, 0}, {-40, 0}}, false},
    };
    for (const Case& c : cases) {
        layer->taps.clear();
        const hx::Vec2 end = dragOneFinger({640, 400}, c.steps);
        up(1, end.x, end.y);
        // This must stop the test on a mismatch, because the next check reads the first tap.
        ASSERT_EQ(layer->taps.size(), c.tap ? 1u : 0u) << c.name;
        if (c.tap) {
            // The tap is reported where the finger was lifted, not where it went down.
            EXPECT_EQ(layer->taps[0], end) << c.name;
        }
        EXPECT_FLOAT_EQ(layer->touchDistance, 0) << c.name;
    }
}

TEST_F(PanZoomLayerTest, TapsInTheHudBandAreDroppedOnlyWhileFiltering) {
    struct Case {
        const char* name;
        float y;
        bool filter, tap;
    };
    // The band reaches up to 0.12 * 800 = 96 points with the edge included, so 80 and 96 are
    // dropped and 104 passes.
    const Case cases[] = {
        {"band, filtered", 0.1f * kHeight, true, false},
        {"band edge, filtered", 0.12f * kHeight, true, false},
        {"above the band", 0.13f * kHeight, true, true},
        {"band, title scene", 0.1f * kHeight, false, true},
    };
    for (const Case& c : cases) {
        layer->taps.clear();
        layer->filterHudTaps = c.filter;
        down(1, 300, c.y);
        up(1, 300, c.y);
        EXPECT_EQ(layer->taps.size(), c.tap ? 1u : 0u) << c.name;
    }
}

TEST_F(PanZoomLayerTest, OpenHudWindowsDropTapsAndMoves) {
    configureAsLocation();
    // Pointers to members let one loop open and close each window flag in turn on the same HUD.
    bool HXHUDLayer::*const windows[] = {&HXHUDLayer::menuShown, &HXHUDLayer::optionsShown, &HXHUDLayer::journalShown,
                                         &HXHUDLayer::exitShown, &HXHUDLayer::rateShown};
    for (bool HXHUDLayer::*window : windows) {
        hud->*window = true;
        // The finger travels 300 points, far beyond the 128 that start a drag, so the open window
        // is what keeps the layer still. A still touch follows to test the tap by itself.
        const hx::Vec2 end = dragOneFinger({640, 400}, {{100, 0}, {100, 0}, {100, 0}});
        up(1, end.x, end.y);
        down(1, 640, 400);
        up(1, 640, 400);
        EXPECT_EQ(layer->getPosition(), hx::Vec2(0, 0));
        EXPECT_TRUE(layer->taps.empty());
        hud->*window = false;
    }
    // The same touch must work once the flags are cleared, which shows that the ignored gestures
    // left nothing behind.
    down(1, 640, 400);
    up(1, 640, 400);
    EXPECT_EQ(layer->taps.size(), 1u) << "all windows closed";
}

TEST_F(PanZoomLayerTest, MovesInTheHudBandDoNotDrag) {
    configureAsLocation();
    // At y = 50 the finger is inside the band, and 300 points of travel would otherwise be enough
    // to drag.
    const hx::Vec2 end = dragOneFinger({300, 50}, {{100, 0}, {100, 0}, {100, 0}});
    EXPECT_EQ(layer->getPosition(), hx::Vec2(0, 0));
    up(1, end.x, end.y);
}

// A touch that travelled is not a tap even when its moves were ignored.
TEST_F(PanZoomLayerTest, IgnoredMovesStillCountTowardsTheTravel) {
    configureAsLocation();
    struct Case {
        const char* name;
        float y;
        bool busy;
    };
    for (const Case& c : {Case{"busy while moving", 400, true}, Case{"moving in the band, title scene", 50, false}}) {
        layer->taps.clear();
        // For the touch at y = 50 the filter is off, so its release is not dropped for lying in
        // the band and the travel has to be what rules the tap out.
        layer->filterHudTaps = c.y > 100;
        if (c.busy) {
            // The guard lasts six frames and the gesture takes three, so both moves arrive while
            // the layer is busy.
            layer->setBusy(0.1f);
        }
        const hx::Vec2 end = dragOneFinger({600, c.y}, {{100, 0}, {-100, 0}});
        // Waiting until the guard has ended shows that the release is refused for its 200 points
        // of travel and not for being busy.
        runSeconds(0.2f);
        ASSERT_FALSE(layer->busy);
        up(1, end.x, end.y);
        EXPECT_TRUE(layer->taps.empty()) << c.name;
        EXPECT_EQ(layer->getPosition(), hx::Vec2(0, 0)) << c.name;
    }
}

TEST_F(PanZoomLayerTest, CancelledTouchIsNoTapAndStartsAfresh) {
    configureAsLocation();
    const hx::Vec2 end = dragOneFinger({640, 400}, {{100, 0}});
    cancel(1, end.x, end.y);
    EXPECT_TRUE(layer->taps.empty());
    EXPECT_TRUE(layer->gettouches().empty());
    EXPECT_FLOAT_EQ(layer->touchDistance, 0);
    // A new finger at the same place must be a tap, which fails if the cancelled touch's 100
    // points are still counted.
    down(2, 640, 400);
    up(2, 640, 400);
    EXPECT_EQ(layer->taps.size(), 1u);
}

// --- two fingers ---

TEST_F(PanZoomLayerTest, PinchZoomsAroundTheFingersAsTuned) {
    // No bounds: the zoom alone places the layer.
    down(1, 440, 400);
    down(2, 840, 400);
    // The first finger went down alone, which sets this flag and would make the layer skip the
    // next two-finger move. Clearing it lets that move zoom.
    PanZoomLayer::newZoom = false;
    // The spread grows from 400 to 500 points, so the scale becomes 500 / 400 = 1.25.
    move(2, 940, 400);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.25f);
    // The centre (690, 400) in node space at scale 1.25 is (680, 400): 40 right of the anchor.
    EXPECT_NEAR(layer->getPositionX(), -10, 1e-3);
    EXPECT_NEAR(layer->getPositionY(), 0, 1e-3);
}

TEST_F(PanZoomLayerTest, FingersMovingOneAtATimeZoomByTheirSpread) {
    configureAsLocation();
    down(1, 440, 400);
    down(2, 840, 400);
    PanZoomLayer::newZoom = false;
    move(2, 900, 400);  // spread 400 -> 460
    EXPECT_NEAR(layer->getScale(), 1.15f, 1e-5);
    move(1, 420, 400);  // spread 460 -> 480
    // Each move multiplies the scale by the change in spread: 460 / 400 gives 1.15, and 1.15 * 480
    // / 460 gives 1.2.
    EXPECT_NEAR(layer->getScale(), 1.2f, 1e-5);
    expectBoundsCovered("after the pinch");
}

TEST_F(PanZoomLayerTest, PinchIsIgnoredWhenItCannotZoom) {
    configureAsLocation();
    struct Case {
        const char* name;
        hx::Vec2 first, second, secondTo;
        bool firstAlone;  // the gesture starts with one finger
        bool busy;
    };
    // In the first case the spread grows from 50 to 90 and stays under 100. In the second, the
    // finger at y = 50 is within the band's 96 points.
    const Case cases[] = {
        {"fingers closer than 100", {600, 400}, {650, 400}, {690, 400}, false, false},
        {"a finger in the HUD band", {600, 400}, {800, 50}, {900, 50}, false, false},
        {"first two-finger move of a one-finger start", {440, 400}, {840, 400}, {940, 400}, true, false},
        {"busy", {440, 400}, {840, 400}, {940, 400}, false, true},
    };
    for (const Case& c : cases) {
        layer->taps.clear();
        if (c.busy) {
            layer->setBusy(1);
        }
        if (c.firstAlone) {
            down(1, c.first.x, c.first.y);
            down(2, c.second.x, c.second.y);
        } else {
            // Both fingers arrive in one event, so the gesture does not begin with a lone finger
            // and the skipped first move cannot explain an unchanged scale.
            hx::TouchDispatcher::shared().touchesBegan({{1, c.first}, {2, c.second}});
            runFrames(1);
        }
        move(2, c.secondTo.x, c.secondTo.y);
        EXPECT_FLOAT_EQ(layer->getScale(), 1) << c.name;
        up(1, c.first.x, c.first.y);
        up(2, c.secondTo.x, c.secondTo.y);
        EXPECT_TRUE(layer->taps.empty()) << c.name << ": the last finger's release is no tap";
        runSeconds(1);
    }
}

TEST_F(PanZoomLayerTest, PinchOnlyIgnoresTheFirstMoveOfAOneFingerStart) {
    configureAsLocation();
    down(1, 440, 400);
    EXPECT_TRUE(PanZoomLayer::newZoom);
    down(2, 840, 400);
    move(2, 900, 400);
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    EXPECT_FALSE(PanZoomLayer::newZoom);
    move(2, 960, 400);  // spread 460 -> 520
    // The ignored move still updated the fingers' positions, so the zoom is measured from 460 and
    // not from the original 400, which would give 1.3.
    EXPECT_NEAR(layer->getScale(), 520.0f / 460.0f, 1e-5);
}

TEST_F(PanZoomLayerTest, PinchScaleStaysWithinTheLocationLimits) {
    configureAsLocation();
    hx::TouchDispatcher::shared().touchesBegan({{1, {540, 400}}, {2, {740, 400}}});
    runFrames(1);
    // The spread goes from 200 to 700, which would ask for 3.5, so the maximum holds.
    move(2, 1240, 400);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f);
    move(2, 700, 400);  // 160 points apart: 107 in node space at scale 1.5
    // The ratio asks for 1.5 * 160 / 700, about 0.34, so the minimum holds. The 107 points in node
    // space are still above the 100 a pinch needs.
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    expectBoundsCovered("pinched in");
    up(2, 700, 400);
    up(1, 540, 400);
    EXPECT_TRUE(layer->taps.empty());
}

TEST_F(PanZoomLayerTest, DisabledPanAndZoomDoesNotZoom) {
    configureAsLocation();
    layer->panZoomEnabled = false;
    hx::TouchDispatcher::shared().touchesBegan({{1, {440, 400}}, {2, {840, 400}}});
    runFrames(1);
    // The spread grows from 400 to 600, which would zoom to 1.5 if the flag were ignored.
    move(2, 1040, 400);
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    EXPECT_EQ(layer->getPosition(), hx::Vec2(0, 0));
}

// Random drags and pinches never uncover the bounds nor leave the scale limits.
TEST_F(PanZoomLayerTest, GesturesNeverUncoverTheBounds) {
    configureAsLocation();
    // The fixed seed makes a run repeatable, so the gesture and move numbers in a failure message
    // lead back to the same movement.
    std::minstd_rand random(20261223);
    std::uniform_real_distribution<float> x(120, 1160);
    std::uniform_real_distribution<float> y(120, 780);
    std::uniform_real_distribution<float> step(-90, 90);
    for (int gesture = 0; gesture < 60; ++gesture) {
        // Every third gesture is a pinch, and the others are drags with one finger.
        const int fingers = gesture % 3 == 0 ? 2 : 1;
        std::vector<hx::Vec2> at;
        for (int id = 1; id <= fingers; ++id) {
            at.emplace_back(x(random), y(random));
            down(id, at.back().x, at.back().y);
        }
        for (int moves = 0; moves < 8; ++moves) {
            const int id = 1 + moves % fingers;
            hx::Vec2& p = at[id - 1];
            // The points are kept on the screen and at y = 100 or higher, above the HUD band, so
            // the moves are not ignored for lying in it.
            p = hx::Vec2(std::clamp(p.x + step(random), 0.0f, kWidth), std::clamp(p.y + step(random), 100.0f, kHeight));
            move(id, p.x, p.y);
            const std::string where = "gesture " + std::to_string(gesture) + " move " + std::to_string(moves);
            expectBoundsCovered(where);
            ASSERT_GE(layer->getScale(), 1) << where;
            ASSERT_LE(layer->getScale(), 1.5f) << where;
        }
        for (int id = 1; id <= fingers; ++id) {
            up(id, at[id - 1].x, at[id - 1].y);
        }
    }
}

// --- busy guard ---

TEST_F(PanZoomLayerTest, BusyGuardLastsUntilTheLatestPeriodEndsAndMarksTheHud) {
    struct Case {
        const char* name;
        float first, gap, second;
        float layerFreeAt, hudFreeAt;  // seconds after the first call
    };
    // The layer follows the latest call: in the second case it is freed at 0.1 + 1.0 = 1.1 s. The
    // HUD is freed by whichever period ends first, which there is the first call's at 0.2 s. In
    // the third case the second call ends both at 0.1 + 0.3 = 0.4 s.
    const Case cases[] = {
        {"shorter call replaces the longer", 1.0f, 0, 0.2f, 0.2f, 0.2f},
        {"longer call extends the guard", 0.2f, 0.1f, 1.0f, 1.1f, 0.2f},
        {"HUD: the earlier-ending clear wins", 1.0f, 0.1f, 0.3f, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        layer->setBusy(c.first);
        EXPECT_TRUE(layer->busy) << c.name;
        EXPECT_TRUE(hud->busy) << c.name;
        runSeconds(c.gap);
        layer->setBusy(c.second);
        float now = c.gap;
        // Looks at the flag two frames before and two frames after the expected time, which leaves
        // room for rounding. The flag is taken by reference so that each check reads its current
        // value, and now is moved on so that a second call starts from the right time.
        auto checkJustBeforeAndAfter = [&](float freeAt, const bool& flag, const char* who) {
            runSeconds(freeAt - now - 2 * kFrame);
            EXPECT_TRUE(flag) << c.name << ": " << who << " still busy";
            runSeconds(4 * kFrame);
            EXPECT_FALSE(flag) << c.name << ": " << who << " free";
            now = freeAt + 2 * kFrame;
        };
        // The HUD has to be checked first when it is freed earlier, because time in the test moves
        // forward alone.
        if (c.hudFreeAt < c.layerFreeAt) {
            checkJustBeforeAndAfter(c.hudFreeAt, hud->busy, "HUD");
            EXPECT_TRUE(layer->busy) << c.name;
        }
        checkJustBeforeAndAfter(c.layerFreeAt, layer->busy, "layer");
        EXPECT_FALSE(hud->busy) << c.name;
        // The longest period is one second, so timers left over from this case run out before the
        // next one starts.
        runSeconds(1.5f);
    }
}

TEST_F(PanZoomLayerTest, BusyGuardWorksWithoutAHud) {
    // The layer loses its link, but the scene still holds the HUD, so the test can read its flag
    // and see that it was left alone.
    layer->hud = nullptr;
    layer->setBusy(0.1f);
    EXPECT_TRUE(layer->busy);
    runSeconds(0.15f);
    EXPECT_FALSE(layer->busy);
    EXPECT_FALSE(hud->busy);
}

}  // namespace
