#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/ScriptText.h"
#include "tests/game/scene/SceneTestFixture.h"

// A HUD that writes down what the location asks of it while the player plays it.
class InteractionHud : public HXHUDLayer {
public:
    static InteractionHud* create() {
        auto* hud = hx::makeAutoreleased<InteractionHud>();
        hud->init();
        return hud;
    }

    void showInventory() override { calls.emplace_back("showInventory"); }
    void hideInventory() override { calls.emplace_back("hideInventory"); }
    void fadeInAll() override { calls.emplace_back("fadeInAll"); }
    void hideScreenText() override { calls.emplace_back("hideScreenText"); }
    void hideHint() override { calls.emplace_back("hideHint"); }
    void deselectItem() override { calls.emplace_back("deselectItem"); }
    void showPunishment() override { calls.emplace_back("showPunishment"); }
    void hidePunishment() override { calls.emplace_back("hidePunishment"); }
    void initHogLabels() override { calls.emplace_back("initHogLabels"); }
    void setLabelAtPosition(int position, const std::string& text, bool special) override {
        calls.push_back("setLabel(" + std::to_string(position) + "," + text + "," + (special ? "1" : "0") + ")");
    }
    void changeLabelAtPosition(int position, const std::string& text, bool special) override {
        calls.push_back("changeLabel(" + std::to_string(position) + "," + text + "," + (special ? "1" : "0") + ")");
    }
    void removeLabelAtPosition(int position) override {
        calls.push_back("removeLabel(" + std::to_string(position) + ")");
    }
    void addSimpleHOG(const std::string& goal, int total) override {
        calls.push_back("addSimpleHOG(" + goal + "," + std::to_string(total) + ")");
    }
    void showSimpleHOGTask() override { calls.emplace_back("showSimpleHOGTask"); }
    void hideSimpleHOGTask() override { calls.emplace_back("hideSimpleHOGTask"); }
    void updateSimpleHOG(int found) override { calls.push_back("updateSimpleHOG(" + std::to_string(found) + ")"); }

    [[nodiscard]] int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The calls that are not the screen-text and hint clean-up every tap starts with.
    [[nodiscard]] std::vector<std::string> meaningfulCalls() const {
        std::vector<std::string> kept;
        for (const std::string& call : calls) {
            if (call != "hideScreenText" && call != "hideHint") {
                kept.push_back(call);
            }
        }
        return kept;
    }

    std::vector<std::string> calls;
};

// Locations played through taps: a virtual wall clock, a recording HUD and host, and the frames
// the tap effects use. Positions are the engine's screen points (origin bottom left).
class LayerInteractionTest : public SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int64_t kEpoch = 1'000'000;

    void SetUp() override {
        SceneTest::SetUp();
        hx::Clock::shared().makeVirtual(kEpoch);
        HXPlatformHelper::setHost(&host_);
        addAtlas("effects", {{"touch_smoke", 20, 20}, {"hog_glow", 20, 20}});
    }

    void TearDown() override {
        if (layer_ != nullptr) {
            layer_->hud = nullptr;
        }
        hud_.reset();
        SceneTest::TearDown();
        HXPlatformHelper::setHost(nullptr);
        hx::Clock::shared().reset();
    }

    // Builds the location, hands it a recording HUD and enters it, as the loader's scene would.
    HXLayer* enter(const std::string& xml, const std::string& name = "test_location") {
        if (layer_ != nullptr) {
            layer_->hud = nullptr;
        }
        layer_ = buildScene(xml, name);
        hud_ = InteractionHud::create();
        layer_->hud = hud_.get();
        hud_->onEnter();
        layer_->onEnter();
        // The first frames: buttons built hidden finish their instant fades.
        step(kFrame);
        return layer_;
    }

    // Runs frames of 1/60 s until `seconds` have passed; the wall clock moves along.
    static void advance(float seconds) {
        for (float passed = 0; passed < seconds; passed += kFrame) {
            hx::Clock::shared().advance(kFrame);
            step(kFrame);
        }
    }

    // Where the node's position lies on the screen, moved by `offset`.
    [[nodiscard]] hx::Vec2 screenPointOf(const std::string& name, hx::Vec2 offset = {}) const {
        const hx::Node& target = node(*layer_, name);
        const hx::Vec2 position = target.getPosition();
        const hx::Node* parent = target.getParent();
        const hx::Vec2 world = parent == nullptr ? position : parent->convertToWorldSpace(position);
        return {world.x + offset.x, world.y + offset.y};
    }

    void tap(hx::Vec2 point) const { layer_->processTouch(point); }
    void tapOn(const std::string& name, hx::Vec2 offset = {}) const { tap(screenPointOf(name, offset)); }

    [[nodiscard]] static int32_t variable(const std::string& name) {
        return HXGameManager::sharedGameManager()->getVariable(name);
    }

    // The direct children of the layer at `zOrder`.
    [[nodiscard]] std::vector<hx::Node*> childrenAt(int zOrder) const {
        std::vector<hx::Node*> found;
        for (hx::Node* child : layer_->getChildren()) {
            if (child->getLocalZOrder() == zOrder) {
                found.push_back(child);
            }
        }
        return found;
    }

    [[nodiscard]] std::vector<std::string> hostCalls(const std::string& method) const {
        std::vector<std::string> args;
        for (const HXRecordingPlatformHost::Call& call : host_.calls()) {
            if (call.method == method) {
                args.push_back(call.args.empty() ? std::string() : call.args.front());
            }
        }
        return args;
    }

    HXRecordingPlatformHost host_;
    HXLayer* layer_ = nullptr;
    hx::RefPtr<InteractionHud> hud_;
};
