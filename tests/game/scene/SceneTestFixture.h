#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"
#include "tests/support/GameTestWorld.h"
#include "tests/support/SavedFiles.h"

// A location built from a scene description written by the test: fresh singletons, a temporary
// data root and writable directory, the display globals of a chosen screen, in-memory atlases
// (one texture per atlas, frames registered by name) and a monospaced interface font.
class SceneTest : public ::testing::Test {
public:
    struct FrameSpec {
        std::string name;  // without ".png"
        float width = 0;
        float height = 0;
    };

    // Glyphs of the test font: every letter and digit 8 x 12, advance 10, line height 20.
    static constexpr float kGlyphAdvance = 10;
    static constexpr float kLineHeight = 20;

protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        hx::Log::clearRecentLines();
        resetSingletons();
        root_ = hx::testsupport::makeTestFolders("hx_scene_");
        hx::Random::shared().seed(7);
        useScreen(1280, 800);
    }

    void TearDown() override {
        layers_.clear();
        hx::AutoreleasePool::shared().drain();
        resetSingletons();
        resetDisplayGlobals();
        std::filesystem::remove_all(root_);
    }

    static void resetSingletons() { hx::testsupport::resetGameSingletons(); }

    // The display globals of a w x h screen, with the interface atlas and font for it.
    void useScreen(float width, float height) {
        resetDisplayGlobals();
        computeDisplayGlobals({width, height}, "En");
        interfaceTextureName = "Textures/" + textureSuffix + "/interface-" + textureSuffix + ".png";
        writeFont();
        addInterfaceAtlas();
    }

    // Registers the atlas `file` (as a batch element names it) with these frames.
    void addAtlas(const std::string& file, const std::vector<FrameSpec>& frames) {
        registerAtlas("Textures/" + textureSuffix + "/" + file + "-" + textureSuffix + ".png", frames);
    }

    void writeData(const std::string& name, const std::string& contents) const {
        const std::filesystem::path path = root_ / "data" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    // The string table of the current language: key -> text.
    void writeStrings(const std::vector<std::pair<std::string, std::string>>& entries) const {
        std::string xml;
        for (const auto& [key, text] : entries) {
            xml += "<string name=\"" + key + "\">" + text + "</string>\n";
        }
        writeData("Localized/" + languageSuffix + "/strings.xml", xml);
        HXGameManager::sharedGameManager()->initStringRoot();
    }

    void writeScene(const std::string& name, const std::string& xml) const {
        writeData("Scenes/" + name + ".xml", xml);
    }

    // Builds the location `name` as the loader would (with `nextScene` set to it) and keeps it alive.
    HXLayer* build(const std::string& name) {
        nextScene = name;
        HXLayer* layer = HXLayer::createWithName(name);
        layers_.emplace_back(layer);
        return layer;
    }

    // Writes `xml` as the description of "test_location" and builds it.
    HXLayer* buildScene(const std::string& xml, const std::string& name = "test_location") {
        writeScene(name, xml);
        return build(name);
    }

    // Destroys the layers built so far, as leaving the scene would (their destructors save them).
    void destroyLayers() {
        for (const auto& layer : layers_) {
            layer->cleanup();
        }
        layers_.clear();
        hx::AutoreleasePool::shared().drain();
    }

    [[nodiscard]] std::string savedProfile() const {
        return hx::testsupport::readSavedFile(root_ / "save" / "current_profile.xml");
    }

    // One frame of the engine's scheduler (actions, then updates).
    static void step(float dt) { hx::Scheduler::shared().update(dt); }

    static HXObject& object(const HXLayer& layer, const std::string& name) {
        HXObject* found = layer.objectByName(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no object " << name;
            static HXObject none;
            return none;
        }
        return *found;
    }

    static hx::Node& node(const HXLayer& layer, const std::string& name) {
        hx::Node* found = layer.nodeByName(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no node " << name;
            static hx::RefPtr<hx::Node> none(hx::Node::create());
            return *none;
        }
        return *found;
    }

    static bool logHas(const std::string& text) { return hx::testsupport::logHas(text); }

private:
    void registerAtlas(const std::string& picture, const std::vector<FrameSpec>& frames) {
        const std::string key = hx::FileUtils::shared().fullPathForFilename(picture);
        hx::Texture2D* texture = hx::TextureCache::shared().textureForKey(key);
        if (texture == nullptr) {
            constexpr int kSide = 256;
            texture = hx::Texture2D::createWithPixels(
                kSide, kSide, std::vector<uint8_t>(static_cast<std::size_t>(kSide * kSide * 4), 255));
            hx::TextureCache::shared().addTexture(texture, key);
        }
        for (const FrameSpec& frame : frames) {
            hx::SpriteFrameCache::shared().addSpriteFrame(
                hx::SpriteFrame::create(texture, hx::Rect(0, 0, frame.width, frame.height)), frame.name + ".png");
        }
    }

    void addInterfaceAtlas() {
        std::vector<FrameSpec> frames = {{"arrow", 40, 60}, {"button-6-1", 60, 60}, {"button-6-2", 50, 50}};
        for (int i = 1; i <= 9; ++i) {
            frames.push_back({"lupa-" + std::to_string(i), 50, 50});
        }
        for (const std::string suffix : {"", "2", "3", "4", "5", "6"}) {
            frames.push_back({"border" + suffix + "-side", 30, 400});
            frames.push_back({"border" + suffix + "-top", 600, 20});
            frames.push_back({"border" + suffix + "-bottom", 600, 24});
        }
        registerAtlas(interfaceTextureName, frames);
    }

    void writeFont() const { hx::testsupport::writeTestFont(root_ / "data", interfaceFontName); }

    std::filesystem::path root_;
    std::vector<hx::RefPtr<HXLayer>> layers_;
};
