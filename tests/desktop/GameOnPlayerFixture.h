#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/SavedFileWriter.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/runtime/TransitionFade.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/OptionParser.h"
#include "hosts/desktop/RendererFactory.h"
#include "tests/desktop/PlayerTestFixture.h"

namespace hx::desktop::test {

// hxplay's own game on a player: the game's singletons start fresh and every test has a save
// folder of its own (player tests run in parallel processes), removed afterwards.
class GameOnPlayerTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        resetGame();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');  // parameterised tests
        options.saveDir = ::testing::TempDir() + "hxplay-game-" + std::to_string(::getpid()) + "-" + test;
        std::filesystem::remove_all(options.saveDir);
        game = std::make_unique<DesktopGame>();
    }
    void TearDown() override {
        player.reset();
        game.reset();
        PlayerTest::TearDown();
        resetGame();
        // Taking the scenes down saves the location on the writer's thread: it must be done first.
        SavedFileWriter::shared().flush();
        std::filesystem::remove_all(options.saveDir);
    }
    static void resetGame() {
        TextureCache::resetShared();
        SpriteFrameCache::resetShared();
        HXGameManager::resetShared();
        HXActionManager::resetShared();
        resetDisplayGlobals();
    }

    // The demo data the build bakes, as hxplay finds it by default.
    void useDemoData() { options.dataDir = PlayerEnvironment::fromProcess().defaultDataDir; }

    // A player with the renderer the options ask for, launched.
    Player& makePlayerWithRenderer() {
        player = std::make_unique<Player>(options, RendererFactory::create(options, nullptr));
        player->launch();
        return *player;
    }

    // A line of the log holds `text`.
    static bool logHas(const std::string& text) {
        const auto lines = Log::recentLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // The location layer on stage (the incoming one during a transition), or null.
    static HXLayer* shownLocation() {
        Scene* running = Director::shared().getRunningScene();
        if (auto* fade = dynamic_cast<TransitionFade*>(running)) {
            running = fade->getInScene();
        }
        return running != nullptr ? dynamic_cast<HXLayer*>(running->getChildByTag(HXLayer::kTag)) : nullptr;
    }

    std::unique_ptr<DesktopGame> game;
};

}  // namespace hx::desktop::test
