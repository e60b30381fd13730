#pragma once

#include <gtest/gtest.h>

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

    // Leaves the puzzle as a scene switch would: its destructor saves it into the profile.
    void leave() {
        if (minigame_ != nullptr) {
            minigame_->hud = nullptr;
            minigame_->cleanup();
        }
        layer_ = nullptr;
        minigame_.reset();
        hud_.reset();
        destroyLayers();
        hx::AutoreleasePool::shared().drain();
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
};
