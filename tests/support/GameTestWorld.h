#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/actions/HXActionManager.h"
#include "game/state/HXGameManager.h"

// What the game's test fixtures share: every engine and game singleton started afresh, and a
// temporary data root and writable directory for the running test.
namespace hx::testsupport {

inline void resetGameSingletons() {
    Director::resetShared();
    ActionManager::resetShared();
    Scheduler::resetShared();
    TouchDispatcher::resetShared();
    NotificationCenter::resetShared();
    BitmapFont::purgeCache();
    SpriteFrameCache::resetShared();
    TextureCache::resetShared();
    FileUtils::resetShared();
    AudioEngine::resetShared();
    MessageBox::clearShownBoxes();
    HXGameManager::resetShared();
    HXActionManager::resetShared();
    AutoreleasePool::shared().drain();
}

// A folder named after the running test, with "data" as FileUtils' data root and "save" as its
// writable directory; pop-ups on file errors are off.
inline std::filesystem::path makeTestFolders(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    FileUtils::shared().setDataRoot((root / "data").string());
    FileUtils::shared().setWritablePath((root / "save").string());
    FileUtils::shared().setPopupNotify(false);
    return root;
}

}  // namespace hx::testsupport
