/*
 * Runs two versions of a balance puzzle through largely the same tests: a tube goes on one pan,
 * weights on the other, and equal loads weigh the tube. A Version supplies the tables,
 * balanceScene() turns it into a scene, and the fixture enters, starts and leaves the balance
 * while time moves in fixed steps. Moves are mostly made by piece name through processMinigame(),
 * and results are read from the loads, the sprites' flags and opacities, the beam's angle, the
 * sounds and the variable "solved". The profile outlives a visit, which some tests rely on and
 * others undo by clearing it between rounds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "game/flow/HXMinigameRegistry.h"
#include "game/minigames/HXMinigameWeights.h"
#include "game/minigames/HXMinigameWeightsNew.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

// What a test needs to know of each balance: its location, its tables and how the loader builds it.
struct Version {
    const char* location;
    int tubes;
    // Index 0 belongs to "gir1", so lookups by piece number subtract one.
    std::array<int, 5> weights;
    // Sized for the version with four tubes. The other one fills its last place with 0, which is
    // not read because the loops stop at the tube count.
    std::array<int, 4> tubeWeights;
    // A plain function pointer, which the captureless lambdas below convert to. It hides that one
    // class is created with a name and the other without.
    HXWeightsBalance* (*create)();
};

// Weights 4 and 5 both weigh 1, so tube 3, at 10, balances against 4 + 5 + 1 with either of them.
const Version kFirst{"lab2", 3, {4, 5, 2, 1, 1}, {11, 9, 10, 0}, [] {
                         return static_cast<HXWeightsBalance*>(HXMinigameWeights::createWithName("lab2"));
                     }};
// Tube 3 weighs 11 here, which is 5 + 6 or 2 + 3 + 6. Weight 5, at 15, outweighs tubes 1 to 3 on
// its own.
const Version kSecond{"lab2_new", 4, {2, 3, 5, 6, 15}, {13, 7, 11, 16}, [] {
                          return static_cast<HXWeightsBalance*>(HXMinigameWeightsNew::create());
                      }};

// GoogleTest finds this by argument-dependent lookup and prints the location in its messages
// instead of the struct's raw bytes.
void PrintTo(const Version& version, std::ostream* out) {
    *out << version.location;
}

std::string tube(int number) {
    return "prob" + std::to_string(number);
}
std::string label(int number) {
    return "tag" + std::to_string(number);
}
std::string tableWeight(int number) {
    return "gir" + std::to_string(number);
}
// Each weight has two sprites, one on the table and one on the pan. A move hides one and shows the
// other, so the pair tells where the weight is.
std::string panWeight(int number) {
    return tableWeight(number) + "_chasha";
}

// The balance laid out flat in the location's main view: every piece a 40 x 60 sprite of its own,
// all saved, and a "minigame" script that counts how often it ran.
std::string balanceScene(const Version& version) {
    // Filled by the same lambda that writes the sprites, so a piece added to the scene cannot be
    // forgotten in the save list.
    std::vector<std::string> names;
    std::string sprites;
    auto add = [&](const std::string& name, int x, int y, bool shown) {
        sprites += "<sprite frame=\"piece\" name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(y) + "\"" + (shown ? "" : " shown=\"false\"") + "/>\n";
        names.push_back(name);
    };
    add("weigher", 600, 100, true);
    add("chasha1", 300, 200, true);
    // Only the first balance has a broken pan, and it starts hidden because a shown one holds the
    // beam.
    if (version.tubes == kFirst.tubes) {
        add("chasha1_broken", 300, 200, false);
    }
    add("chasha2", 900, 200, true);
    add("probirka2", 900, 620, true);
    add("prob_place", 900, 280, false);
    for (int weight = 1; weight <= 5; ++weight) {
        // The pieces are 40 wide and stand 80 apart on the table and 50 apart on the pan, so no
        // two weights overlap until a test moves one on purpose.
        add(tableWeight(weight), 20 + 80 * weight, 560, true);
        add(panWeight(weight), 180 + 50 * weight, 280, false);
    }
    for (int number = 1; number <= version.tubes; ++number) {
        add(tube(number), 760 + 80 * number, 500, true);
        add(label(number), 760 + 80 * number, 700, false);
    }
    std::string save;
    for (const std::string& name : names) {
        save += name + " ";
    }
    return "<scene type=\"minigame\"/>\n<batch file=\"balance\">\n" + sprites + "</batch>\n<save>" + save +
           "</save>\n<script name=\"minigame\">increase_variable(solved);</script>\n";
}

// The flags and the opacity are kept apart because they change at different times: a tube's label
// is flagged as shown when the loads match, yet its opacity is still 0 until the follow-up a
// second later.
struct PieceState {
    bool active;
    bool shown;
    uint8_t opacity;
    bool operator==(const PieceState&) const = default;
};

class WeightsTest : public SceneTest {
protected:
    // The balance goes first, since its destructor still writes to the profile; the registry and
    // the base fixture are torn down after that.
    void TearDown() override {
        leave();
        HXMinigameRegistry::resetShared();
        SceneTest::TearDown();
    }

    // Builds the location as the loader does; its scene description is written on first use.
    HXWeightsBalance& enter(const Version& version) {
        // insert() reports true only for a location not seen before in this test, so later visits
        // reuse the files already written.
        if (written_.insert(version.location).second) {
            addAtlas("balance", {{"piece", 40, 60}});
            writeScene(version.location, balanceScene(version));
        }
        // Must be set before create(), because the second balance's factory takes no name that
        // could tell it the location.
        nextScene = version.location;
        balance_ = version.create();
        // On stage, so that its actions (fades, turns, busy windows) run.
        balance_->onEnter();
        return *balance_;
    }

    // Enters, lets the story open the balance ("gir_added" for the second one) and starts it.
    HXWeightsBalance& play(const Version& version) {
        // Set before the balance is built and started, because the second one refuses taps without
        // it.
        HXGameManager::sharedGameManager()->setVariable("gir_added", "true");
        HXWeightsBalance& balance = enter(version);
        balance.startMinigame();
        // Lets the fades and any busy window of the start run out, so that a test's first tap is
        // not dropped.
        wait(1);
        return balance;
    }

    // Leaving the location: its destructor saves the sprites' flags into the profile.
    void leave() {
        if (balance_ != nullptr) {
            balance_->onExit();
            balance_->cleanup();
            balance_ = nullptr;
            // Draining the pool releases what it still holds of the layer, so that the destructor
            // has saved the flags before the next enter() reads them. Without it, a second visit
            // in the same test could start from old data.
            hx::AutoreleasePool::shared().drain();
        }
    }

    static void wait(float seconds) {
        constexpr float kFrame = 0.05f;
        // Rounded, not cut off: a float quotient can fall just below a whole number, and losing
        // that frame would matter to tests that stop close to the end of a window. A wait of 0.6 s
        // gives 12 frames.
        const long frames = std::lround(seconds / kFrame);
        for (long frame = 0; frame < frames; ++frame) {
            step(kFrame);
        }
    }

    [[nodiscard]] PieceState state(const std::string& name) const {
        const HXObject& record = object(*balance_, name);
        return {record.active, record.shown, node(*balance_, name).getOpacity()};
    }

    // Covers the weights, tubes, labels and tube pan, so that two snapshots can be compared whole.
    // The beam and the loads are not in it and need checks of their own.
    [[nodiscard]] std::map<std::string, PieceState> everyPiece(const Version& version) const {
        std::map<std::string, PieceState> pieces;
        for (int weight = 1; weight <= 5; ++weight) {
            pieces[tableWeight(weight)] = state(tableWeight(weight));
            pieces[panWeight(weight)] = state(panWeight(weight));
        }
        for (int number = 1; number <= version.tubes; ++number) {
            pieces[tube(number)] = state(tube(number));
            pieces[label(number)] = state(label(number));
        }
        pieces["prob_place"] = state("prob_place");
        return pieces;
    }

    [[nodiscard]] float beamAngle() const { return node(*balance_, "weigher").getRotation(); }

    // Both balances play sounds with this name. The count is a running total, so most tests
    // compare it before and after a tap.
    static int movesHeard() {
        int heard = 0;
        for (const std::string& file : hx::AudioEngine::shared().snapshot().played) {
            heard += file.find("lab2_weights") != std::string::npos ? 1 : 0;
        }
        return heard;
    }

    static int timesSolved() { return HXGameManager::sharedGameManager()->getVariable("solved"); }

    // Taps the pieces in turn, each once the previous move is over.
    void tapInTurn(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // Goes in by name, without a touch position, so overlapping sprites play no part. The
            // 0.6 s outlasts a move's half-second window but not the second that a weighing takes.
            balance_->processMinigame(name);
            wait(0.6f);
        }
    }

    // Holds the balance between enter() and leave(). Call leave() before entering again, or the
    // old layer is replaced without its exit and cleanup.
    hx::RefPtr<HXWeightsBalance> balance_;

private:
    std::set<std::string> written_;
};

class BothBalances : public WeightsTest, public ::testing::WithParamInterface<Version> {};

INSTANTIATE_TEST_SUITE_P(Versions, BothBalances, ::testing::Values(kFirst, kSecond),
                         [](const ::testing::TestParamInfo<Version>& tested) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, which both location names satisfy.
                             return std::string(tested.param.location);
                         });

TEST_P(BothBalances, StartsLevelWithEmptyPansAndEveryPieceWeighed) {
    const Version& version = GetParam();
    // Uses enter() and not play(), so the empty pans and the weight table are seen as set-up left
    // them, before any start.
    HXWeightsBalance& balance = enter(version);
    EXPECT_EQ(balance.tubeLoad, 0);
    EXPECT_EQ(balance.weightLoad, 0);
    EXPECT_EQ(balance.tubeOnPan, 0);
    std::map<std::string, int32_t> expected;
    for (int weight = 1; weight <= 5; ++weight) {
        expected[tableWeight(weight)] = version.weights.at(weight - 1);
        // A pan sprite carries its weight with a minus sign, so one table gives the change in load
        // for both directions: on the first balance "gir1" adds 4 and "gir1_chasha" takes 4 away.
        expected[panWeight(weight)] = -version.weights.at(weight - 1);
    }
    for (int number = 1; number <= version.tubes; ++number) {
        expected[tube(number)] = version.tubeWeights.at(number - 1);
    }
    EXPECT_EQ(balance.pieceWeights, expected);
    // Tube 3 sits at index 2: 10 on the first balance, 11 on the second.
    EXPECT_EQ(balance.boardState()["pieceWeights"]["prob3"], version.tubeWeights.at(2));
    wait(1);
    EXPECT_FLOAT_EQ(beamAngle(), 0);
}

// Each tube with a set of weights that balances it: the label's flag at once, the puzzle solved at
// once by tube 3 only, and a second later the label shows and the tube is back on the table for good.
struct Weighing {
    // Points at one of the constants above, which live as long as the program, so nothing here
    // owns it.
    const Version* version;
    int tube;
    std::vector<int> weights;
};

void PrintTo(const Weighing& weighing, std::ostream* out) {
    *out << weighing.version->location << " tube " << weighing.tube;
}

class WeighingTest : public WeightsTest, public ::testing::WithParamInterface<Weighing> {};

// The sets add up to the tube's weight, and several tubes appear with two different sets, since
// the sum decides and not the choice of weights. Tube 2 of the first balance weighs 9, which is 4
// + 5 or 5 + 2 + 1 + 1. Tube 4 of the second weighs 16, which is 2 + 3 + 5 + 6.
INSTANTIATE_TEST_SUITE_P(EdgeCases, WeighingTest,
                         ::testing::Values(Weighing{&kFirst, 3, {1, 2, 4}}, Weighing{&kFirst, 3, {1, 2, 5}},
                                           Weighing{&kFirst, 1, {1, 2, 3}}, Weighing{&kFirst, 2, {1, 2}},
                                           Weighing{&kFirst, 2, {2, 3, 4, 5}}, Weighing{&kSecond, 3, {3, 4}},
                                           Weighing{&kSecond, 3, {1, 2, 4}}, Weighing{&kSecond, 4, {1, 2, 3, 4}},
                                           Weighing{&kSecond, 1, {1, 3, 4}}, Weighing{&kSecond, 2, {1, 3}}));

TEST_P(WeighingTest, BalancingATubeWeighsIt) {
    const Weighing& weighing = GetParam();
    HXWeightsBalance& balance = play(*weighing.version);
    balance.processMinigame(tube(weighing.tube));
    wait(0.6f);
    EXPECT_EQ(balance.tubeOnPan, weighing.tube);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(state("prob_place"), (PieceState{true, true, 255}));
    EXPECT_EQ(state(tube(weighing.tube)), (PieceState{false, false, 0}));
    // A positive angle means that the tube pan is the heavier one.
    EXPECT_FLOAT_EQ(beamAngle(), HXWeightsBalance::kTiltDegrees);

    // Places the weights up to the last one, which is tapped separately so that the moment of
    // balance can be checked. Tube 3 of the first balance sees 4, then 9, and only the final 1
    // makes 10.
    for (std::size_t i = 0; i + 1 < weighing.weights.size(); ++i) {
        balance.processMinigame(tableWeight(weighing.weights[i]));
        wait(0.6f);
        EXPECT_FALSE(object(balance, label(weighing.tube)).shown) << "weighed too early";
    }
    balance.processMinigame(tableWeight(weighing.weights.back()));
    const bool completing = weighing.tube == 3;
    EXPECT_EQ(balance.weightLoad, balance.tubeLoad);
    // No time has passed since the tap, so the label's flag, the equal loads and the completion
    // are set within the call. Only the animations come later.
    EXPECT_TRUE(object(balance, label(weighing.tube)).shown);
    EXPECT_EQ(balance.minigameComplete, completing);
    EXPECT_EQ(timesSolved(), completing ? 1 : 0);
    wait(0.6f);
    // The beam levels during the first half second, while the tube still stands on its pan.
    EXPECT_FLOAT_EQ(beamAngle(), 0);
    EXPECT_FLOAT_EQ(node(balance, "chasha1").getRotation(), 0);
    EXPECT_EQ(node(balance, label(weighing.tube)).getOpacity(), 0) << "the label waits a second";

    // Makes 1.6 s since the balancing tap: the follow-up after one second has run, and its fades
    // have ended.
    wait(1);
    EXPECT_EQ(node(balance, label(weighing.tube)).getOpacity(), 255);
    // The tube is visible again but inactive, which is what keeps it from being weighed a second
    // time.
    EXPECT_EQ(state(tube(weighing.tube)), (PieceState{false, true, 255}));
    EXPECT_EQ(state("prob_place"), (PieceState{false, false, 0}));
    EXPECT_EQ(balance.tubeOnPan, 0);
    EXPECT_EQ(balance.tubeLoad, 0);
    // With the tube gone, the weights pull their pan down.
    EXPECT_FLOAT_EQ(beamAngle(), -HXWeightsBalance::kTiltDegrees);
    EXPECT_EQ(timesSolved(), completing ? 1 : 0);

    // A weighed tube is out of play.
    const int heard = movesHeard();
    balance.processMinigame(tube(weighing.tube));
    EXPECT_EQ(balance.tubeOnPan, 0);
    EXPECT_EQ(movesHeard(), heard);
}

TEST_P(BothBalances, TheBeamLeansToTheHeavierPanAndThePansHangLevel) {
    HXWeightsBalance& balance = play(GetParam());
    tapInTurn({"prob1"});
    EXPECT_FLOAT_EQ(beamAngle(), 10);
    // The pans turn against the beam by the same angle, which cancels its tilt and keeps them
    // level on screen.
    EXPECT_FLOAT_EQ(node(balance, "chasha1").getRotation(), -10);
    EXPECT_FLOAT_EQ(node(balance, "chasha2").getRotation(), -10);
    // On the first balance the weights add up to 1, 5, 10 and 12 against a tube of 11, on the
    // second to 15, 17, 20 and 25 against 13. No step equals the tube's weight, which would weigh
    // it and take it off the pan.
    tapInTurn({"gir5", "gir1", "gir2", "gir3"});
    ASSERT_GT(balance.weightLoad, balance.tubeLoad);
    EXPECT_FLOAT_EQ(beamAngle(), -10);
    EXPECT_FLOAT_EQ(node(balance, "chasha2").getRotation(), 10);
    // Emptying both pans levels the beam and weighs nothing.
    // Taken off in an order that never balances tube 1.
    tapInTurn({"gir1_chasha", "gir2_chasha", "gir3_chasha", "gir5_chasha", "prob_place"});
    // On the way down the first balance passed 8, 3, 1 and 0, and the second 23, 20, 15 and 0,
    // again without meeting 11 or 13.
    EXPECT_EQ(balance.weightLoad, 0);
    EXPECT_EQ(balance.tubeLoad, 0);
    EXPECT_FLOAT_EQ(beamAngle(), 0);
    EXPECT_EQ(state("prob1"), (PieceState{true, true, 255}));
    EXPECT_FALSE(object(balance, "tag1").shown);
}

TEST_P(BothBalances, AWeightGoesOnThePanAndBack) {
    HXWeightsBalance& balance = play(GetParam());
    balance.processMinigame("gir2");
    // The load counts from the tap itself; the sprites have changed over only after their fades.
    EXPECT_EQ(balance.weightLoad, GetParam().weights[1]);
    wait(0.6f);
    EXPECT_EQ(state("gir2"), (PieceState{false, false, 0}));
    EXPECT_EQ(state("gir2_chasha"), (PieceState{true, true, 255}));
    balance.processMinigame("gir2_chasha");
    wait(0.6f);
    EXPECT_EQ(balance.weightLoad, 0);
    EXPECT_EQ(state("gir2"), (PieceState{true, true, 255}));
    EXPECT_EQ(state("gir2_chasha"), (PieceState{false, false, 0}));
    EXPECT_EQ(movesHeard(), 2);
}

// A move blocks taps for half a second (the balance test or the beam's turn); a tap meanwhile
// neither moves nor sounds.
TEST_P(BothBalances, ATapWhileAMoveRunsIsDropped) {
    HXWeightsBalance& balance = play(GetParam());
    balance.processMinigame("gir1");
    // Nine frames, just inside the half-second window.
    wait(0.45f);
    EXPECT_TRUE(balance.busy);
    balance.processMinigame("gir2");
    EXPECT_EQ(state("gir2"), (PieceState{true, true, 255}));
    EXPECT_EQ(movesHeard(), 1);
    // Passes the half-second mark at 0.55 s, after which the same tap is accepted.
    wait(0.1f);
    EXPECT_FALSE(balance.busy);
    balance.processMinigame("gir2");
    EXPECT_FALSE(object(balance, "gir2").shown);
    EXPECT_EQ(movesHeard(), 2);
}

// Moves the rules refuse: nothing changes and nothing sounds.
struct Refusal {
    const char* what;
    std::vector<std::string> before;  // moves made first
    std::string tap;
};

TEST_P(BothBalances, RefusedTapsChangeNothing) {
    const Version& version = GetParam();
    const Refusal refusals[] = {
        {"a second tube while one stands on the pan", {"prob1"}, "prob2"},
        {"the same tube again", {"prob1"}, "prob1"},
        {"the empty tube pan", {}, "prob_place"},
        {"a weight's pan sprite while the weight is on the table", {}, "gir3_chasha"},
        {"a weight's table sprite while it is on the pan", {"gir3"}, "gir3"},
        {"something that is no piece", {}, "probirka2"},
        {"a name the balance does not know", {}, "gir6"},
    };
    for (const Refusal& refusal : refusals) {
        // Each refusal gets its own visit, and the profile is cleared at the end of the round so
        // that flags from one case cannot decide the next.
        HXWeightsBalance& balance = play(version);
        tapInTurn(refusal.before);
        // Taken after the preparing moves have settled, so that a difference can only come from
        // the refused tap.
        const std::map<std::string, PieceState> pieces = everyPiece(version);
        const nlohmann::json board = balance.boardState();
        const int heard = movesHeard();
        balance.processMinigame(refusal.tap);
        // Checked before the wait, since a window opened by the refused tap would have closed
        // again by the end of it.
        EXPECT_FALSE(balance.busy) << refusal.what;
        wait(0.6f);
        EXPECT_EQ(everyPiece(version), pieces) << refusal.what;
        EXPECT_EQ(balance.boardState(), board) << refusal.what;
        EXPECT_EQ(movesHeard(), heard) << refusal.what;
        leave();
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

// The gates before any move: the tube rack must be there, and the balance on screen.
TEST_P(BothBalances, TheGatesKeepTheBalanceStill) {
    const Version& version = GetParam();
    // The two gates look at different things: the rack at the record's shown flag, the screen test
    // at the node's visibility. The lambdas capture nothing, so they fit plain function pointers.
    const std::vector<std::pair<const char*, void (*)(HXWeightsBalance&)>> closedGates = {
        {"the tube rack is gone", [](HXWeightsBalance& b) { b.objectByName("probirka2")->shown = false; }},
        {"the balance is off screen", [](HXWeightsBalance& b) { b.nodeByName("weigher")->setVisible(false); }},
    };
    for (const auto& [what, close] : closedGates) {
        HXWeightsBalance& balance = play(version);
        close(balance);
        // Both kinds of piece are tried, a weight and a tube, because each changes a different
        // load.
        balance.processMinigame("gir1");
        balance.processMinigame("prob1");
        EXPECT_FALSE(balance.busy) << what;
        EXPECT_EQ(balance.weightLoad, 0) << what;
        EXPECT_EQ(balance.tubeOnPan, 0) << what;
        EXPECT_EQ(movesHeard(), 0) << what;
        leave();
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

TEST_F(WeightsTest, TheFirstBalanceTakesTapsOnlyWhileItsWeightPanIsOpaque) {
    HXWeightsBalance& balance = play(kFirst);
    // One step short of opaque is already refused, so taps wait until the pan's fade-in has fully
    // ended.
    node(balance, "chasha1").setOpacity(254);
    balance.processMinigame("gir1");
    EXPECT_EQ(balance.weightLoad, 0);
    node(balance, "chasha1").setOpacity(255);
    balance.processMinigame("gir1");
    EXPECT_EQ(balance.weightLoad, 4);
}

TEST_F(WeightsTest, TheSecondBalanceWaitsForItsWeights) {
    for (const char* value : {"", "false"}) {
        // Set by hand and followed by enter(), because play() would overwrite it with "true".
        HXGameManager::sharedGameManager()->setVariable("gir_added", value);
        HXWeightsBalance& balance = enter(kSecond);
        balance.startMinigame();
        wait(1);
        balance.processMinigame("gir1");
        balance.processMinigame("prob1");
        EXPECT_EQ(balance.weightLoad, 0) << '"' << value << '"';
        EXPECT_EQ(balance.tubeOnPan, 0) << '"' << value << '"';
        EXPECT_EQ(movesHeard(), 0);
        leave();
    }
    // "yes" opens the balance as well, so the check does not ask for the exact word "true".
    HXGameManager::sharedGameManager()->setVariable("gir_added", "yes");
    HXWeightsBalance& balance = enter(kSecond);
    balance.startMinigame();
    wait(1);
    balance.processMinigame("gir1");
    EXPECT_EQ(balance.weightLoad, 2);
}

// "lab2" activates its pieces while it is built, once the tube rack is there; "lab2_new" only
// when the story starts it.
TEST_F(WeightsTest, WhenThePiecesBecomeActive) {
    // Entered without a start, so the active flags seen here come from building the layer.
    HXWeightsBalance& first = enter(kFirst);
    EXPECT_TRUE(object(first, "gir1").active);
    EXPECT_TRUE(object(first, "prob3").active);
    leave();

    HXWeightsBalance& second = enter(kSecond);
    EXPECT_FALSE(object(second, "gir1").active);
    EXPECT_FALSE(object(second, "prob4").active);
    second.startMinigame();
    // "gir_added" is not set in this test: the variable holds back taps, not the activation of the
    // pieces.
    EXPECT_TRUE(object(second, "gir1").active);
    EXPECT_TRUE(object(second, "prob4").active);
    leave();

    // Without its rack, "lab2" activates nothing, neither at set-up nor when started.
    HXWeightsBalance& rackless = enter(kFirst);
    // The flags are changed on a live balance because leave() saves them, and the next visit then
    // reads them while it is built. "gir1" has to be switched off as well, since this visit has
    // already activated it and the saved flag would otherwise hide the result.
    object(rackless, "probirka2").shown = false;
    object(rackless, "gir1").active = false;
    leave();
    HXWeightsBalance& again = enter(kFirst);
    EXPECT_FALSE(object(again, "gir1").active);
    again.startMinigame();
    EXPECT_FALSE(object(again, "gir1").active);
}

TEST_P(BothBalances, StartingAgainLeavesWeighedTubesAndTheTubeOnThePanAlone) {
    HXWeightsBalance& balance = play(GetParam());
    // Setting the label's flag by hand makes tube 2 count as weighed without playing a weighing. A
    // start that ignored labels would switch "prob2" on again.
    object(balance, "tag2").shown = true;
    object(balance, "prob2").active = false;
    tapInTurn({"prob1"});
    balance.startMinigame();
    // Tube 1 stands on the pan, so its table sprite must stay hidden and inactive, or the same
    // tube would be in two places.
    EXPECT_EQ(state("prob1"), (PieceState{false, false, 0}));
    EXPECT_FALSE(object(balance, "prob2").active);
    EXPECT_TRUE(object(balance, "prob3").active);
}

TEST_F(WeightsTest, TheBrokenPanHoldsTheBalance) {
    HXWeightsBalance& balance = play(kFirst);
    object(balance, "chasha1_broken").shown = true;
    balance.processMinigame("prob1");
    // Only the move's own window: the test neither blocks taps nor turns the beam.
    wait(0.35f);
    EXPECT_FALSE(balance.busy);
    EXPECT_EQ(balance.tubeLoad, 11);
    // The load of 11 is recorded, but the beam has no action running, so the tilt is held back and
    // not merely late.
    EXPECT_EQ(node(balance, "weigher").getNumberOfRunningActions(), 0U);
    wait(1);
    EXPECT_FLOAT_EQ(beamAngle(), 0);
    // Once the broken pan is gone, the next test turns the beam.
    object(balance, "chasha1_broken").shown = false;
    // Starting again runs the balance test without another move. It finds 11 against 0 and tilts
    // the beam to the tube's side.
    balance.startMinigame();
    wait(0.6f);
    EXPECT_FLOAT_EQ(beamAngle(), 10);
}

// The weighing's follow-up reads the tube on the pan a second later: no tap gets in between.
TEST_P(BothBalances, NoTapGetsBetweenAWeighingAndItsFollowUp) {
    HXWeightsBalance& balance = play(GetParam());
    // Tube 2 against 4 + 5, or 2 + 5.
    tapInTurn({"prob2", "gir1", GetParam().tubes == 3 ? "gir2" : "gir3"});
    // Guards the rest of the test: without a weighing there would be no follow-up to wait for.
    ASSERT_TRUE(object(balance, "tag2").shown);
    // tapInTurn waited 0.6 s after the balancing tap.
    EXPECT_TRUE(balance.busy);
    balance.processMinigame("prob_place");
    // Makes 0.9 s since the balancing tap, still short of the follow-up, so the tube keeps its
    // number. The next wait reaches 1.1 s, and the number has been cleared.
    wait(0.3f);
    EXPECT_TRUE(balance.busy);
    EXPECT_EQ(balance.tubeOnPan, 2);
    wait(0.2f);
    EXPECT_EQ(balance.tubeOnPan, 0);
    wait(0.5f);
    EXPECT_EQ(state("prob2"), (PieceState{false, true, 255}));
}

TEST_P(BothBalances, WithoutATubeNumberTheFollowUpsLeaveTheSpritesAlone) {
    const Version& version = GetParam();
    HXWeightsBalance& balance = play(version);
    // A stale tube pan, as a scene script could leave it.
    object(balance, "prob_place").active = true;
    const std::map<std::string, PieceState> pieces = everyPiece(version);
    // Called directly and with no tube on the pan. These steps use the number on the pan to choose
    // their sprites, and 0 names none.
    balance.removeProb();
    balance.showTag();
    balance.removeProbFinal();
    EXPECT_FALSE(balance.busy);
    wait(0.6f);
    EXPECT_EQ(everyPiece(version), pieces);
    EXPECT_EQ(balance.tubeLoad, 0);
    EXPECT_EQ(movesHeard(), 0);
}

// The hint's skip: solved at once from any state, the script run once, no piece moved.
TEST_P(BothBalances, TheSkipSolvesFromEveryState) {
    const Version& version = GetParam();
    const std::vector<std::pair<const char*, std::vector<std::string>>> states = {
        {"untouched", {}},
        {"a tube on the pan", {"prob1"}},
        {"weights on the pan", {"gir1", "gir3"}},
        {"tube 3 on the pan, outweighed", {"gir5", "gir1", "gir2", "prob3"}},
    };
    for (const auto& [what, moves] : states) {
        HXWeightsBalance& balance = play(version);
        tapInTurn(moves);
        // Taken right before the skip and compared with no time passing, so fades left over from
        // the moves cannot blur the result.
        const std::map<std::string, PieceState> pieces = everyPiece(version);
        balance.completeMinigame();
        EXPECT_TRUE(balance.minigameComplete) << what;
        EXPECT_EQ(timesSolved(), 1) << what;
        EXPECT_EQ(everyPiece(version), pieces) << what;
        balance.completeMinigame();
        EXPECT_EQ(timesSolved(), 1) << what << ": a second skip runs the script again";
        leave();
        // Also resets "solved", which is why every round can expect a count of exactly 1.
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

// The loads are not saved: a visit starts with empty pans, so pieces that were on them go back to
// the table, while weighed tubes stay weighed.
TEST_P(BothBalances, AVisitStartsWithEmptyPansAndKeepsWhatWasWeighed) {
    const Version& version = GetParam();
    play(version);
    // Weights 2 and 3 reach 7 against 11 on the first balance and 8 against 13 on the second, so
    // tube 1 is left on the pan unweighed.
    tapInTurn({"prob1", "gir2", "gir3"});
    leave();
    HXWeightsBalance& balance = play(version);
    EXPECT_EQ(balance.weightLoad, 0);
    EXPECT_EQ(balance.tubeOnPan, 0);
    // The saved flags had this tube off the table. With the load back at 0, showing it on the pan
    // would contradict the empty balance, so the visit puts it back in play.
    EXPECT_EQ(state("prob1"), (PieceState{true, true, 255}));
    EXPECT_EQ(state("prob_place"), (PieceState{false, false, 0}));
    EXPECT_EQ(state("gir2"), (PieceState{true, true, 255}));
    EXPECT_EQ(state("gir2_chasha"), (PieceState{false, false, 0}));
    EXPECT_FLOAT_EQ(beamAngle(), 0);

    // The puzzle can still be solved: tube 3 against the weights that balance it.
    const std::vector<std::string> balancing = version.tubes == 3 ? std::vector<std::string>{"gir1", "gir2", "gir4"}
                                                                  : std::vector<std::string>{"gir3", "gir4"};
    tapInTurn({"prob3"});
    // Adds up to 4 + 5 + 1 = 10 on the first balance and 5 + 6 = 11 on the second, the weight of
    // tube 3 in each. Only 0.6 s pass after the last tap, so the follow-up is still pending when
    // the visit ends.
    tapInTurn(balancing);
    EXPECT_TRUE(balance.minigameComplete);
    // Left before the follow-up: the tube comes back weighed, out of play.
    leave();
    HXWeightsBalance& revisited = play(version);
    EXPECT_TRUE(revisited.minigameComplete);
    // The label's flag was set at the moment of balance and saved on leaving. It is enough for the
    // next visit to return the tube as weighed, though the follow-up did not run.
    EXPECT_TRUE(object(revisited, "tag3").shown);
    EXPECT_EQ(state("prob3"), (PieceState{false, true, 255}));
    EXPECT_FALSE(object(revisited, "prob_place").shown);
}

// One tap, one move: the first handler call that moves blocks the others of the same tap.
TEST_P(BothBalances, OneTapOnOverlappingPiecesMakesOneMove) {
    HXWeightsBalance& balance = play(GetParam());
    // Puts the two weights on the same spot, so that one touch hits both.
    node(balance, "gir2").setPosition(node(balance, "gir1").getPosition());
    const hx::Node& first = node(balance, "gir1");
    // Uses a real touch position, unlike the tests that name a piece, because the choice between
    // overlapping sprites happens on this path. The node's position is relative to its parent and
    // has to be converted first.
    balance.processTouch(first.getParent()->convertToWorldSpace(first.getPosition()));
    // Only the first weight counts: 4 or 2. Had both moved, the load would be 9 or 5.
    EXPECT_EQ(balance.weightLoad, GetParam().weights[0]);
    EXPECT_TRUE(object(balance, "gir2").shown);
    EXPECT_EQ(movesHeard(), 1);
}

TEST_F(WeightsTest, TheLoaderBuildsEachBalanceForItsLocation) {
    addAtlas("balance", {{"piece", 40, 60}});
    for (const Version* version : {&kFirst, &kSecond}) {
        // The scene is written here and not by enter(), which would call the class's own factory
        // and bypass the registry that is being tested.
        writeScene(version->location, balanceScene(*version));
        nextScene = version->location;
        hx::RefPtr<hx::Scene> scene(HXMinigameRegistry::shared().createScene(version->location));
        ASSERT_NE(scene, nullptr) << version->location;
        auto* layer = dynamic_cast<HXWeightsBalance*>(scene->getChildByTag(HXLayer::kTag));
        ASSERT_NE(layer, nullptr) << version->location;
        EXPECT_EQ(layer->locationName, version->location);
        // Comparing the cast's success with the expected version checks both directions: "lab2"
        // must give this class, and "lab2_new" must not.
        EXPECT_EQ(dynamic_cast<HXMinigameWeights*>(layer) != nullptr, version == &kFirst);
        // Five weights with a table and a pan sprite each make ten entries, plus one for each
        // tube: 13 and 14 in all.
        EXPECT_EQ(layer->pieceWeights.size(), static_cast<std::size_t>(10 + version->tubes));
        const nlohmann::json board = HXMinigameRegistry::shared().boardOf(*layer);
        EXPECT_EQ(board["tubeOnPan"], 0) << version->location;
        EXPECT_EQ(board["weightLoad"], 0) << version->location;
        // The scene is held by this loop and not by balance_, so the fixture's leave() does not
        // reach it.
        scene->cleanup();
    }
}

}  // namespace
