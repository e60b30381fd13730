/*
 * Exercises the helpers that minigames share, on a small board with overlapping pieces, and then
 * the way a minigame is built into a scene and reported by the registry. The fixture enters the
 * board anew for each test; taps are given in design coordinates and turned into board space by
 * onBoard. Effects over time are checked by advancing the clock to just before and just after the
 * moment they are due. The tests from HudWatchingMinigame on build scenes of their own and look at
 * the layer inside them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "game/flow/HXMinigameRegistry.h"
#include "game/minigames/HXMinigameLians.h"
#include "game/minigames/HXMinigamePicture.h"
#include "game/minigames/HXMinigameRock.h"
#include "game/minigames/MinigameKit.h"
#include "tests/game/minigames/MinigameTestFixture.h"

namespace {

// Three overlapping pieces: 1 and 2 share the tap point at (200, 200) of the design space, 2's
// position is nearer to it; 3 lies apart. The board is nested in a moved parent.
constexpr const char* kPieces = R"(<scene type="minigame"/>
    <batch file="kit">
        <sprite frame="board" name="board" x="100" y="100"/>
        <sprite frame="piece" name="p_1" x="150" y="150"/>
        <sprite frame="piece" name="p_2" x="170" y="170"/>
        <sprite frame="piece" name="p_3" x="600" y="400"/>
        <sprite frame="piece" name="twin_a" x="300" y="300"/>
        <sprite frame="piece" name="twin_b" x="300" y="300"/>
    </batch>
    <script name="won">increase_variable(wins);</script>)";

class MinigameKitTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("kit", {{"board", 400, 400}, {"piece", 80, 80}});
        enter(kPieces, "kit");
    }

    // A point of the design space (y down) in the board's space.
    [[nodiscard]] hx::Vec2 onBoard(float x, float y) const {
        // Centres the 1280 x 800 design space on the layer and turns y round: design point 640,
        // 400 lands in the middle of the layer, and y 0 lies 400 scaled units above it.
        const hx::Vec2 screen =
            layer_->convertToWorldSpace({x * scaleFactor + layer_->getContentSize().width / 2 - 640 * scaleFactor,
                                         layer_->getContentSize().height / 2 + (400 - y) * scaleFactor});
        return MinigameKit::toBoardSpace(*layer_, "board", screen);
    }
};

TEST_F(MinigameKitTest, NamesAreStemsAndDecimalNumbers) {
    EXPECT_EQ(MinigameKit::pieceName("cvet_", 1), "cvet_1");
    // The optional third argument adds a second number after an underscore.
    EXPECT_EQ(MinigameKit::pieceName("buk_", 40, 1), "buk_40_1");
    EXPECT_EQ(MinigameKit::pieceName("tube_", 0), "tube_0");
}

TEST_F(MinigameKitTest, FirstHitTakesTheLowestNumberNearestHitTheNearestPosition) {
    // Piece 1 spans 150 to 230 and piece 2 spans 170 to 250 in both directions, so 225, 225 lies
    // in both and the two searches can disagree.
    const hx::Vec2 shared = onBoard(225, 225);
    EXPECT_EQ(MinigameKit::firstHit(*layer_, "p_", 1, 3, shared), 1);
    EXPECT_EQ(MinigameKit::nearestHit(*layer_, "p_", 1, 3, shared, screenSize.width), 2);
    EXPECT_EQ(MinigameKit::firstHit(*layer_, "p_", 1, 3, onBoard(640, 440)), 3);
    // A miss, a range without the piece, and a bound smaller than every distance.
    EXPECT_EQ(MinigameKit::firstHit(*layer_, "p_", 1, 3, onBoard(1000, 100)), 0);
    // The point 155, 155 lies in piece 1 only, and the range starts at 2. With a stem and a range
    // the result is the piece's number, and 0 means no hit, so numbers have to start at 1.
    EXPECT_EQ(MinigameKit::firstHit(*layer_, "p_", 2, 3, onBoard(155, 155)), 0);
    EXPECT_EQ(MinigameKit::nearestHit(*layer_, "p_", 1, 3, shared, 0.5f), 0);
}

TEST_F(MinigameKitTest, NearestHitKeepsTheLowerNumberOnATie) {
    enter(R"(<batch file="kit">
        <sprite frame="board" name="board" x="100" y="100"/>
        <sprite frame="piece" name="q_1" x="300" y="300"/>
        <sprite frame="piece" name="q_2" x="300" y="300"/>
    </batch>)",
          "tie");
    // Both pieces have the same position, so a later one must be strictly nearer to replace an
    // earlier one.
    EXPECT_EQ(MinigameKit::nearestHit(*layer_, "q_", 1, 2, onBoard(340, 340), screenSize.width), 1);
}

TEST_F(MinigameKitTest, RemovingAPieceFadesItAndClearsItsShownFlag) {
    MinigameKit::removePiece(*layer_, "p_1");
    // The flag drops at once, before the fade has had time to run.
    EXPECT_FALSE(object(*layer_, "p_1").shown);
    advance(0.35f);
    EXPECT_EQ(node(*layer_, "p_1").getOpacity(), 0);
    EXPECT_FALSE(MinigameKit::isPresent(*layer_, "p_1"));
    EXPECT_TRUE(MinigameKit::isPresent(*layer_, "p_2"));
    // A name the location lacks changes nothing.
    MinigameKit::removePiece(*layer_, "p_9");
}

TEST_F(MinigameKitTest, BlinkRunsUntilStoppedThenFadesBack) {
    hx::Node& piece = node(*layer_, "p_3");
    MinigameKit::startBlink(&piece);
    advance(0.5f);
    // The blink swings between about 50 and 200, half a second each way: it is low at 0.5 s and
    // high again at 1 s.
    EXPECT_NEAR(piece.getOpacity(), 50, 3);
    advance(0.5f);
    EXPECT_NEAR(piece.getOpacity(), 200, 3);
    MinigameKit::stopBlink(&piece);
    advance(0.35f);
    // Stopping leads back to full opacity, not to the blink's upper value of 200, and leaves no
    // action behind.
    EXPECT_EQ(piece.getOpacity(), 255);
    EXPECT_EQ(piece.getNumberOfRunningActions(), 0u);
}

TEST_F(MinigameKitTest, FinishRecordsOnlyWhereThePuzzleDoes) {
    // Runs the script without marking the layer complete, which brings "wins" to 1; the recorded
    // call below makes it 2.
    MinigameKit::finish(*layer_, "won", MinigameKit::Completion::NotRecorded);
    EXPECT_FALSE(layer_->minigameComplete);
    MinigameKit::finish(*layer_, "won", MinigameKit::Completion::Recorded);
    EXPECT_TRUE(layer_->minigameComplete);
    EXPECT_EQ(variable("wins"), 2);
    // A script the scene lacks runs as an empty one.
    MinigameKit::finish(*layer_, "no_such_script", MinigameKit::Completion::Recorded);
    EXPECT_EQ(variable("wins"), 2);
}

TEST_F(MinigameKitTest, TheWinTestWaitsForTheMove) {
    int tests = 0;
    MinigameKit::scheduleWinTest(*layer_, 0.5f, [&tests] { ++tests; });
    // Stops 0.05 s short of the delay; the next step reaches 0.55 s, when the test must have run
    // exactly once.
    advance(0.45f);
    EXPECT_EQ(tests, 0);
    advance(0.1f);
    EXPECT_EQ(tests, 1);
}

TEST_F(MinigameKitTest, HitsOverANameListSkipMissingNamesAndSayWhenNoneIsHit) {
    const hx::Vec2 shared = onBoard(225, 225);
    const std::vector<std::string> names = {"p_9", "p_1", "p_2"};
    // For a list of names the result is an index from 0, and a missing name still takes its place:
    // "p_9" is 0, so "p_1" is 1. A miss therefore has to be -1, not 0 as with numbered pieces.
    EXPECT_EQ(MinigameKit::firstHit(*layer_, names, shared), 1);
    EXPECT_EQ(MinigameKit::nearestHit(*layer_, names, shared, screenSize.width), 2);
    // The order of the list decides, not the number in the name: "p_2" comes first here and wins.
    EXPECT_EQ(MinigameKit::firstHit(*layer_, {"p_2", "p_1"}, shared), 0);
    EXPECT_EQ(MinigameKit::nearestHit(*layer_, {"twin_a", "twin_b"}, onBoard(340, 340), screenSize.width), 0);
    // Covers a list whose piece lies elsewhere and a list with nothing in it.
    for (const std::vector<std::string>& missed : {std::vector<std::string>{"p_3"}, std::vector<std::string>{}}) {
        EXPECT_EQ(MinigameKit::firstHit(*layer_, missed, shared), -1);
        EXPECT_EQ(MinigameKit::nearestHit(*layer_, missed, shared, screenSize.width), -1);
    }
}

TEST_F(MinigameKitTest, ShowingAPieceFadesItInAndSetsItsShownFlag) {
    // Flag and opacity are separate, so both are cleared to start from a piece that is really
    // hidden.
    object(*layer_, "p_1").shown = false;
    node(*layer_, "p_1").setOpacity(0);
    EXPECT_FALSE(MinigameKit::isShown(*layer_, "p_1"));
    MinigameKit::showPiece(*layer_, "p_1");
    // The flag is set by the call itself, so game logic can count on the piece before the fade is
    // over.
    EXPECT_TRUE(MinigameKit::isShown(*layer_, "p_1"));
    advance(0.35f);
    EXPECT_EQ(node(*layer_, "p_1").getOpacity(), 255);
    // A name the location lacks is never shown and changes nothing.
    MinigameKit::showPiece(*layer_, "p_9");
    EXPECT_FALSE(MinigameKit::isShown(*layer_, "p_9"));
}

TEST_F(MinigameKitTest, FadingAPieceStopsItsBlinkAndKeepsItsFlags) {
    hx::Node& piece = node(*layer_, "p_3");
    MinigameKit::startBlink(&piece);
    advance(0.3f);
    MinigameKit::fadePiece(*layer_, "p_3", 0);
    // Longer than a whole blink of 1 s, so a blink that went on would show in the opacity.
    advance(1.2f);
    EXPECT_EQ(piece.getOpacity(), 0);
    EXPECT_EQ(piece.getNumberOfRunningActions(), 0u);
    // This sets fading apart from removing a piece: it is invisible now but still counts as shown.
    EXPECT_TRUE(MinigameKit::isShown(*layer_, "p_3"));
    MinigameKit::fadePiece(*layer_, "p_9", 0);
}

TEST_F(MinigameKitTest, AReappearingPieceJumpsWhileItIsOutOfSight) {
    hx::Node& piece = node(*layer_, "p_3");
    const hx::Vec2 target = node(*layer_, "p_1").getPosition();
    // The time is that of each half: 0.25 s to fade out, the jump, then 0.25 s to fade in to the
    // given opacity.
    MinigameKit::reappearAt(&piece, 0.25f, target, 100);
    advance(0.2f);
    // At 0.2 s the piece is still fading out and must not have moved.
    EXPECT_NE(piece.getPosition().x, target.x);
    advance(0.1f);
    EXPECT_FLOAT_EQ(piece.getPosition().x, target.x);
    // At 0.3 s it is in its new place but only 0.05 s into the fade back.
    EXPECT_LT(piece.getOpacity(), 100);
    advance(0.25f);
    EXPECT_EQ(piece.getOpacity(), 100);
    // At once: the place and the look, with nothing left running.
    MinigameKit::reappearAt(&piece, 0, node(*layer_, "p_2").getPosition(), 255);
    EXPECT_FLOAT_EQ(piece.getPosition().y, node(*layer_, "p_2").getPosition().y);
    EXPECT_EQ(piece.getOpacity(), 255);
    EXPECT_EQ(piece.getNumberOfRunningActions(), 0u);
    // A null piece is accepted and ignored.
    MinigameKit::reappearAt(nullptr, 0.25f, target, 255);
}

// --- the registry and the scene a minigame lives in ---

// A puzzle that notes whether the HUD was there while it built its board.
class HudWatchingMinigame : public HXLayer {
public:
    bool initMinigame() {
        initWithName("kit");
        hudWhileBuilding = hud != nullptr;
        return true;
    }
    // Starts as true, so the test would also fail if initMinigame never ran.
    bool hudWhileBuilding = true;
};

TEST_F(MinigameKitTest, TheSceneHandsTheHudOverOnlyOnceTheBoardIsBuilt) {
    HudWatchingMinigame* built = nullptr;
    // The RefPtr keeps the scene, and with it the layer, alive while the raw pointer `built` is
    // used.
    hx::RefPtr<hx::Scene> scene(HXLayer::sceneWith([&built] {
        built = MinigameKit::create<HudWatchingMinigame>();
        return built;
    }));
    ASSERT_NE(built, nullptr);
    // The layer is made inside the callback, before the scene gives it a HUD, so a puzzle cannot
    // use `hud` in initMinigame.
    EXPECT_FALSE(built->hudWhileBuilding);
    EXPECT_NE(built->hud, nullptr);
    EXPECT_EQ(scene->getChildByTag(HXLayer::kTag), built);
    built->hud = nullptr;
}

TEST_F(MinigameKitTest, TheRegistryReportsTheBoardOfItsOwnClassOnly) {
    HXMinigameRegistry::resetShared();
    // A plain location and a location of a minigame name built by another class have no board.
    EXPECT_TRUE(HXMinigameRegistry::shared().boardOf(*layer_).is_null());
    writeScene("rock", "<scene type=\"minigame\"/>");
    // Has the name of a minigame's location but is a plain HXLayer, so the name alone must not be
    // enough to get a board.
    HXLayer* plainRock = build("rock");
    EXPECT_TRUE(HXMinigameRegistry::shared().boardOf(*plainRock).is_null());

    hx::RefPtr<hx::Scene> scene(HXMinigameRegistry::shared().createScene("rock"));
    ASSERT_NE(scene, nullptr);
    // The cast proves that the registry chose the class by the location's name; a plain layer
    // would give null and stop the test here.
    auto* rock = dynamic_cast<HXMinigameRock*>(scene->getChildByTag(HXLayer::kTag));
    ASSERT_NE(rock, nullptr);
    const nlohmann::json board = HXMinigameRegistry::shared().boardOf(*rock);
    EXPECT_EQ(board["placeOfFlower"].size(), 13u);
    EXPECT_EQ(board["freePlace"], 0);
    rock->hud = nullptr;
}

TEST_F(MinigameKitTest, TheClassesMadeByNameAreBuiltWithTheirLocationsName) {
    struct Case {
        const char* location;
        std::function<bool(const HXLayer*)> isItsClass;
    };
    // Each check is a dynamic_cast, which holds for the named class and for classes derived from
    // it.
    const Case cases[] = {
        {"den", [](const HXLayer* layer) { return dynamic_cast<const HXMinigameLians*>(layer) != nullptr; }},
        {"house", [](const HXLayer* layer) { return dynamic_cast<const HXMinigamePicture*>(layer) != nullptr; }},
    };
    HXMinigameRegistry::resetShared();
    for (const Case& c : cases) {
        writeScene(c.location, "<scene type=\"minigame\"/>");
        // As the loader does: the name it passes is the next scene's.
        nextScene = c.location;
        hx::RefPtr<hx::Scene> scene(HXMinigameRegistry::shared().createScene(c.location));
        ASSERT_NE(scene, nullptr) << c.location;
        auto* built = dynamic_cast<HXLayer*>(scene->getChildByTag(HXLayer::kTag));
        ASSERT_NE(built, nullptr) << c.location;
        EXPECT_TRUE(c.isItsClass(built)) << c.location;
        // The class alone is not enough: the layer also has to carry the name of the location it
        // was made for.
        EXPECT_EQ(built->locationName, c.location);
        EXPECT_FALSE(HXMinigameRegistry::shared().boardOf(*built).is_null()) << c.location;
        built->hud = nullptr;
    }
}

TEST_F(MinigameKitTest, SwappedPiecesTradePlacesAtOnceOrWhenTheMoveIsOver) {
    hx::Node& first = node(*layer_, "p_1");
    hx::Node& second = node(*layer_, "p_3");
    const hx::Vec2 firstWas = first.getPosition();
    const hx::Vec2 secondWas = second.getPosition();
    MinigameKit::swapPositions(&first, &second, 0.5f);
    advance(0.25f);
    // Half way through, the first piece lies between the two starting points, at x 150 and 600 of
    // the scene.
    EXPECT_GT(first.getPositionX(), firstWas.x);
    EXPECT_LT(first.getPositionX(), secondWas.x);
    advance(0.3f);
    EXPECT_FLOAT_EQ(first.getPositionX(), secondWas.x);
    EXPECT_FLOAT_EQ(second.getPositionY(), firstWas.y);
    // At once, twice in one frame: back where they started.
    MinigameKit::swapPositions(&first, &second, 0);
    EXPECT_FLOAT_EQ(first.getPositionX(), firstWas.x);
    // The second of these two calls must already see the places set by the first. Were the
    // positions set a frame later, both would read the same places and the pair would not cancel
    // out.
    MinigameKit::swapPositions(&first, &second, 0);
    MinigameKit::swapPositions(&first, &second, 0);
    EXPECT_FLOAT_EQ(second.getPositionY(), secondWas.y);
    // A missing piece moves nothing.
    MinigameKit::swapPositions(&first, nullptr, 0);
    EXPECT_FLOAT_EQ(first.getPositionX(), firstWas.x);
}

}  // namespace
