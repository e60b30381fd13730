/*
 * Builds one demo scene that puts many node kinds of the engine on screen at once. The entry point
 * picks a texture set and scales from the window size, stores them in a Layout, and hands that by
 * const reference to a chain of helpers that each add nodes to the same scene. The helpers look
 * pictures up by frame name in the shared SpriteFrameCache, so the atlas plists have to be loaded
 * before they run. Stacking comes from the z value given to addChild: background 0, pictures 1,
 * text 2, with the flask layers and particles going up to 4.
 */
#include "tools/showcase/ShowcaseScene.h"

#include <algorithm>
#include <pugixml.hpp>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"

namespace hx::showcase {
namespace {

// Positions are fractions of the window while sizes come from the two scales, so a node keeps its
// relative place at any window shape.
struct Layout {
    Size window;
    std::string suffix;
    float designScale;  // design space 1280 x 800 onto the window
    float spriteScale;  // sd pictures are half size

    // On a 1280 by 800 window, at(0.5, 0.5) gives (640, 400).
    [[nodiscard]] Vec2 at(float fx, float fy) const { return {fx * window.width, fy * window.height}; }
    // For pictures from the suffixed atlases only. Fonts and particles have no sd variant in their
    // paths, so they use designScale alone.
    [[nodiscard]] float pictureScale() const { return designScale * spriteScale; }
    // The suffix appears twice, as folder and as file ending: "interface" with ".png" in the hd
    // set gives Textures/hd/interface-hd.png.
    [[nodiscard]] std::string atlas(const std::string& name, const std::string& extension) const {
        return "Textures/" + suffix + "/" + name + "-" + suffix + extension;
    }
};

// The first string of a language's table, so each font shows text it was baked for.
std::string firstString(const std::string& language, const std::string& key) {
    const std::string xml = FileUtils::shared().getStringFromFile("Localized/" + language + "/strings.xml");
    pugi::xml_document document;
    document.load_buffer(xml.data(), xml.size());
    // Only direct children of the document are searched, and the first entry with a matching name
    // wins if there are duplicates.
    for (pugi::xml_node node : document.children("string")) {
        if (key == node.attribute("name").as_string()) {
            return node.text().as_string();
        }
    }
    // An empty table or an absent name ends here, and the key itself becomes the visible text. An
    // entry that exists but has no text returns an empty string instead.
    log("showcase: no string \"%s\" in %s", key.c_str(), language.c_str());
    return key;
}

void addInterfaceBatch(Scene* scene, const Layout& layout) {
    SpriteBatch* batch = SpriteBatch::create(layout.atlas("interface", ".png"));
    const std::vector<std::string> frames = {"button-1-1.png", "button-3-1.png", "flask.png", "diary-closed.png",
                                             "lupa-1.png",     "arrow.png",      "gear.png"};
    float x = 0.08f;
    for (const std::string& frame : frames) {
        if (SpriteFrameCache::shared().findSpriteFrame(frame) == nullptr) {
            log("showcase: the interface atlas has no %s", frame.c_str());
            continue;
        }
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setScale(layout.pictureScale() * 0.7f);
        sprite->setPosition(layout.at(x, 0.82f));
        batch->addChild(sprite);
        // Advances only after a sprite was placed, so a skipped frame leaves no gap. With all
        // seven found, x runs from 0.08 to 0.89.
        x += 0.135f;
    }
    scene->addChild(batch, 1);
}

void addItems(Scene* scene, const Layout& layout) {
    SpriteBatch* batch = SpriteBatch::create(layout.atlas("items", ".png"));
    const std::vector<std::string> items = {"key_item.png",  "lantern_item.png", "gear_item.png",
                                            "rose_item.png", "shears_item.png",  "pocket_watch_item.png"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(items[i]);
        sprite->setScale(layout.pictureScale() * 0.9f);
        // Six items span 0.1 to 0.65 of the width, which keeps the row left of the flask at 0.9.
        sprite->setPosition(layout.at(0.1f + 0.11f * static_cast<float>(i), 0.12f));
        batch->addChild(sprite);
    }
    scene->addChild(batch, 1);
}

void addLabels(Scene* scene, const Layout& layout) {
    const struct {
        const char* font;
        const char* language;
        float y;
    } lines[] = {{"Fonts/europe.fnt", "En", 0.64f},
                 {"Fonts/europe.fnt", "Ru", 0.54f},
                 {"Fonts/jp.fnt", "Ja", 0.44f},
                 {"Fonts/ko.fnt", "Ko", 0.34f}};
    for (const auto& line : lines) {
        const std::string text = firstString(line.language, "new_game") + " / " + firstString(line.language, "options");
        Label* label = Label::create(text, line.font, 0, TextAlignment::Left);
        // With the anchor on the left edge, lines of different length all start at 0.04 of the
        // width.
        label->setAnchorPoint({0, 0.5f});
        label->setScale(layout.designScale * 0.8f);
        label->setPosition(layout.at(0.04f, line.y));
        label->setColor({40, 24, 10});
        scene->addChild(label, 2);
    }
}

void addTalkBubble(Scene* scene, const Layout& layout) {
    const float ss = layout.spriteScale;
    NineSlice* bubble =
        NineSlice::createWithSpriteFrameName("talk_bubble.png", Rect(30 / ss, 30 / ss, 206 / ss, 206 / ss));
    bubble->setScale(layout.pictureScale());
    // Dividing by pictureScale cancels the setScale above, so the bubble covers 0.38 by 0.22 of
    // the window. At 480 by 320 the scale is 0.8, and a content width of 228 shows as 182.4.
    bubble->setContentSize(Size(0.38f * layout.window.width, 0.22f * layout.window.height) / layout.pictureScale());
    bubble->setPosition(layout.at(0.76f, 0.52f));
    scene->addChild(bubble, 1);
    Label* text = Label::create(firstString("En", "hint"), "Fonts/europe.fnt");
    text->setScale(layout.designScale);
    text->setColor({60, 30, 10});
    text->setPosition(layout.at(0.76f, 0.52f));
    scene->addChild(text, 2);
}

// The flask is three layers with the same position and scale, so they line up only while those
// stay equal. The z values 1, 2 and 3 put the level between back and front.
void addFlask(Scene* scene, const Layout& layout) {
    Sprite* back = Sprite::createWithSpriteFrameName("flask-back.png");
    back->setScale(layout.pictureScale());
    back->setPosition(layout.at(0.9f, 0.2f));
    scene->addChild(back, 1);
    ProgressBar* level = ProgressBar::create(Sprite::createWithSpriteFrameName("flask-1.png"));
    level->setType(ProgressBar::Type::Bar);
    level->setMidpoint({0.5f, 0});
    level->setBarChangeRate({0, 1});
    level->setPercentage(35);
    level->setScale(layout.pictureScale());
    level->setPosition(layout.at(0.9f, 0.2f));
    scene->addChild(level, 2);
    Sprite* front = Sprite::createWithSpriteFrameName("flask.png");
    front->setScale(layout.pictureScale());
    front->setPosition(layout.at(0.9f, 0.2f));
    scene->addChild(front, 3);
}

void addBackground(Scene* scene, const Layout& layout) {
    SpriteFrameCache::shared().addSpriteFramesWithFile(layout.atlas("greenhouse", ".plist"));
    // The background is optional: without its frame the scene is built with nothing at z 0.
    if (SpriteFrameCache::shared().findSpriteFrame("greenhouse_background.png") == nullptr) {
        return;
    }
    Sprite* background = Sprite::createWithSpriteFrameName("greenhouse_background.png");
    background->setScale(layout.pictureScale());
    background->setPosition(layout.at(0.5f, 0.5f));
    background->setOpacity(110);
    scene->addChild(background, 0);
}

}  // namespace

std::string textureSuffixFor(Size size) {
    // One short side is enough for sd, so 480 by 320 gets it, while exactly 400 on both sides gets
    // hd.
    return size.width < 400 || size.height < 400 ? "sd" : "hd";
}

Scene* createShowcaseScene(Size size) {
    // Taking the larger ratio makes the 1280 by 800 design cover the window instead of fitting
    // inside it: 1024 by 768 gives max(0.8, 0.96) = 0.96. The final 1 is a placeholder that the
    // next line replaces once the suffix is known.
    Layout layout{size, textureSuffixFor(size), std::max(size.width / 1280.0f, size.height / 800.0f), 1};
    layout.spriteScale = layout.suffix == "sd" ? 2.0f : 1.0f;
    SpriteFrameCache::shared().addSpriteFramesWithFile(layout.atlas("interface", ".plist"));
    SpriteFrameCache::shared().addSpriteFramesWithFile(layout.atlas("items", ".plist"));

    Scene* scene = Scene::create();
    addBackground(scene, layout);
    addInterfaceBatch(scene, layout);
    addItems(scene, layout);
    addLabels(scene, layout);
    addTalkBubble(scene, layout);
    addFlask(scene, layout);

    ParticleSystem* sparkles = ParticleSystem::create("Effects/sparkles.plist");
    sparkles->setScale(layout.designScale);
    // Same point as the flask, with z 4 drawing the particles over its front layer.
    sparkles->setPosition(layout.at(0.9f, 0.2f));
    scene->addChild(sparkles, 4);
    return scene;
}

}  // namespace hx::showcase
