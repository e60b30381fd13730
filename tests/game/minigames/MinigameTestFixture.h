#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/app/HXGlobals.h"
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

// A puzzle class played through taps: its location written by the test, built by the class's own
// `create` (as the loader does for the location's name), handed a recording HUD and entered.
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
        leave();
        LayerInteractionTest::TearDown();
    }

    // Writes `xml` as the description of `location`, then builds and enters the puzzle.
    template <class Minigame>
    Minigame* enterMinigame(const std::string& location, const std::string& xml) {
        writeScene(location, xml);
        return reenter<Minigame>(location);
    }

    // The same with a creation of the test's own (a class made by name, a test double).
    template <class Minigame, class Create>
    Minigame* enterMinigame(const std::string& location, const std::string& xml, Create create) {
        writeScene(location, xml);
        return reenterWith<Minigame>(location, create);
    }

    // Builds and enters the puzzle of `location` again from its description and the saved state.
    template <class Minigame>
    Minigame* reenter(const std::string& location) {
        return reenterWith<Minigame>(location, [] { return Minigame::create(); });
    }

    template <class Minigame, class Create>
    Minigame* reenterWith(const std::string& location, Create create) {
        leave();
        nextScene = location;
        Minigame* built = create();
        minigame_ = built;
        layer_ = built;
        hud_ = InteractionHud::create();
        layer_->hud = hud_.get();
        hud_->onEnter();
        layer_->onEnter();
        step(kFrame);
        return built;
    }

    // Leaves the puzzle as a scene switch would: off the stage, cleaned up and released (its
    // destructor saves it into the profile).
    void leave() {
        if (minigame_ != nullptr) {
            minigame_->hud = nullptr;
            if (minigame_->isRunning()) {
                minigame_->onExit();
            }
            minigame_->cleanup();
        }
        layer_ = nullptr;
        minigame_.reset();
        hud_.reset();
        destroyLayers();
        hx::AutoreleasePool::shared().drain();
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

    // Leaves the location and forgets everything played so far: the next case starts untouched.
    void startAfresh() {
        leave();
        HXGameManager::sharedGameManager()->clearProfile();
    }

    // Taps the node and lets the puzzle's busy window pass.
    void tapAndWait(const std::string& name, float seconds = 0.6f) const {
        tapOn(name);
        advance(seconds);
    }

    // How many effects have played so far (the recording engine keeps the last 50).
    static std::size_t effectsPlayed() { return hx::AudioEngine::shared().snapshot().played.size(); }

    // The effect files played so far that end in `name` + ".wav".
    [[nodiscard]] static int timesPlayed(const std::string& name) {
        std::string ending = name;
        ending += ".wav";
        int times = 0;
        for (const std::string& file : hx::AudioEngine::shared().snapshot().played) {
            if (file.size() >= ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0) {
                ++times;
            }
        }
        return times;
    }

    hx::RefPtr<HXLayer> minigame_;
    // How the test enters its puzzle, for `revisit` and `startOver`.
    std::function<void()> openPuzzle;
};

// The same for one puzzle class, played with taps at points of its board rather than on the
// screen: the taps go straight to the puzzle's handler, as the layer's tap routing hands them on.
template <class Minigame>
class MinigameTapTest : public MinigameTest {
protected:
    // Writes `xml` as the description of `location`, builds the class and enters it.
    Minigame& enter(const std::string& location, const std::string& xml) {
        return *enterMinigame<Minigame>(location, xml);
    }

    // Builds the class again from the description already written (and the state saved).
    Minigame& reenter(const std::string& location) { return *MinigameTest::reenter<Minigame>(location); }

    [[nodiscard]] Minigame& game() const { return *static_cast<Minigame*>(minigame_.get()); }

    // A tap at the point of the board's space (the space of the pieces' parent).
    void tapOnBoard(const std::string& someNode, hx::Vec2 onBoard) const {
        const hx::Node* parent = node(game(), someNode).getParent();
        game().processMinigameWithTouch(parent == nullptr ? onBoard : parent->convertToWorldSpace(onBoard));
    }

    // A tap inside the node's bounding box: (0, 0) its lower left corner, (1, 1) its upper right.
    void tapIn(const std::string& name, float across = 0.5f, float up = 0.5f) const {
        const hx::Rect box = node(game(), name).getBoundingBox();
        tapOnBoard(name, {box.origin.x + across * box.size.width, box.origin.y + up * box.size.height});
    }

    void runScript(const std::string& script) const { game().runScript(script); }

    // The sounds asked for so far, by file name without folder and extension ("w8", "stop").
    [[nodiscard]] static std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const std::string& file : hx::AudioEngine::shared().snapshot().played) {
            names.push_back(std::filesystem::path(file).stem().string());
        }
        return names;
    }
};
