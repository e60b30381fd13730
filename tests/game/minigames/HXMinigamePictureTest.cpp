/*
 * Plays a puzzle in which thirteen loose pictures are put on thirteen places, and checks picking,
 * placing, completing, skipping and coming back. A move takes two taps, one on the loose picture
 * and one on its place, with a busy window after each; place performs both. Each picture has two
 * sprites, the loose one and the one on its place, and a move swaps their shown flags as well as
 * their opacities. house_ points to the puzzle of the latest entry, so the helpers read through it
 * and open renews it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/minigames/HXMinigamePicture.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// The table close-up: thirteen places in a row along the top (50 x 40, 60 apart) and the thirteen
// loose pictures in a row below, picture 2 lying over the right half of picture 1. A second close-up,
// "drawer", and a completion script that counts its runs.
std::string houseScene() {
    std::string xml = R"(<scene type="minigame"/>
        <closeup name="table" type="1">
            <batch file="house_test"/>
            <sprite frame="board" name="background_table" x="0" y="0"/>)";
    for (int picture = 1; picture <= 13; ++picture) {
        // Picture p's place starts at x 10 + 60(p - 1), so the thirteenth starts at 730 and ends
        // at 780, inside the board's 800. The places begin hidden and can still be tapped.
        xml += spriteXml("picture", hx::test::numberedName("pho", picture), 10 + 60 * (picture - 1), 50, 1,
                         "shown=\"false\"");
        // Picture 2 would stand at 70 but is moved to 35, so it overlaps the right half of picture
        // 1, which spans 10 to 60. The other loose pictures stay clear of each other.
        const int looseX = picture == 2 ? 35 : 10 + 60 * (picture - 1);
        xml += spriteXml("picture", hx::test::numberedName("phot", picture), looseX, 400, 20 - picture);
    }
    xml += R"(</closeup>
        <closeup name="drawer" type="2">
            <batch file="house_test"/>
            <sprite frame="board" name="drawer_back" x="0" y="0"/>
        </closeup>
        <save>)";
    // Both sprites of a picture are saved, since the pair of flags tells whether it has been
    // placed.
    for (int picture = 1; picture <= 13; ++picture) {
        xml += hx::test::numberedName(" pho", picture);
        xml += hx::test::numberedName(" phot", picture);
    }
    xml += R"(</save>
        <script name="start">show_closeup(table); start_minigame;</script>
        <script name="minigame">increase_variable(won);</script>)";
    return xml;
}

std::string looseName(int picture) {
    return hx::test::numberedName("phot", picture);
}

std::string placeName(int picture) {
    return hx::test::numberedName("pho", picture);
}

class PictureTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("house_test", {{"board", 800, 600}, {"picture", 50, 40}});
        // Tests call startOver, revisit and fromEachState without opening the puzzle themselves,
        // so the way to open it is handed over here. It goes through open, which keeps house_ up
        // to date.
        openPuzzle = [this] { open(); };
        open();
    }

    // Enters "house" as the loader would and lets the close-up fade in.
    void open() {
        house_ = enterMinigame<HXMinigamePicture>("house", houseScene(),
                                                  [] { return HXMinigamePicture::createWithName("house"); });
        // Taps on the table need the close-up to be fully in view.
        advance(0.35f);
    }

    // The busy window of a move.
    static constexpr float kMoveSeconds = 0.35f;

    // Waits after both taps; without the first wait the tap on the place would arrive while the
    // puzzle is busy and be lost.
    void place(int picture) const {
        tapAndWait(looseName(picture), kMoveSeconds);
        tapAndWait(placeName(picture), kMoveSeconds);
    }

    // Places the pictures at once, as a save would have them.
    void placeAtOnce(int count) const {
        for (int picture = 1; picture <= count; ++picture) {
            // Changes flags and opacities directly and does not ask the puzzle to check itself, so
            // even all thirteen placed this way do not complete it until something else does.
            object(*house_, looseName(picture)).shown = false;
            node(*house_, looseName(picture)).setOpacity(0);
            object(*house_, placeName(picture)).shown = true;
            node(*house_, placeName(picture)).setOpacity(255);
        }
    }

    [[nodiscard]] bool shown(const std::string& name) const { return object(*house_, name).shown; }
    [[nodiscard]] int opacityOf(const std::string& name) const { return node(*house_, name).getOpacity(); }
    // Counts running actions on the sprite, so it means blinking just when no fade is under way.
    // Callers wait out the move first.
    [[nodiscard]] bool isBlinking(int picture) const {
        return node(*house_, looseName(picture)).getNumberOfRunningActions() > 0;
    }

    // The shown flags of every loose picture and place, in number order.
    [[nodiscard]] std::vector<bool> flags() const {
        // Two entries for each of the thirteen pictures, 26 in all, loose before place. One
        // comparison then covers the whole table.
        std::vector<bool> all;
        all.reserve(26);
        for (int picture = 1; picture <= 13; ++picture) {
            all.push_back(shown(looseName(picture)));
            all.push_back(shown(placeName(picture)));
        }
        return all;
    }

    HXMinigamePicture* house_ = nullptr;
};

TEST_F(PictureTest, APickedPictureBlinksSilentlyUntilItIsTappedAgain) {
    const std::size_t sounds = effectsPlayed();
    tapOn("phot4");
    EXPECT_EQ(house_->selection, 4);
    EXPECT_TRUE(house_->busy);
    // Part of the way into a blink the picture must have dimmed; the next 0.1 s completes the 0.35
    // s busy window, so the second tap counts.
    advance(0.25f);
    EXPECT_LT(opacityOf("phot4"), 255);
    advance(0.1f);
    tapOn("phot4");
    EXPECT_EQ(house_->selection, 0);
    advance(0.35f);
    EXPECT_EQ(opacityOf("phot4"), 255);
    EXPECT_FALSE(isBlinking(4));
    EXPECT_EQ(effectsPlayed(), sounds);
}

TEST_F(PictureTest, PickingAnotherPictureStopsTheFirst) {
    tapAndWait("phot4", kMoveSeconds);
    tapOn("phot6");
    EXPECT_EQ(house_->selection, 6);
    advance(0.35f);
    // The first picture must return to full opacity and not freeze at whatever the blink had
    // reached.
    EXPECT_EQ(opacityOf("phot4"), 255);
    EXPECT_FALSE(isBlinking(4));
    EXPECT_TRUE(isBlinking(6));
}

TEST_F(PictureTest, OfOverlappingPicturesTheLowestNumberIsPicked) {
    // On the right half of picture 1, under picture 2 lying on top.
    tapOn("phot1", {20, 0});
    EXPECT_EQ(house_->selection, 1);
}

TEST_F(PictureTest, APictureTappedOnItsPlaceGoesThere) {
    tapAndWait("phot4", kMoveSeconds);
    const std::size_t sounds = effectsPlayed();
    tapOn("pho4");
    // The selection, the flags and the sound change within the tap; the opacities follow during
    // the busy window.
    EXPECT_EQ(house_->selection, 0);
    EXPECT_FALSE(shown("phot4"));
    EXPECT_TRUE(shown("pho4"));
    EXPECT_EQ(effectsPlayed(), sounds + 1);
    EXPECT_TRUE(house_->busy);
    advance(0.35f);
    EXPECT_EQ(opacityOf("phot4"), 0);
    EXPECT_EQ(opacityOf("pho4"), 255);
    EXPECT_EQ(house_->picturesPlaced(), 1);
    // The placed picture's loose spot picks nothing any more.
    tapOn("phot4");
    EXPECT_EQ(house_->selection, 0);
}

TEST_F(PictureTest, TapsThatPlaceNothing) {
    struct Case {
        const char* what;
        // Brings the puzzle into the state in which the tap is made, waits included, so that
        // nothing is busy when it comes.
        std::function<void()> before;
        const char* tapped;
        // The selection expected after the tap: a picked picture stays picked when the tap misses
        // its place.
        int selection;
    };
    const Case cases[] = {
        {"the place of another picture", [this] { tapAndWait("phot4", kMoveSeconds); }, "pho5", 4},
        {"a place with nothing picked", [] {}, "pho5", 0},
        {"beside every picture", [this] { tapAndWait("phot4", kMoveSeconds); }, "background_table", 4},
        {"a loose picture while the table is closed",
         [this] {
             house_->hideCloseUp();
             advance(0.35f);
         },
         "phot4", 0},
        {"a loose picture while another close-up is open",
         [this] {
             house_->hideCloseUp();
             house_->currentCloseup = "drawer";
             house_->showCloseUp();
             advance(0.35f);
         },
         "phot4", 0},
    };
    for (const Case& c : cases) {
        c.before();
        // Taken after the preparation, so the comparison covers the tap alone.
        const std::vector<bool> before = flags();
        const std::size_t sounds = effectsPlayed();
        tapOn(c.tapped);
        EXPECT_EQ(house_->selection, c.selection) << c.what;
        EXPECT_EQ(flags(), before) << c.what;
        EXPECT_EQ(effectsPlayed(), sounds) << c.what;
        // A tap that achieves nothing must not block the next one either.
        EXPECT_FALSE(house_->busy) << c.what;
        startOver();
    }
}

TEST_F(PictureTest, APicturePickedBeforeTheTableClosedCanStillBePlaced) {
    tapAndWait("phot4", kMoveSeconds);
    house_->hideCloseUp();
    advance(0.35f);
    // Closing the table stops new picks, as the cases above show, but a picture already selected
    // can still be put down.
    tapOn("pho4");
    EXPECT_TRUE(shown("pho4"));
    EXPECT_EQ(house_->selection, 0);
}

TEST_F(PictureTest, ATapWhileBusyDoesNothing) {
    tapOn("phot4");
    tapOn("pho4");
    // The direct call goes past the layer's tap handling, so the puzzle itself has to refuse while
    // busy.
    house_->processMinigameWithTouch(screenPointOf("pho4"));
    EXPECT_FALSE(shown("pho4"));
    EXPECT_EQ(house_->selection, 4);
}

TEST_F(PictureTest, TheThirteenthPictureCompletesWithinItsTap) {
    // Eleven are set directly to save time; the last two go through real moves, because a move is
    // what triggers the test for completion.
    placeAtOnce(11);
    place(12);
    EXPECT_FALSE(house_->minigameComplete);
    EXPECT_EQ(variable("won"), 0);
    tapAndWait("phot13", kMoveSeconds);
    tapOn("pho13");
    EXPECT_TRUE(house_->minigameComplete);
    EXPECT_EQ(variable("won"), 1);
    // Still fading in, which proves that the completion did not wait for the animation.
    EXPECT_LT(opacityOf("pho13"), 255);
}

TEST_F(PictureTest, TheSkipFillsThePlacesFromAnyStateAndCompletesOnce) {
    // The states differ in what the skip has to clean up: nothing, a running blink, a partly
    // filled table, or a table that has already completed and must not do so twice.
    const std::vector<PuzzleState> states = {
        {"untouched", [] {}},
        {"a picture blinking", [this] { tapAndWait("phot4", kMoveSeconds); }},
        {"some placed", [this] { placeAtOnce(5); }},
        {"already solved",
         [this] {
             placeAtOnce(13);
             // Placing at once leaves the puzzle unsolved, so the check is called by hand to run
             // the completion.
             house_->checkMinigame();
             EXPECT_EQ(variable("won"), 1);
         }},
    };
    fromEachState(states, [this] {
        const std::vector<bool> before = flags();
        house_->completeMinigame();
        EXPECT_TRUE(house_->minigameComplete);
        EXPECT_EQ(variable("won"), 1);
        EXPECT_EQ(house_->selection, 0);
        // The skip fills the places by opacity alone and leaves the flags as they were.
        EXPECT_EQ(flags(), before);
        // Well past a blink's turn back to full opacity.
        advance(1.2f);
        for (int picture = 1; picture <= 13; ++picture) {
            EXPECT_EQ(opacityOf(looseName(picture)), 0) << picture;
            EXPECT_EQ(opacityOf(placeName(picture)), 255) << picture;
        }
        // Once complete, the table takes no more picks.
        tapOn("phot7");
        EXPECT_EQ(house_->selection, 0);
    });
}

TEST_F(PictureTest, PlacedPicturesStayPlacedAndTheSelectionIsForgotten) {
    place(3);
    // Leaves picture 5 blinking, to see that neither the selection nor a dimmed opacity survives
    // the visit.
    tapAndWait("phot5", kMoveSeconds);
    revisit();
    EXPECT_EQ(house_->selection, 0);
    EXPECT_TRUE(shown("pho3"));
    EXPECT_EQ(opacityOf("pho3"), 255);
    EXPECT_EQ(opacityOf("phot3"), 0);
    EXPECT_TRUE(shown("phot5"));
    EXPECT_EQ(opacityOf("phot5"), 255);
    EXPECT_FALSE(isBlinking(5));
}

TEST_F(PictureTest, AfterTheSkipAVisitShowsTheFlagsAsTheyWereAndCompletesNoMore) {
    place(3);
    house_->completeMinigame();
    ASSERT_EQ(variable("won"), 1);
    revisit();
    EXPECT_TRUE(house_->minigameComplete);
    EXPECT_EQ(variable("won"), 1);
    EXPECT_EQ(opacityOf("pho3"), 255);
    // The sprites are rebuilt from the flags, so picture 4, which the skip had merely faded onto
    // its place, lies loose again although the puzzle counts as complete.
    EXPECT_EQ(opacityOf("pho4"), 0);
    EXPECT_EQ(opacityOf("phot4"), 255);
    tapOn("phot4");
    EXPECT_EQ(house_->selection, 0);
}

TEST_F(PictureTest, ASolvedTableDoesNotCompleteAgainOnTheNextVisit) {
    // Twelve at once and the last by a real move, so the completion has run exactly once before
    // the visit.
    placeAtOnce(12);
    place(13);
    ASSERT_EQ(variable("won"), 1);
    revisit();
    EXPECT_TRUE(house_->minigameComplete);
    EXPECT_EQ(house_->picturesPlaced(), 13);
    // Starting the puzzle again by hand is another chance for a second completion, and the counter
    // must stay at 1.
    house_->startMinigame();
    EXPECT_EQ(variable("won"), 1);
}

}  // namespace
