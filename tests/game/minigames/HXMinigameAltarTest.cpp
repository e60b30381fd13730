/*
 * Plays the organ minigame through taps on a generated scene and checks the recorded sounds, the
 * lit keys and notes and the progress counters. A test opens the organ's close-up, taps keys or
 * the replay button and advances the clock; the layer counts right keys in correctKeys and moves
 * currentMelody on about a second after a melody is complete. Sounds are read through newSounds,
 * which empties the record, so what a test expects is what was played since its previous call. The
 * end of the game is seen through the scene's script, which raises piano_runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/HXMinigameAltar.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Serves as both the picture width and the spacing of the white keys, so that neighbours touch
// without a gap.
constexpr float kWhiteWidth = 44;

// The white key that a black key of this number follows: two, then three in every octave of seven.
int whiteBeforeBlack(int black) {
    constexpr int kInOctave[] = {1, 2, 4, 5, 6};
    // Black key 6 opens the second octave: 5 / 5 = 1 gives 7, plus kInOctave[0] = 1, so it follows
    // white key 8. Black key 15 gives 14 + 6 = 20. Numbers start at 1; zero would index before the
    // table.
    return ((black - 1) / 5) * 7 + kInOctave[(black - 1) % 5];
}

// The organ in a close-up: white keys anchored low and black keys at their lower edge, so that the
// key drawn under the finger is the one whose position is nearest.
std::string organScene(bool frescoShown) {
    std::string keys;
    for (int n = 1; n <= HXMinigameAltar::kWhiteKeys; ++n) {
        const std::string x = std::to_string(static_cast<int>(50 + (n - 1) * kWhiteWidth));
        // A white key is 250 high and anchored at 0.2, so it reaches 50 below y = 270. The black
        // keys start at 270, which leaves the lowest 50 of the white keys uncovered.
        const std::string at = " x=\"" + x + "\" y=\"270\" yAnc=\"0.2\"";
        keys += "<sprite frame=\"white\" name=\"clav" + std::to_string(n) + "\"" + at + " z=\"3\"/>";
        // The light has the same place as its key and a higher z, so it covers the key once it is
        // shown.
        keys += "<sprite frame=\"white\" name=\"svet" + std::to_string(n) + "\"" + at + " z=\"4\"/>";
        keys += "<sprite frame=\"glow\" name=\"podsvet" + std::to_string(n) + "\" x=\"" + x + "\" y=\"480\" z=\"7\"/>";
    }
    for (int n = 1; n <= HXMinigameAltar::kBlackKeys; ++n) {
        // Black key 1 follows white key 1, so x = 50 + 44 - 14 = 80, between the white keys at 50
        // and 94.
        const std::string x = std::to_string(static_cast<int>(50 + whiteBeforeBlack(n) * kWhiteWidth - 14));
        const std::string at = " x=\"" + x + "\" y=\"270\" yAnc=\"0\"";
        const std::string light = "bsvet" + std::to_string(n);
        keys += "<sprite frame=\"black\" name=\"bclav" + std::to_string(n) + "\"" + at + " z=\"5\"/>";
        keys += "<sprite frame=\"black\" name=\"" + light + "\"" + at + " z=\"6\"/>";
        // The glow of a black key is named after its light, as in bsvet3_svet, while that of a
        // white key is podsvet3. The names must stay as they are, since the tests look them up.
        keys += "<sprite frame=\"glow\" name=\"" + light + "_svet\" x=\"" + x + "\" y=\"300\" z=\"7\"/>";
    }
    std::string notes;
    for (int m = 1; m <= HXMinigameAltar::kMelodies; ++m) {
        // Notes start hidden, so that a shown one proves its melody was repeated. They are also
        // listed in the scene's save element, which lets them outlast leaving the scene.
        notes += "<sprite frame=\"note\" name=\"note" + std::to_string(m) + "\" x=\"" + std::to_string(300 + 60 * m) +
                 "\" y=\"40\" z=\"2\" shown=\"false\"/>";
    }
    // The fresco stands in the room and not in the close-up. Its shown attribute is the condition
    // for the organ to play or to take taps, which is why the tests can switch it here.
    return std::string(R"(<scene type="minigame"/>
        <batch file="altar_room">
            <sprite frame="fresco" name="fresca" x="500" y="100" shown=")") +
           (frescoShown ? "true" : "false") + R"("/>
        </batch>
        <closeup name="organ" type="5">
            <batch file="organ"/>
            <sprite frame="board" name="background_piano" x="0" y="0"/>
            <sprite frame="button" name="button" x="900" y="40" z="2"/>)" +
           keys + notes + R"(</closeup>
        <save>note1 note2 note3 note4 note5 note6</save>
        <script name="minigame_piano">increase_variable(piano_runs);</script>)";
}

class AltarTest : public MinigameTapTest<HXMinigameAltar> {
protected:
    void SetUp() override {
        MinigameTapTest::SetUp();
        addAtlas("altar_room", {{"fresco", 200, 200}});
        addAtlas("organ", {{"board", 1024, 548},
                           {"button", 80, 80},
                           {"note", 40, 60},
                           {"white", kWhiteWidth, 250},
                           {"black", 28, 155},
                           {"glow", 40, 40}});
    }

    // The organ with its close-up open and the open fade done.
    HXMinigameAltar& openOrgan(bool frescoShown = true) {
        HXMinigameAltar& organ = enter("altar", organScene(frescoShown));
        runScript("show_closeup(organ);");
        advance(0.2f);
        return organ;
    }

    // Presses white key n the way a player does: in the middle of its box, then waits the press out.
    void press(int whiteKey) {
        tapIn(hx::test::numberedName("clav", whiteKey));
        // Longer than a key press keeps the layer busy, so the next tap is accepted, but shorter
        // than the one-second pause after a finished melody.
        advance(0.65f);
    }

    void pressAll(const std::vector<int>& keys) {
        for (int key : keys) {
            press(key);
        }
    }

    // The sounds played since the last call (the recording engine starts afresh, so that its
    // window of the latest sounds never hides one).
    static std::vector<std::string> newSounds() {
        // The copy must be taken before the reset, which throws the recorded sounds away.
        std::vector<std::string> fresh = played();
        hx::AudioEngine::resetShared();
        return fresh;
    }

    // Waits until the organ has played the melody it is playing now.
    void hearMelody(std::size_t keys) { advance(static_cast<float>(keys) * 0.7f + 0.1f); }

    static std::vector<std::string> notesOf(const std::vector<int>& keys) {
        std::vector<std::string> notes;
        notes.reserve(keys.size());
        for (int key : keys) {
            // Gives names of white-key sounds, so key 8 becomes w8. Black keys sound as b1 and so
            // on, and a melody that held one could not be compared this way.
            notes.push_back(hx::test::numberedName("w", key));
        }
        return notes;
    }
};

const std::vector<int> kFirstMelody = {8, 10, 12, 10, 8};
const std::vector<int> kSecondMelody = {10, 12, 14, 12, 10};

TEST_F(AltarTest, SetUpHidesEveryLightAndGlowAndStartsAtTheFirstMelody) {
    HXMinigameAltar& organ = openOrgan();
    for (const char* name : {"svet1", "podsvet21", "bsvet1", "bsvet15_svet"}) {
        EXPECT_FALSE(object(organ, name).shown) << name;
        EXPECT_EQ(node(organ, name).getOpacity(), 0) << name;
    }
    EXPECT_EQ(organ.keyNames.size(), 36u);
    // The 21 white keys fill entries 0 to 20 and the black ones follow, so entry 21 is the first
    // black key.
    EXPECT_EQ(organ.keyNames.at(21), "bclav1");
    EXPECT_EQ(organ.melodies.size(), 6u);
    EXPECT_EQ(organ.melodies.at(4).size(), 9u);
    EXPECT_EQ(organ.currentMelody, 0);
    EXPECT_EQ(organ.correctKeys, 0);
    // The board is closed while the organ is built: the set-up's win test finds nothing to do.
    EXPECT_EQ(variable("piano_runs"), 0);
}

TEST_F(AltarTest, StartPlaysTheMelodyKeyByKeyOnlyOnceTheFrescoIsShown) {
    HXMinigameAltar& veiled = openOrgan(false);
    veiled.startMinigame();
    // Long enough for the five-key melody to have been heard if it had started.
    advance(4);
    EXPECT_TRUE(newSounds().empty());
    EXPECT_FALSE(veiled.busy);

    HXMinigameAltar& organ = openOrgan(true);
    organ.startMinigame();
    EXPECT_TRUE(organ.busy);
    advance(0.05f);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"w8"});
    // The key is down and lit while it sounds.
    advance(0.15f);
    EXPECT_EQ(node(organ, "clav8").getOpacity(), 0);
    EXPECT_EQ(node(organ, "svet8").getOpacity(), 255);
    // Keys follow each other at 0.7 s, so the last of five sounds at 2.8 s, well before the 3.7 s
    // reached here. The first w8 is absent from the list because the earlier newSounds call took
    // it.
    advance(3.5f);
    EXPECT_EQ(newSounds(), (std::vector<std::string>{"w10", "w12", "w10", "w8"}));
    EXPECT_EQ(node(organ, "clav8").getOpacity(), 255);
    EXPECT_EQ(node(organ, "svet8").getOpacity(), 0);
    EXPECT_EQ(node(organ, "podsvet8").getOpacity(), 0);
}

TEST_F(AltarTest, TapsThatMustBeRefusedPlayNothing) {
    struct Case {
        const char* what;
        bool frescoShown;
        bool boardOpen;
        bool busy;
    };
    // Each case breaks one condition and keeps the other two, so a refusal can be put down to that
    // condition.
    const Case cases[] = {
        {"fresco hidden", false, true, false},
        {"board closed", true, false, false},
        {"layer busy", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HXMinigameAltar& organ = enter("altar", organScene(c.frescoShown));
        if (c.boardOpen) {
            runScript("show_closeup(organ);");
            advance(0.2f);
        }
        if (c.busy) {
            // Five seconds outlast the one second waited below, so the layer is still busy for
            // both taps.
            organ.setBusy(5);
        }
        // Drops whatever entering the scene and opening the close-up may have played, so that the
        // check sees the taps alone.
        newSounds();
        tapIn("clav8");
        tapIn("button");
        advance(1);
        EXPECT_TRUE(newSounds().empty());
        EXPECT_EQ(organ.correctKeys, 0);
    }
}

TEST_F(AltarTest, TheKeyUnderTheFingerIsTheOneWhosePositionIsNearest) {
    struct Case {
        const char* what;
        const char* key;
        float across;  // where in the key's box: 0 to 1 from its left edge
        float up;      // and from its lower edge
        const char* note;
    };
    // White keys sit at 0.2 of their height, black keys at their lower edge.
    const Case cases[] = {
        {"lower end of a black key", "bclav1", 0.5f, 0.03f, "b1"},
        {"upper end of a black key, inside the box of a white key", "bclav1", 0.1f, 0.95f, "b1"},
        {"white key below the black ones", "clav1", 0.5f, 0.1f, "w1"},
        {"white key between two black keys", "clav2", 0.5f, 0.95f, "w2"},
        {"the highest black key", "bclav15", 0.8f, 0.6f, "b15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HXMinigameAltar& organ = openOrgan();
        newSounds();
        tapIn(c.key, c.across, c.up);
        EXPECT_EQ(newSounds(), std::vector<std::string>{c.note});
        EXPECT_TRUE(organ.busy);
    }
}

TEST_F(AltarTest, ATapBetweenTheKeysDoesNothing) {
    HXMinigameAltar& organ = openOrgan();
    newSounds();
    // An across value of -2 lies two button widths to the left of the button's left edge, at a
    // height below the keys.
    tapIn("button", -2);
    EXPECT_TRUE(newSounds().empty());
    EXPECT_FALSE(organ.busy);
}

TEST_F(AltarTest, AWrongFirstKeyIsFree) {
    HXMinigameAltar& organ = openOrgan();
    newSounds();
    press(1);
    // Time enough for a replay to begin. Only w1 may be heard, because with no right key before it
    // a wrong one neither stops nor restarts anything.
    advance(2);
    EXPECT_EQ(newSounds(), std::vector<std::string>{"w1"});
    EXPECT_EQ(organ.correctKeys, 0);
    pressAll(kFirstMelody);
    // press has waited 0.65 s since the last key, so the melody counter has not moved yet. Another
    // 0.5 s makes 1.15 s, past the one-second pause.
    EXPECT_EQ(organ.correctKeys, 5);
    EXPECT_EQ(organ.currentMelody, 0);
    advance(0.5f);
    EXPECT_EQ(organ.currentMelody, 1);
}

TEST_F(AltarTest, AWrongKeyAfterARightStartStopsAndTheOrganPlaysTheMelodyAgain) {
    HXMinigameAltar& organ = openOrgan();
    pressAll({8, 10, 12, 10});
    EXPECT_EQ(organ.correctKeys, 4);
    newSounds();
    press(9);
    // Read 0.65 s after the wrong key: the sound has been stopped, but the replay has not begun.
    // It starts within the next 0.4 s.
    EXPECT_EQ(newSounds(), (std::vector<std::string>{"w9", "stop"}));
    EXPECT_TRUE(organ.busy);
    advance(0.4f);
    hearMelody(kFirstMelody.size());
    EXPECT_EQ(newSounds(), notesOf(kFirstMelody));
    EXPECT_EQ(organ.correctKeys, 0);
    EXPECT_EQ(organ.currentMelody, 0);
}

TEST_F(AltarTest, ARepeatedMelodyLightsItsNoteAndTheOrganPlaysTheNextOneASecondLater) {
    HXMinigameAltar& organ = openOrgan();
    pressAll({8, 10, 12, 10});
    // A bare tap instead of press, so that the clock starts at the last key. Nothing changes at
    // 0.95 s; by 1.05 s the note is lit and the next melody has started.
    tapIn("clav8");
    EXPECT_EQ(organ.correctKeys, 5);
    EXPECT_TRUE(organ.busy);
    newSounds();
    advance(0.95f);
    EXPECT_EQ(organ.currentMelody, 0);
    EXPECT_TRUE(newSounds().empty());
    advance(0.1f);
    EXPECT_EQ(organ.currentMelody, 1);
    EXPECT_EQ(organ.correctKeys, 0);
    EXPECT_TRUE(object(organ, "note1").shown);
    EXPECT_FALSE(object(organ, "note2").shown);
    hearMelody(kSecondMelody.size());
    EXPECT_EQ(newSounds(), notesOf(kSecondMelody));
    EXPECT_EQ(node(organ, "note1").getOpacity(), 255);
}

TEST_F(AltarTest, TheReplayButtonPlaysTheMelodyAgainAndTheCountStartsOver) {
    HXMinigameAltar& organ = openOrgan();
    pressAll({8, 10});
    newSounds();
    tapIn("button");
    // The count drops to zero at the tap itself, so the two keys already pressed are lost and the
    // player has to begin with the first key.
    EXPECT_EQ(organ.correctKeys, 0);
    hearMelody(kFirstMelody.size());
    EXPECT_EQ(newSounds(), notesOf(kFirstMelody));
}

TEST_F(AltarTest, LongMelodiesKeepTapsAwayUntilTheirLastKeyIsDown) {
    HXMinigameAltar& organ = openOrgan();
    // Jumps to the nine-key melody without repeating the four before it.
    organ.currentMelody = 4;
    organ.playRightMelody();
    // Nine keys: the last one sounds at 5.6 s, after the 5.4 s of nine times 0.6 s.
    advance(5.5f);
    EXPECT_TRUE(organ.busy);
    advance(0.3f);
    EXPECT_FALSE(organ.busy);
}

TEST_F(AltarTest, TheSixthMelodyRunsTheScriptAndTheOrganFallsSilent) {
    HXMinigameAltar& organ = openOrgan();
    for (int melody = 0; melody < HXMinigameAltar::kMelodies; ++melody) {
        EXPECT_EQ(variable("piano_runs"), 0) << "before melody " << melody + 1;
        // press taps clav keys, so this loop works as long as the melodies hold white keys only.
        pressAll(organ.melodies.at(static_cast<std::size_t>(melody)));
        advance(1.1f);
        // No melody follows the sixth, so there is nothing to wait for, and at(6) would throw on a
        // list of six.
        if (melody < HXMinigameAltar::kMelodies - 1) {
            hearMelody(organ.melodies.at(static_cast<std::size_t>(melody) + 1).size());
        }
    }
    EXPECT_EQ(organ.currentMelody, 6);
    EXPECT_EQ(variable("piano_runs"), 1);
    EXPECT_TRUE(object(organ, "note6").shown);
    // The flag stays false although the script has run, so the variable is the sign of the end
    // here.
    EXPECT_FALSE(organ.minigameComplete);
    // Nothing more to play or to repeat: no melody past the sixth.
    newSounds();
    advance(3);
    press(20);
    tapIn("button");
    organ.startMinigame();
    advance(3);
    EXPECT_TRUE(newSounds().empty());
    EXPECT_EQ(variable("piano_runs"), 1);
}

TEST_F(AltarTest, TheSkipRunsTheScriptFromEveryState) {
    struct Case {
        const char* what;
        std::vector<int> pressed;
    };
    // The last two cases skip while something is still pending: the replay after a wrong key, and
    // the move to the second melody. Neither may block the script or run it twice.
    const Case cases[] = {
        {"untouched", {}},
        {"halfway through the first melody", {8, 10}},
        {"after a wrong key", {8, 10, 1}},
        {"first melody repeated", {8, 10, 12, 10, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HXMinigameAltar& organ = openOrgan();
        pressAll(c.pressed);
        organ.completeMinigame();
        EXPECT_EQ(variable("piano_runs"), 1);
        EXPECT_FALSE(organ.minigameComplete);
        // Clears the variable for the next case, which again expects exactly one run.
        startAfresh();
    }
}

TEST_F(AltarTest, LitNotesAreKeptWhileTheMelodiesStartAgain) {
    HXMinigameAltar& organ = openOrgan();
    pressAll(kFirstMelody);
    advance(1.1f);
    ASSERT_EQ(organ.currentMelody, 1);
    HXMinigameAltar& again = reenter("altar");
    // The note comes back from the saved state, but the melody counter does not, so a returning
    // player starts from the first melody with note 1 still lit.
    EXPECT_EQ(again.currentMelody, 0);
    EXPECT_EQ(again.correctKeys, 0);
    EXPECT_TRUE(object(again, "note1").shown);
    EXPECT_FALSE(object(again, "note2").shown);
}

}  // namespace
