#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"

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

    // How many effects have played so far (the recording engine keeps the last 50).
    static std::size_t effectsPlayed() { return hx::AudioEngine::shared().snapshot().played.size(); }

    hx::RefPtr<HXLayer> minigame_;
};
