#pragma once

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "game/app/HXGlobals.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "tests/support/GameTestWorld.h"

namespace hx::desktop {

// A game on a 1280x800 screen with fresh singletons, and the driver's registries for a test's
// sections to fill; everything starts afresh again after the test.
class DriverSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        testsupport::resetGameSingletons();
        Director::shared().setWinSize({1280, 800});
        computeDisplayGlobals({1280, 800}, "En");
    }

    void TearDown() override {
        testsupport::resetGameSingletons();
        resetDisplayGlobals();
    }

    DumpRegistry dumps;
    NodeResolverRegistry resolvers;
};

}  // namespace hx::desktop
