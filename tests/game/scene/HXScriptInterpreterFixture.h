#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/runtime/MessageBox.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXScriptInterpreter.h"
#include "game/scene/ScriptText.h"
#include "tests/game/scene/SceneTestFixture.h"

// A HUD that only writes down what the location's commands asked of it.
class RecordingHud : public HXHUDLayer {
public:
    static RecordingHud* create() {
        auto* hud = hx::makeAutoreleased<RecordingHud>();
        hud->init();
        return hud;
    }

    void showJournal() override { calls.emplace_back("showJournal"); }
    void hideHUD() override { calls.emplace_back("hideHUD"); }
    void showInventory() override { calls.emplace_back("showInventory"); }
    void hideInventory() override { calls.emplace_back("hideInventory"); }
    void showProf() override { calls.emplace_back("showProf"); }
    void hideProf() override { calls.emplace_back("hideProf"); }
    void showProfText(const std::string& key) override { calls.push_back("showProfText(" + key + ")"); }
    void hideProfText() override { calls.emplace_back("hideProfText"); }
    void showScreenText(const std::string& text) override { calls.push_back("showScreenText(" + text + ")"); }
    void fadeOutAll() override { calls.emplace_back("fadeOutAll"); }
    void showRateWindow() override { calls.emplace_back("showRateWindow"); }
    bool addPage(int32_t page) override {
        calls.push_back("addPage(" + std::to_string(page) + ")");
        return true;
    }
    void addItem(const std::string& name) override { calls.push_back("addItem(" + name + ")"); }
    void addItem(const std::string& name, hx::Vec2 from) override {
        calls.push_back("addItem(" + name + ", from)");
        flightStart = from;
    }
    void removeItem(const std::string& name) override { calls.push_back("removeItem(" + name + ")"); }
    [[nodiscard]] bool checkSelectedItem(const std::string& name) const override { return name == selectedItem; }

    std::vector<std::string> calls;
    std::string selectedItem;  // the inventory item the player holds
    hx::Vec2 flightStart;
};

// A small location on a 1280 x 800 screen, entered, with a recording HUD:
// lamp (active, shown), door (hidden: inactive, shown false, transparent), key with a nested
// ring, a label "note", the particle system "smoke", the close-up "desk" with a letter, and the
// named scripts "ring_bell" and "self" (which runs itself).
class ScriptInterpreterTest : public SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    static constexpr const char* kLocation = R"(<scene/>
        <batch file="loc">
            <sprite frame="lamp" x="100" y="100" active="true"/>
            <sprite frame="door" x="400" y="100" shown="false"/>
            <sprite frame="key" x="600" y="300"><sprite frame="ring" x="5" y="5"/></sprite>
            <label string="note_key" name="note" x="10" y="10"/>
        </batch>
        <particle_system file="smoke"/>
        <closeup name="desk" type="2"><batch file="desk"/><sprite frame="letter" active="true"/></closeup>
        <script name="ring_bell">sound(bell)</script>
        <script name="self">increase_variable(runs); run_script(self)</script>)";

    void SetUp() override {
        SceneTest::SetUp();
        addAtlas("loc", {{"lamp", 40, 40}, {"door", 100, 200}, {"key", 20, 10}, {"ring", 8, 8}});
        addAtlas("desk", {{"letter", 50, 30}});
        writeData("Localized/" + languageSuffix + "/strings.xml",
                  R"(<string name="greeting">Hello there</string><string name="note_key">Note</string>)");
        writeData("SFX/Sounds/bell.wav", "RIFF");
        HXGameManager::sharedGameManager()->initStringRoot();
        layer_ = buildScene(kLocation);
        hud_ = RecordingHud::create();
        layer_->hud = hud_.get();
        hud_->onEnter();
        layer_->onEnter();
    }

    void TearDown() override {
        HXScriptInterpreter::setLoaderSceneFactory(nullptr);
        if (layer_ != nullptr) {
            layer_->hud = nullptr;
        }
        hud_.reset();
        SceneTest::TearDown();
    }

    // Runs script text as a location stores it (normalised).
    void run(const std::string& script) const { layer_->runScript(checkScript(script)); }

    // Runs frames of 1/60 s until `seconds` have passed.
    static void advance(float seconds) {
        for (float passed = 0; passed < seconds; passed += kFrame) {
            step(kFrame);
        }
    }

    static bool variableIs(const std::string& name, const std::string& value) {
        return HXGameManager::sharedGameManager()->checkVariable(name, value);
    }

    // The texts of the message boxes shown, each checked to be a "Script error".
    static std::vector<std::string> scriptErrors() {
        std::vector<std::string> texts;
        for (const hx::MessageBox::Shown& box : hx::MessageBox::shownBoxes()) {
            EXPECT_EQ(box.title, "Script error") << box.text;
            texts.push_back(box.text);
        }
        return texts;
    }

    HXLayer* layer_ = nullptr;
    hx::RefPtr<RecordingHud> hud_;
};
