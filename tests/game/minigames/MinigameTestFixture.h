#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"

// One `sprite` element of a test description: frame, name, top-left corner and z-order, then any
// further attributes. Built by appending, which GCC's -O3 warnings accept.
inline std::string spriteXml(const std::string& frame, const std::string& name, int x, int y, int z = 1,
                             const std::string& more = "") {
    std::string xml = "<sprite frame=\"";
    xml += frame;
    xml += "\" name=\"";
    xml += name;
    xml += "\" x=\"";
    xml += std::to_string(x);
    xml += "\" y=\"";
    xml += std::to_string(y);
    xml += "\" z=\"";
    xml += std::to_string(z);
    xml += "\" ";
    xml += more;
    xml += "/>";
    return xml;
}

// A state a case of a table test starts from: `reach` plays it from the untouched puzzle.
struct PuzzleState {
    const char* what;
    std::function<void()> reach;
};

// A puzzle built by its class from a small description written by the test, entered with a
// recording HUD as the loader's scene would, and played through taps on the screen.
class MinigameTest : public LayerInteractionTest {
protected:
    void TearDown() override {
        if (minigame_ != nullptr) {
            minigame_->hud = nullptr;
        }
        layer_ = nullptr;
        minigame_.reset();
        LayerInteractionTest::TearDown();
    }

    // Writes `xml` as the description of `location` and builds the class with `create`.
    template <class Minigame, class Create>
    Minigame* enterMinigame(const std::string& location, const std::string& xml, Create create) {
        writeScene(location, xml);
        nextScene = location;
        Minigame* built = create();
        minigame_ = built;
        layer_ = built;
        hud_ = InteractionHud::create();
        built->hud = hud_.get();
        hud_->onEnter();
        built->onEnter();
        step(kFrame);
        return built;
    }

    // Leaves the puzzle as the loader would: the layer is destroyed (and saves itself).
    void leave() {
        if (minigame_ != nullptr) {
            minigame_->hud = nullptr;
            minigame_->cleanup();
        }
        layer_ = nullptr;
        minigame_.reset();
        destroyLayers();
    }

    // Leaves and comes back through `openPuzzle` (set by the test): the puzzle restores what it saved.
    void revisit() {
        leave();
        openPuzzle();
    }

    // Leaves, forgets what every location saved and comes back through `openPuzzle` to an untouched puzzle.
    void startOver() {
        leave();
        HXGameManager::sharedGameManager()->clearProfile();
        openPuzzle();
    }

    // Runs `check` from each state in turn, starting over after each.
    void fromEachState(const std::vector<PuzzleState>& states, const std::function<void()>& check) {
        for (const PuzzleState& state : states) {
            SCOPED_TRACE(state.what);
            state.reach();
            check();
            startOver();
        }
    }

    // How many effects have played so far (the recording engine keeps the last 50).
    static std::size_t effectsPlayed() { return hx::AudioEngine::shared().snapshot().played.size(); }

    hx::RefPtr<HXLayer> minigame_;
    // How the test enters its puzzle, for `revisit` and `startOver`.
    std::function<void()> openPuzzle;
};
