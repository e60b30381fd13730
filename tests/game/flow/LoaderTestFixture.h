/*
 * Gives each test that loads scenes a small data folder on disk and singletons in a known state.
 * SetUp clears the log and the singletons, makes the folders, sets the display globals and then
 * writes the shared files; the order matters, because atlas paths are built from textureSuffix, a
 * display global. A test adds its own files through the write helpers, then steps the director
 * with runSeconds. TearDown drops the director and the autoreleased objects first and deletes the
 * folder last.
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
#include "engine/assets/TextureCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXPlatformHelper.h"
#include "game/flow/HXMinigameRegistry.h"
#include "game/state/HXGameManager.h"
#include "tests/support/GameTestWorld.h"

// A data root written by the test (scene descriptions, atlases as real PNG and plist files, the
// interface font and the splash picture), a writable directory, fresh singletons and the display
// globals of a 1280 x 800 screen in English.
class LoaderTest : public ::testing::Test {
public:
    // One picture of an atlas made by writeAtlas. Sizes are whole pixels, as they are printed
    // straight into the plist text.
    struct FrameSpec {
        std::string name;  // with ".png"
        int width = 0;
        int height = 0;
    };

    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        // logHas searches the recent lines, so lines left by an earlier test would give false
        // matches.
        hx::Log::clearRecentLines();
        resetSingletons();
        root_ = hx::testsupport::makeTestFolders("hx_loader_");
        useScreen(1280, 800);
        writeSharedData();
    }

    void TearDown() override {
        // The director goes before the pool is drained, so that objects it releases through the
        // pool are freed while the folder still exists.
        hx::Director::resetShared();
        hx::AutoreleasePool::shared().drain();
        resetSingletons();
        resetDisplayGlobals();
        std::filesystem::remove_all(root_);
    }

    static void resetSingletons() { hx::testsupport::resetGameSingletons(); }

    // The display globals as launch computes them; the director's window gets the same size.
    static void useScreen(float width, float height) {
        // Starting from reset globals keeps a second call in one test free of the earlier screen's
        // values. Files stay where they are: if the new screen picks another textureSuffix, the
        // atlases have to be written again for it.
        resetDisplayGlobals();
        hx::Director::shared().setWinSize({width, height});
        computeDisplayGlobals({width, height}, "En");
    }

    void writeData(const std::string& name, const std::string& contents) const {
        const std::filesystem::path path = root_ / "data" / name;
        // The name may hold folders, as in "Scenes/a.xml", so the parents are made first; existing
        // ones are left alone.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete on return; a file of the same name is replaced.
        std::ofstream(path, std::ios::binary) << contents;
    }

    void writeScene(const std::string& name, const std::string& xml) const {
        writeData("Scenes/" + name + ".xml", xml);
    }

    void writePicture(const std::string& name, int width, int height) const {
        hx::Image picture;
        // Four bytes per pixel, all 255, make an opaque white picture: 64 x 64 takes 16384 bytes.
        // The cast comes first so that the product is computed in size_t.
        picture.initWithRawData(width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4, 255));
        const std::filesystem::path path = root_ / "data" / name;
        std::filesystem::create_directories(path.parent_path());
        picture.saveToPng(path.string());
    }

    // The atlas `atlas` of the current texture set: a 64 x 64 picture and a format-2 sheet.
    void writeAtlas(const std::string& atlas, const std::vector<FrameSpec>& frames) const {
        const std::string base = "Textures/" + textureSuffix + "/" + atlas + "-" + textureSuffix;
        writePicture(base + ".png", 64, 64);
        std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        plist += "<key>frames</key><dict>\n";
        // Frames all start at 0,0 and overlap in the picture, since just their names and sizes
        // differ. A 40 x 40 gear gets the frame {{0,0},{40,40}} and the source size {40,40}. Names
        // are not escaped, so they must be valid XML text.
        for (const FrameSpec& frame : frames) {
            const std::string size = std::to_string(frame.width) + "," + std::to_string(frame.height);
            plist += "<key>" + frame.name + "</key><dict><key>frame</key><string>{{0,0},{" + size +
                     "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>" +
                     "<key>sourceColorRect</key><string>{{0,0},{" + size + "}}</string><key>sourceSize</key><string>{" +
                     size + "}</string></dict>\n";
        }
        plist += "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>";
        plist += "<key>textureFileName</key><string>" + atlas + "-" + textureSuffix + ".png</string>";
        plist += "<key>size</key><string>{64,64}</string></dict>\n</dict></plist>\n";
        writeData(base + ".plist", plist);
    }

    // The shared atlases (the interface one with the three gears), the font page and the splash.
    void writeSharedData() const {
        writeAtlas("interface", {{"gear-1.png", 40, 40}, {"gear-2.png", 20, 20}, {"gear-3.png", 10, 10}});
        writeAtlas("items", {{"key.png", 16, 16}});
        writePicture(interfaceFontPngName, 8, 8);
        writeData(interfaceFontName,
                  "info face=\"Test\" size=12\ncommon lineHeight=20 base=16 scaleW=8 scaleH=8 pages=1\n"
                  "page id=0 file=\"europe.png\"\nchars count=0\n");
        writePicture("SplashScreens/1280x800.png", 32, 20);
    }

    static bool isCached(const std::string& picture) {
        // The key must match the cache's key exactly; nothing is loaded by asking.
        return hx::TextureCache::shared().textureForKey(picture) != nullptr;
    }

    static bool logHas(const std::string& text) {
        for (const std::string& line : hx::Log::recentLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static void postLayerDestroyed() { hx::NotificationCenter::shared().postNotification("LayerDestroyed"); }
    static void completeTextureLoads() { hx::TextureCache::shared().waitForAsyncLoads(); }

    // Frames of the director until `seconds` have passed.
    static void runSeconds(float seconds) {
        // The frame that crosses the limit still runs: 0.04 s takes three frames, starting at 0,
        // 0.0167 and 0.0333. Zero or less runs none.
        for (float passed = 0; passed < seconds; passed += kFrame) {
            hx::Director::shared().mainLoop(kFrame);
        }
    }

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};
