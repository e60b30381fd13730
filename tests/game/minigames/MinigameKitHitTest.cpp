/*
 * Checks hit tests over a list of piece names and the immediate hiding of a piece. The fixture
 * builds overlapping sprites, and onWide gives points relative to the live box of "wide", so the
 * expected indices do not depend on where the scene places its pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/MinigameKit.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

// Three overlapping pieces: "wide" and "narrow" share their left part, "far" lies apart.
class MinigameKitHitTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        addAtlas("board", {{"wide", 200, 100}, {"narrow", 60, 100}, {"far", 50, 50}});
        // A sprite without a name goes by its frame, so the second "narrow" needs a name of its
        // own to be found.
        layer_ = buildScene(R"(<batch file="board">
            <sprite frame="wide" x="100" y="100"/>
            <sprite frame="narrow" x="100" y="100"/>
            <sprite frame="narrow" name="twin" x="100" y="100"/>
            <sprite frame="far" x="700" y="500"/>
        </batch>)");
    }

    // The point in the pieces' space, `dx` right of the left edge and `dy` up from the lower edge of "wide".
    [[nodiscard]] hx::Vec2 onWide(float dx, float dy) const {
        const hx::Rect box = node(*layer_, "wide").getBoundingBox();
        return {box.origin.x + dx, box.origin.y + dy};
    }

    HXLayer* layer_ = nullptr;
};

TEST_F(MinigameKitHitTest, NearestOfTakesTheNearestPositionAmongTheBoxesThatHoldThePoint) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        hx::Vec2 point;
        float bound;
        int expected;
    };
    // The narrow frame is 60 wide and the wide one 200, so dx 30 lies in both and dx 150 in the
    // wide one alone. Results are indices into the names: a missing name keeps its place, which
    // makes "narrow" 1 in the last case, and -1 stands for no hit.
    const Case cases[] = {
        {"inside both, nearer the narrow one", {"wide", "narrow"}, onWide(30, 50), 1000, 1},
        {"only the wide box holds it", {"narrow", "wide"}, onWide(150, 50), 1000, 1},
        {"equally near: the earlier one", {"twin", "narrow"}, onWide(30, 50), 1000, 0},
        {"nearer than the bound only", {"wide", "narrow"}, onWide(30, 50), 1, -1},
        {"no box holds it", {"wide", "narrow", "far"}, onWide(-10, 50), 1000, -1},
        {"a name the location lacks is passed over", {"missing", "narrow"}, onWide(30, 50), 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MinigameKit::nearestHit(*layer_, c.names, c.point, c.bound), c.expected);
    }
    EXPECT_TRUE(MinigameKit::holds(*layer_, "narrow", onWide(30, 50)));
    EXPECT_FALSE(MinigameKit::holds(*layer_, "missing", onWide(30, 50)));
}

TEST_F(MinigameKitHitTest, HidePieceTakesThePieceOffAtOnce) {
    MinigameKit::hidePiece(*layer_, "far");
    MinigameKit::hidePiece(*layer_, "missing");
    // No time has passed since the call, so nothing may be left to a fade.
    EXPECT_EQ(node(*layer_, "far").getOpacity(), 0);
    EXPECT_FALSE(object(*layer_, "far").shown);
    EXPECT_TRUE(object(*layer_, "wide").shown);
}

}  // namespace
