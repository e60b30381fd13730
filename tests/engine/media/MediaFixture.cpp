/*
 * Gives each media test its own temporary folder and fresh engine singletons, and writes the
 * pictures and texts that the tests load. SetUp points FileUtils at the new folder, so tests can
 * load files by relative names. TearDown resets the singletons before it deletes the folder.
 */
#include "MediaFixture.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <fstream>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/runtime/Scheduler.h"

namespace hx {

namespace {

// The pool is drained first so that autoreleased objects go before the caches and managers do, and
// once more for whatever those resets put into it.
void resetEngine() {
    AutoreleasePool::shared().drain();
    SpriteFrameCache::resetShared();
    TextureCache::resetShared();
    ActionManager::resetShared();
    Scheduler::resetShared();
    AutoreleasePool::shared().drain();
}

}  // namespace

void MediaFixture::SetUp() {
    static int counter = 0;
    // The process id separates test programs that run at the same time, and the counter separates
    // the tests within one process.
    directory_ = std::filesystem::temp_directory_path() /
                 ("hx-media-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(directory_);
    FileUtils::resetShared();
    // These settings belong to the new shared instance, so they have to follow the reset.
    FileUtils::shared().setPopupNotify(false);
    FileUtils::shared().setDataRoot(directory_.string());
    resetEngine();
    Log::setEcho(false);
    Log::clearRecentLines();
}

void MediaFixture::TearDown() {
    resetEngine();
    FileUtils::resetShared();
    Log::setEcho(true);
    std::error_code ignored;
    // With an error code remove_all reports failure without throwing, so a folder that cannot be
    // deleted does not fail the test.
    std::filesystem::remove_all(directory_, ignored);
}

std::string MediaFixture::writePng(const std::string& name, int width, int height, Color4B color) const {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    }
    return writePng(name, width, height, rgba);
}

std::string MediaFixture::writePng(const std::string& name, int width, int height,
                                   const std::vector<uint8_t>& rgba) const {
    const std::string path = pathOf(name);
    // The name may contain folders, as in "Effects/fire.plist", and neither writer creates those
    // by itself.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Rows are packed, width * 4 bytes each. EXPECT is used because ASSERT needs a function that
    // returns void.
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0) << path;
    return path;
}

std::string MediaFixture::writeText(const std::string& name, const std::string& text) const {
    const std::string path = pathOf(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

bool MediaFixture::logContains(const std::string& text) {
    for (const std::string& line : Log::recentLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void MediaFixture::drainPool() {
    AutoreleasePool::shared().drain();
}

// The arguments are inserted without escaping, so `frames` must already be well-formed key and
// value elements.
std::string sheetPlist(const std::string& frames, int format, const std::string& textureFileName) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
           frames + R"(</dict>
<key>metadata</key><dict>
<key>format</key><integer>)" +
           std::to_string(format) + R"(</integer>
<key>textureFileName</key><string>)" +
           textureFileName + R"(</string>
</dict></dict></plist>)";
}

}  // namespace hx
