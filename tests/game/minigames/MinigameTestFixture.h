#pragma once

#include <string>

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/app/HXGlobals.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"

// A puzzle class played through taps: its location written by the test, built by the class's own
// `create` (as the loader does for the location's name), handed a recording HUD and entered.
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

    // Builds and enters the puzzle of `location` again from its description and the saved state.
    template <class Minigame>
    Minigame* reenter(const std::string& location) {
        leave();
        nextScene = location;
        minigame_ = Minigame::create();
        layer_ = minigame_.get();
        hud_ = InteractionHud::create();
        layer_->hud = hud_.get();
        hud_->onEnter();
        layer_->onEnter();
        step(kFrame);
        return static_cast<Minigame*>(layer_);
    }

    // Leaves the puzzle as a scene switch would: its destructor saves it into the profile.
    void leave() {
        if (minigame_ == nullptr) {
            return;
        }
        minigame_->hud = nullptr;
        minigame_->cleanup();
        layer_ = nullptr;
        minigame_.reset();
        hud_.reset();
        hx::AutoreleasePool::shared().drain();
    }

    // The effect files played so far that end in `name` + ".wav".
    [[nodiscard]] static int timesPlayed(const std::string& name) {
        int times = 0;
        for (const std::string& file : hx::AudioEngine::shared().snapshot().played) {
            const std::string ending = name + ".wav";
            if (file.size() >= ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0) {
                ++times;
            }
        }
        return times;
    }

    hx::RefPtr<HXLayer> minigame_;
};
