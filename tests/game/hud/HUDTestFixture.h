#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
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
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"
#include "game/state/HXGameManager.h"
#include "tests/support/GameTestWorld.h"
#include "tests/support/TestNames.h"

// A HUD on a chosen screen, built from in-memory atlases whose frames have known sizes, a
// monospaced test font and a string table written by the test; every singleton starts fresh.
class HUDTest : public ::testing::Test {
public:
    struct FrameSpec {
        std::string name;  // with ".png"
        float width = 0;
        float height = 0;
    };

    // Glyphs of the test font: every letter and digit 8 x 12, advance 10, line height 20.
    static constexpr float kLineHeight = 20;
    static constexpr float kFrame = 1.0f / 60.0f;

    // The interface atlas's frames used by the frame, the buttons and the test windows.
    static const std::vector<FrameSpec>& interfaceFrames() {
        static const std::vector<FrameSpec> frames = {
            {"prof_HUD.png", 200, 300},     {"talk_bubble.png", 266, 266},   {"panel.png", 1000, 120},
            {"decor-panel.png", 300, 20},   {"imp-left.png", 240, 200},      {"diary-closed.png", 80, 90},
            {"diary-opened-1.png", 60, 60}, {"diary-glow-1.png", 100, 100},  {"diary-opened-2.png", 70, 70},
            {"decor-diary.png", 120, 30},   {"imp-right.png", 260, 220},     {"flask-back.png", 90, 140},
            {"flask-1.png", 80, 130},       {"flask.png", 100, 160},         {"flask-star-1.png", 40, 40},
            {"flask-star-2.png", 40, 40},   {"decor-imp-left.png", 150, 50}, {"decor-imp-right.png", 150, 50},
            {"hint_glow.png", 120, 120},    {"text_back.png", 512, 100},     {"button-1-1.png", 200, 80},
            {"button-1-2.png", 180, 60},    {"button-5-1.png", 300, 70},     {"button-5-2.png", 280, 50},
            {"menu.png", 600, 500},
        };
        return frames;
    }

    static constexpr float kItemSide = 64;

protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        hx::Log::clearRecentLines();
        resetSingletons();
        root_ = hx::testsupport::makeTestFolders("hx_hud_");
        useScreen(1280, 800);
    }

    void TearDown() override {
        resetSingletons();
        resetDisplayGlobals();
        std::filesystem::remove_all(root_);
    }

    static void resetSingletons() { hx::testsupport::resetGameSingletons(); }

    // The display globals of a w x h screen (director window included), the atlases and the font.
    void useScreen(float width, float height) {
        resetDisplayGlobals();
        computeDisplayGlobals({width, height}, "En");
        hx::Director::shared().setWinSize({width, height});
        interfaceTextureName = "Textures/" + textureSuffix + "/interface-" + textureSuffix + ".png";
        itemsTextureName = "Textures/" + textureSuffix + "/items-" + textureSuffix + ".png";
        writeFont();
        registerAtlas(interfaceTextureName, interfaceFrames());
        std::vector<FrameSpec> items = {{"item_highlight.png", 90, 90}};
        for (const std::string name : {"a", "b", "c", "d", "key", "vial2", "flower7", "flower12", "eye"}) {
            items.push_back({name + "_item.png", kItemSide, kItemSide});
        }
        for (int i = 0; i < 11; ++i) {
            items.push_back({hx::test::numberedName("i", i) + "_item.png", kItemSide, kItemSide});
        }
        registerAtlas(itemsTextureName, items);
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

    // A HUD in a running scene of its own, with the saved inventory `savedItems`.
    HXHUDLayer* makeHUD(const std::string& savedItems = "") {
        destroyScene();
        HXGameManager::sharedGameManager()->saveInventory(savedItems);
        hx::Scene* scene = hx::Scene::create();
        HXHUDLayer* hud = HXHUDLayer::create();
        scene->addChild(hud, 20);
        hx::Director::shared().runWithScene(scene);
        return hud;
    }

    // Ends the HUD's scene, as leaving the location does: the HUD is destroyed.
    static void destroyScene() {
        hx::Director::shared().purge();
        hx::AutoreleasePool::shared().drain();
    }

    // Runs the actions for `seconds` in frames of 1/60 s. As on the headless player, pictures
    // asked for in a frame are decoded before the next one, which delivers them.
    static void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            hx::TextureCache::shared().waitForDecodes();
            hx::Scheduler::shared().update(kFrame);
        }
    }

    // A tap that ends at `p` (screen points) on the HUD.
    static void tap(HXHUDLayer* hud, hx::Vec2 p) {
        hx::Touch* touch = hx::makeAutoreleased<hx::Touch>(1, p);
        hud->onTouchesEnded({touch});
    }

    // The centre of the node's bounding box in screen points.
    static hx::Vec2 centreOf(const hx::Node* node) {
        const hx::Rect box = node->getBoundingBox();
        const hx::Vec2 local(box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height);
        return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(local) : local;
    }

    // Counts the posts of `name`.
    int* countPosts(const std::string& name) {
        counters_.push_back(std::make_unique<int>(0));
        int* counter = counters_.back().get();
        hx::NotificationCenter::shared().addObserver(counter, name, [counter](hx::Ref*) { ++*counter; });
        return counter;
    }

    void writeData(const std::string& name, const std::string& contents) const {
        const std::filesystem::path path = root_ / "data" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

private:
    static void registerAtlas(const std::string& picture, const std::vector<FrameSpec>& frames) {
        const std::string key = hx::FileUtils::shared().fullPathForFilename(picture);
        hx::Texture2D* texture = hx::TextureCache::shared().textureForKey(key);
        if (texture == nullptr) {
            constexpr int kSide = 64;
            texture = hx::Texture2D::createWithPixels(
                kSide, kSide, std::vector<uint8_t>(static_cast<std::size_t>(kSide * kSide * 4), 255));
            hx::TextureCache::shared().addTexture(texture, key);
        }
        for (const FrameSpec& frame : frames) {
            hx::SpriteFrameCache::shared().addSpriteFrame(
                hx::SpriteFrame::create(texture, hx::Rect(0, 0, frame.width, frame.height)), frame.name);
        }
    }

    void writeFont() const { hx::testsupport::writeTestFont(root_ / "data", interfaceFontName); }

    std::filesystem::path root_;
    std::vector<std::unique_ptr<int>> counters_;
};
