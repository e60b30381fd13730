/*
 * Turns the wheels of a six-digit lock by tapping them and checks the digits, the sprites, the
 * sounds and the completion script. Each test starts with a freshly entered lock, held in lock_,
 * and turns wheels with turn, which also waits out the busy time. Two records are compared
 * throughout: the digits vector, which decides whether the lock opens, and the sprites' shown
 * flags and opacities, which the player sees. The two agree while wheels are turned but part after
 * a skip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/HXMinigameLock.h"
#include "tests/game/minigames/MinigameTestFixture.h"

namespace {

// Six wheels side by side, each with its ten digit sprites stacked (only 0 shown), and a
// completion script that counts its runs and notes the sounds heard before it.
std::string lockScene() {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="lock">
            <sprite frame="plate" name="background_lock" x="340" y="250"/>)";
    const std::string letters = "abcdef";
    // Wheel n stands at x 360 + 100n, so a is at 360 and f at 860. All ten digits of a wheel share
    // one spot, which is why a tap there hits the wheel whatever it shows.
    for (std::size_t wheel = 0; wheel < letters.size(); ++wheel) {
        for (int digit = 0; digit < 10; ++digit) {
            std::string name(1, letters[wheel]);
            name += std::to_string(digit);
            xml += spriteXml("digit", name, 360 + 100 * static_cast<int>(wheel), 300, 1,
                             digit == 0 ? "" : "shown=\"false\"");
        }
    }
    xml += R"(</batch>
        <script name="minigame">increase_variable(opened);</script>)";
    return xml;
}

class LockTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("lock", {{"plate", 600, 200}, {"digit", 60, 90}});
        // The art has to be registered before this, because the scene names its frames.
        lock_ = enterMinigame<HXMinigameLock>("terrace", lockScene(), [] { return HXMinigameLock::create(); });
    }

    // A tap on wheel `letter` and the time its busy window takes.
    void turn(char letter, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // The 0 sprite serves as the wheel's address even when another digit is showing.
            tapOn(std::string(1, letter) + "0");
            // Without this wait the next turn of a loop would fall into the busy time and be lost.
            advance(0.25f);
        }
    }

    [[nodiscard]] uint8_t opacityOf(const std::string& name) const { return node(*lock_, name).getOpacity(); }

    HXMinigameLock* lock_ = nullptr;
};

TEST_F(LockTest, StartsAtZeroWithOnlyTheZeroFlagsShown) {
    EXPECT_EQ(lock_->digits, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    for (const char* name : {"a1", "c9", "f5"}) {
        EXPECT_FALSE(object(*lock_, name).shown) << name;
    }
    EXPECT_TRUE(object(*lock_, "d0").shown);
}

TEST_F(LockTest, TenTurnsBringAWheelBackToZero) {
    // Sounds are counted from a baseline, so anything played on entry does not matter.
    const std::size_t sounds = effectsPlayed();
    turn('c', 10);
    // Wheel c is index 2. Its tenth turn goes from 9 to 0, and the sprites must wrap with the
    // number.
    EXPECT_EQ(lock_->digits.at(2), 0);
    EXPECT_EQ(effectsPlayed(), sounds + 10);
    EXPECT_EQ(opacityOf("c0"), 255);
    EXPECT_EQ(opacityOf("c9"), 0);
    EXPECT_TRUE(object(*lock_, "c0").shown);
    EXPECT_FALSE(object(*lock_, "c9").shown);
}

TEST_F(LockTest, ASecondTapWhileBusyIsLost) {
    const std::size_t sounds = effectsPlayed();
    tapOn("b0");
    // The second tap is dropped, not queued: one step and one click remain.
    tapOn("b0");
    EXPECT_EQ(lock_->digits.at(1), 1);
    EXPECT_EQ(effectsPlayed(), sounds + 1);
}

TEST_F(LockTest, TheBoardMustBeOpaqueAndInactive) {
    const struct {
        const char* name;
        bool active;
        uint8_t opacity;
    } cases[] = {{"active board", true, 255}, {"fading board", false, 200}, {"hidden board", false, 0}};
    // Each case overwrites both properties, so nothing carries over. An active board blocks the
    // wheels even at full opacity, and an inactive one blocks them at 200 as well as at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        object(*lock_, "background_lock").active = c.active;
        node(*lock_, "background_lock").setOpacity(c.opacity);
        turn('a');
        EXPECT_EQ(lock_->digits.at(0), 0);
    }
}

TEST_F(LockTest, OpensOnTheLastMatchingWheelAndStillClicks) {
    // The opening digits are 1 2 3 0 5 6. Wheel d already stands at its 0 and needs no turn, and e
    // is left for last to show that the order of the wheels is free.
    turn('a', 1);
    turn('b', 2);
    turn('c', 3);
    turn('f', 6);
    EXPECT_FALSE(lock_->minigameComplete);
    const std::size_t sounds = effectsPlayed();
    turn('e', 5);
    EXPECT_TRUE(lock_->minigameComplete);
    EXPECT_EQ(variable("opened"), 1);
    // The five clicks include the one of the turn that opens the lock.
    EXPECT_EQ(effectsPlayed(), sounds + 5);
    // Solved: the wheels no longer turn.
    turn('a');
    EXPECT_EQ(lock_->digits.at(0), 1);
}

TEST_F(LockTest, SkipShowsTheCodeWhateverTheWheelsShowed) {
    // Wheel a is wrong at 4 and d at 7, although d's right digit is 0, so the skip has to change
    // both a low and a high digit.
    turn('a', 4);
    turn('d', 7);
    lock_->completeMinigame();
    // Gives the digits time to fade over to the code.
    advance(0.35f);
    EXPECT_TRUE(lock_->minigameComplete);
    EXPECT_EQ(variable("opened"), 1);
    for (const char* shown : {"a1", "b2", "c3", "d0", "e5", "f6"}) {
        EXPECT_EQ(opacityOf(shown), 255) << shown;
    }
    for (const char* hidden : {"a4", "d7"}) {
        EXPECT_EQ(opacityOf(hidden), 0) << hidden;
    }
    // The digits stay as they were; a wheel that showed 0 keeps its 0 under the new digit.
    EXPECT_EQ(lock_->digits.at(0), 4);
    EXPECT_EQ(opacityOf("b0"), 255);
}

}  // namespace
