#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SavedFileWriter.h"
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

// Every engine and game singleton started afresh, for tests and benchmarks that run the game
// several times in one process. No test framework is needed here.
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
    // Last: the scenes released above save themselves, and no save may land in the next test.
    SavedFileWriter::resetShared();
}

}  // namespace hx::testsupport
