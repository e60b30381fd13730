#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "tests/game/scene/SceneTestFixture.h"

// A puzzle class built from a scene description written by the test, entered as the loader would
// (without a HUD), played with taps in the space of its board and watched through the sounds the
// recording audio engine was asked for.
template <class Minigame>
class MinigameTapTest : public SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void TearDown() override {
        leave();
        SceneTest::TearDown();
    }

    // Writes `xml` as the description of `location`, builds the class and enters it.
    Minigame& enter(const std::string& location, const std::string& xml) {
        writeScene(location, xml);
        return reenter(location);
    }

    // Builds the class again from the description already written (and the state saved).
    Minigame& reenter(const std::string& location) {
        leave();
        nextScene = location;
        minigame_ = Minigame::create();
        minigame_->onEnter();
        step(kFrame);
        return *minigame_;
    }

    // Leaves the location: its destructor saves the scene into the profile.
    void leave() {
        if (!minigame_) {
            return;
        }
        minigame_->cleanup();
        minigame_.reset();
        hx::AutoreleasePool::shared().drain();
    }

    // Leaves the location and forgets everything played so far: the next case starts untouched.
    void startAfresh() {
        leave();
        HXGameManager::sharedGameManager()->clearProfile();
    }

    [[nodiscard]] Minigame& game() const { return *minigame_; }

    // Frames of 1/60 s until `seconds` have passed.
    static void advance(float seconds) {
        const auto frames = static_cast<int>(std::ceil(seconds / kFrame - 0.001f));
        for (int frame = 0; frame < frames; ++frame) {
            step(kFrame);
        }
    }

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

    [[nodiscard]] static int32_t variable(const std::string& name) {
        return HXGameManager::sharedGameManager()->getVariable(name);
    }

private:
    hx::RefPtr<Minigame> minigame_;
};
