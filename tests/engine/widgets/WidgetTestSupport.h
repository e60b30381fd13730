/*
 * Gives widget tests a clean engine and the helpers to drive and observe it. The fixture resets
 * the shared managers and caches before and after each test, keeps a folder on disk for files the
 * test writes, and builds a running stage the first time one is asked for. Frames are advanced by
 * hand through the scheduler, and a renderer that stores its draw calls stands in for real
 * drawing. Fixtures that override SetUp have to call this one before they create engine objects.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"

namespace hx::test {

// Fresh singletons and a data folder of its own for the files a test writes.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // logContains searches the recent lines, so lines of an earlier test must not be left to
        // match.
        Log::clearRecentLines();
        resetAll();
        // The process id and the test name keep test programs that run at the same time out of
        // each other's folders.
        dataDir_ =
            std::filesystem::temp_directory_path() / ("hx_widgets_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run that had the same process id would otherwise bring its
        // files into this test.
        std::filesystem::remove_all(dataDir_);
        // The name of a parameterised test contains a slash, so the path can be more than one
        // level deep.
        std::filesystem::create_directories(dataDir_);
        FileUtils::shared().setDataRoot(dataDir_.string());
        FileUtils::shared().setPopupNotify(false);
        // A fixed seed makes random draws the same on every run.
        Random::shared().seed(42);
    }

    void TearDown() override {
        // The stage leaves and is cleaned up while the managers it worked with are still in place;
        // resetAll replaces them afterwards. Tests that never called stage() have nothing to take
        // down.
        if (stage_) {
            stage_->onExit();
            stage_->cleanup();
            stage_ = nullptr;
        }
        resetAll();
        std::filesystem::remove_all(dataDir_);
    }

    // Runs at both ends of a test. The pool is drained last, after the managers and caches have
    // let go of their objects, so whatever was autoreleased up to then goes too.
    static void resetAll() {
        ActionManager::resetShared();
        Scheduler::resetShared();
        TouchDispatcher::resetShared();
        BitmapFont::purgeCache();
        SpriteFrameCache::resetShared();
        TextureCache::resetShared();
        FileUtils::resetShared();
        AutoreleasePool::shared().drain();
    }

    // Writes `contents` to `name` under the data folder (folders created as needed).
    void writeFile(const std::string& name, const std::string& contents) const {
        const std::filesystem::path path = dataDir_ / name;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the bytes exactly as given, without line-end conversion.
        std::ofstream(path, std::ios::binary) << contents;
    }

    // Writes an opaque white PNG of the given size; returns its bytes.
    std::string writePng(const std::string& name, int width, int height) const {
        Image image;
        // Four bytes to a pixel, all 255: white with full alpha.
        image.initWithRawData(width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
        const std::filesystem::path path = dataDir_ / name;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(image.saveToPng(path.string()));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Opaque white as well; a 200 x 20 texture takes 16000 bytes.
    static Texture2D* makeTexture(int width, int height) {
        return Texture2D::createWithPixels(width, height,
                                           std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
    }

    // A running root: nodes added to it run their actions and scheduled updates.
    Node* stage() {
        // Made and entered once. Later calls return the same node, which `stage_` keeps alive when
        // runFrames drains the pool.
        if (!stage_) {
            stage_ = Node::create();
            stage_->onEnter();
        }
        return stage_.get();
    }

    // One frame of the scheduler (actions first, then updates).
    static void runFrames(int count, float delta) {
        for (int i = 0; i < count; ++i) {
            Scheduler::shared().update(delta);
            // Drained after every update, so an object that nothing retains does not outlive the
            // frame it was made in.
            AutoreleasePool::shared().drain();
        }
    }

    // Matches any part of a line, so the text need not include what the log puts around it.
    static bool logContains(const std::string& text) {
        for (const std::string& line : Log::recentLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dataDir_;
    RefPtr<Node> stage_;
};

// Remembers the draw calls of the frame.
class CapturingRenderer : public Renderer {
public:
    struct Call {
        // Not owned; good for comparing while the texture is alive.
        Texture2D* texture;
        std::vector<TexturedQuad> quads;
        BlendFunc blend;
    };

    void beginFrame(Size /*viewSize*/, Color4B /*clearColor*/) override { calls.clear(); }
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override {
        // The quads are copied because the caller's array need only last as long as the call.
        calls.push_back({texture, std::vector<TexturedQuad>(quads, quads + count), blend});
        countDrawCall(count);
    }
    void endFrame() override { finishCounting(); }

    std::vector<Call> calls;
};

// Indexes into the position array of a TexturedQuad.
enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

// The axis-aligned rectangle a quad covers.
inline Rect quadBounds(const TexturedQuad& quad) {
    // Two opposite corners are enough only for a quad that is not rotated. A mirrored one would
    // give a negative width or height.
    const Vec2 bl = quad.position[kBottomLeft];
    const Vec2 tr = quad.position[kTopRight];
    return {bl.x, bl.y, tr.x - bl.x, tr.y - bl.y};
}

inline void expectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

}  // namespace hx::test
