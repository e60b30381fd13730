/*
 * Fills an `HXLayer` from its parsed scene description. `build` drives it in a fixed order: the
 * steps that create sprites and labels enter them in the layer's name table, and the save list and
 * hidden-object task, read afterwards, look their names up there. Batches, the aux element and
 * close-ups all go through `addSprites`, which handles one element level and recurses through
 * `addSprite` for nested sprites, with `nesting_` guarding the depth. Results are left in the
 * layer's public tables, and the task tables are appended to, so a layer should be built once.
 */
#include "game/scene/HXSceneBuilder.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/scene/ScriptText.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXLocationName.h"
#include "game/state/HXXmlValues.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXLabel.h"
#include "game/widgets/HXSprite.h"

namespace {

using SceneType = HXLayer::SceneType;
using CoordType = HXLayer::CoordType;

constexpr std::size_t kBatchCapacity = 100;
// Used as "forever" inside a Sequence. The arrow's pulse takes at least 1.3 seconds, so this many
// rounds would last over 80 years.
constexpr unsigned kEndless = 2147483647;
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 800;

// Stacking among the layer's children. Close-up labels lie one above the close-up pictures so that
// text is not covered, the borders on the interface batch lie above both, and the close button
// lies above the borders.
constexpr int kBatchZOrder = 0;
constexpr int kLabelZOrder = 1;
constexpr int kParticleZOrder = 20;
constexpr int kAuxZOrder = 30;
constexpr int kCloseupBatchZOrder = 40;
constexpr int kCloseupLabelZOrder = 41;
constexpr int kInterfaceZOrder = 50;
constexpr int kCloseButtonZOrder = 55;
constexpr int kCloseButtonTag = 10;

// Draws lrand48() modulo `bound`.
float randomBelow(int bound) {
    return static_cast<float>(hx::Random::shared().below(bound));
}

// Any other word, or a missing attribute, gives left alignment.
hx::TextAlignment alignmentNamed(const std::string& align) {
    if (align == "right") {
        return hx::TextAlignment::Right;
    }
    if (align == "center") {
        return hx::TextAlignment::Center;
    }
    return hx::TextAlignment::Left;
}

// Clamped before the cast, because a plain cast would wrap: 300 becomes 255 here, where the cast
// alone would give 44.
uint8_t colourComponent(const HXAttributeNumbers& numbers, const pugi::xml_node& element, const char* name) {
    return static_cast<uint8_t>(std::clamp(numbers.wholeNumber(element, name, 0), 0, 255));
}

hx::Vec2 screenCentre() {
    return {screenSize.width / 2, screenSize.height / 2};
}

}  // namespace

// The design size of a close-up type, before scaling. Type 1, the default in `addCloseup`, and
// unknown types share the 800 x 600 case. The types must stay in step with `borderMetrics`, which
// picks the frame around the same rectangle.
hx::Size HXSceneBuilder::closeupSize(int type) {
    switch (type) {
        case 2:
            return {510, 510};
        case 3:
            return {450, 500};
        case 4:
            return {510, 376};
        case 5:
            return {1024, 548};
        case 6:
            return {502, 600};
        default:
            return {800, 600};
    }
}

// Shrinks a close-up that would take more than three quarters of the screen. Each test cuts by a
// fixed quarter instead of fitting exactly, and the width test sees the already reduced scale. On
// a 1280 x 800 screen at scale 1, type 5 passes the height test (548 against 600) but fails on
// width (1024 against 960), giving 0.75 and a width of 768. When both tests fail the result is
// 0.5625 of the scale.
float HXSceneBuilder::closeupScale(hx::Size designSize, hx::Size screen, float scale) {
    float c = scale;
    if (c * designSize.height > 0.75f * screen.height) {
        c *= 0.75f;
    }
    if (c * designSize.width > 0.75f * screen.width) {
        c *= 0.75f;
    }
    return c;
}

std::string HXSceneBuilder::atlasPicture(const std::string& file) {
    return "Textures/" + textureSuffix + "/" + file + "-" + textureSuffix + ".png";
}

// Whitespace separates the words and commas are merely deleted, so "a, b" gives two words but
// "a,b" gives the single word "ab". A comma standing alone leaves nothing and is dropped.
std::vector<std::string> HXSceneBuilder::wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        std::erase(word, ',');
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

// The layer's `locationName` must be set before the builder is constructed, because the path is
// put together once, here.
HXSceneBuilder::HXSceneBuilder(HXLayer& layer) : layer_(layer), numbers_("Scenes/" + layer.locationName + ".xml") {}

void HXSceneBuilder::readDescription(const std::string& name, pugi::xml_document& document) {
    const std::optional<std::string> file = HXLocationName::descriptionFile(name);
    if (!file) {
        // Emptied so that a document used before does not pass its old elements on to `build`.
        document.reset();
        return;
    }
    HXXmlValues::readFile(document, *file);
}

// The interface batch must exist before `addCloseups`, whose borders are added to it. The save
// list and the task need every sprite to be registered already. Scripts can come last because
// sprites refer to them only by name, inside the text of a `run_script` command.
void HXSceneBuilder::build(const pugi::xml_document& document) {
    readSceneType(document);
    layer_.interfaceBatch = hx::SpriteBatch::create(interfaceTextureName, kBatchCapacity);
    layer_.addChild(layer_.interfaceBatch, kInterfaceZOrder);
    addBatches(document);
    addParticleSystems(document);
    addAux(document);
    addCloseups(document);
    addSaveList(document);
    if (layer_.sceneType == SceneType::SimpleHog) {
        addSimpleHog(document.child("hog"));
    } else if (layer_.sceneType == SceneType::Hog) {
        addHogItems(document.child("hog"));
    }
    addScripts(document);
}

// A missing or unknown type leaves the location Plain, and `build` then ignores any "hog" element.
void HXSceneBuilder::readSceneType(const pugi::xml_document& document) {
    const std::string type = document.child("scene").attribute("type").as_string();
    layer_.sceneType = SceneType::Plain;
    if (type == "minigame") {
        layer_.sceneType = SceneType::Minigame;
    } else if (type == "simple_hog") {
        layer_.sceneType = SceneType::SimpleHog;
    } else if (type == "hog") {
        layer_.sceneType = SceneType::Hog;
    }
}

void HXSceneBuilder::addBatches(const pugi::xml_document& document) {
    for (const pugi::xml_node& element : document.children("batch")) {
        hx::SpriteBatch* batch =
            hx::SpriteBatch::create(atlasPicture(element.attribute("file").as_string()), kBatchCapacity);
        layer_.addChild(batch, kBatchZOrder);
        addSprites(element, batch, scaleFactor, screenCentre(), {kDesignWidth, kDesignHeight}, layer_.touchableSprites,
                   SceneType::Plain, nullptr, CoordType::Design);
    }
}

void HXSceneBuilder::addParticleSystems(const pugi::xml_document& document) {
    for (const pugi::xml_node& element : document.children("particle_system")) {
        const std::string file = element.attribute("file").as_string();
        std::string name = element.attribute("name").as_string();
        hx::ParticleSystem* system = hx::ParticleSystem::create("Effects/" + file + ".plist");
        const float x = numbers_.number(element, "x", 0);
        const float y = numbers_.number(element, "y", 0);
        // Converts from the design space, with its corner at the top left and y downwards, to the
        // screen with y upwards: (640, 400) lands on the screen centre, and a smaller y lands
        // higher.
        system->setPosition(screenSize.width / 2 + scaleFactor * (x - kDesignWidth / 2),
                            screenSize.height / 2 + scaleFactor * (kDesignHeight / 2 - y));
        system->setScale(scaleFactor);
        system->setPositionType(hx::ParticleSystem::PositionType::Relative);
        layer_.addChild(system, kParticleZOrder);
        // Without a name the system is known by its effect file. Two unnamed systems of the same
        // file share a key: both are children of the layer, but the table holds the later one.
        layer_.particleSystems[name.empty() ? file : name] = system;
    }
}

// The batch is created even when the description has no "aux" element; `addSprites` then gets a
// null node, which has no children to visit.
void HXSceneBuilder::addAux(const pugi::xml_document& document) {
    layer_.auxBatch = hx::SpriteBatch::create(interfaceTextureName, kBatchCapacity);
    layer_.addChild(layer_.auxBatch, kAuxZOrder);
    addSprites(document.child("aux"), layer_.auxBatch, scaleFactor, screenCentre(), {kDesignWidth, kDesignHeight},
               layer_.touchableSprites, SceneType::Plain, nullptr, CoordType::Design);
}

void HXSceneBuilder::addCloseups(const pugi::xml_document& document) {
    for (const pugi::xml_node& closeup : document.children("closeup")) {
        addCloseup(closeup);
    }
}

void HXSceneBuilder::addCloseup(const pugi::xml_node& closeup) {
    const std::string name = closeup.attribute("name").as_string();
    const int type = numbers_.wholeNumber(closeup, "type", 1);
    hx::SpriteBatch* batch =
        hx::SpriteBatch::create(atlasPicture(closeup.child("batch").attribute("file").as_string()), kBatchCapacity);
    layer_.addChild(batch, kCloseupBatchZOrder);
    layer_.closeupBatches[name] = batch;
    // These references stay valid while the tables grow, since `std::map` does not move its
    // elements. Tappable sprites of a close-up go into its own list, apart from the location's
    // `touchableSprites`.
    hx::RefVector<hx::Node>& nodes = layer_.closeupNodes[name];
    hx::RefVector<hx::Node>& touchable = layer_.closeupSprites[name];

    const hx::Size size = closeupSize(type);
    const float scale = closeupScale(size, screenSize, scaleFactor);
    // Slightly above the middle, as y grows upwards: 464 on a screen 800 high.
    const hx::Vec2 centre(0.5f * screenSize.width, 0.58f * screenSize.height);
    addSprites(closeup, batch, scale, centre, size, touchable, SceneType::Closeup, &nodes, CoordType::Design);
    addBorders(nodes, scale, centre, size, type);
    addCloseButton(name, scale, centre, size);
}

void HXSceneBuilder::addCloseButton(const std::string& closeupName, float scale, hx::Vec2 centre, hx::Size size) {
    HXButton* button = HXButton::create(HXButtonType::Close, "", interfaceFontName);
    button->setAnchorPoint({0.7f, 0.7f});
    // Above 0.5 the factor is halved, at or below it is used whole, so small screens keep a button
    // that can be hit: 1.0 gives 0.5, and 0.5 gives 0.5 as well.
    const float k = scaleFactor > 0.5f ? 0.5f * scaleFactor : scaleFactor;
    button->setScale(k * spriteScale);
    // Multiplied with the button's own scale this leaves 0.5 * k, so `spriteScale` cancels out for
    // the label.
    button->setLabelScale(0.5f / spriteScale);
    // The top right corner of the scaled close-up rectangle. The button starts invisible because
    // close-ups are built closed.
    button->setPosition(centre.x + 0.5f * scale * size.width, centre.y + 0.5f * scale * size.height);
    button->setTag(kCloseButtonTag);
    button->setInvisible();
    layer_.addChild(button, kCloseButtonZOrder);
    layer_.closeupButtons[closeupName] = button;
}

void HXSceneBuilder::addSaveList(const pugi::xml_document& document) {
    for (const std::string& word : wordsOf(document.child("save").text().as_string())) {
        if (hx::Node* sprite = listedSprite(word, "save")) {
            layer_.savedSprites.pushBack(sprite);
        }
    }
}

// The goal counts sprites, one per listed word. A word without a sprite is skipped before the
// count rises, so `hogItemCount` matches the entries in `hogSprites`. The sprites are also added
// to the saved ones, so the description need not repeat them in its save list.
void HXSceneBuilder::addSimpleHog(const pugi::xml_node& hog) {
    layer_.hogGoal = hog.attribute("goal").as_string();
    layer_.hogItemCount = 0;
    layer_.hogSprites.clear();
    for (const std::string& word : wordsOf(hog.child("sprites").text().as_string())) {
        hx::log("%s", word.c_str());
        hx::Node* sprite = listedSprite(word, "hog");
        if (sprite == nullptr) {
            continue;
        }
        ++layer_.hogItemCount;
        HXLayer::objectOf(sprite)->active = true;
        layer_.hogSprites.pushBack(sprite);
        layer_.savedSprites.pushBack(sprite);
    }
}

// `hogStrings`, `hogSpecial`, `hogTargets`, `hogRemaining` and `hogPositions` run parallel: index
// i in each is the i-th item, so every item must append to all five, even one whose targets were
// all skipped.
void HXSceneBuilder::addHogItems(const pugi::xml_node& hog) {
    layer_.hogSprites.clear();
    layer_.hogItemCount = 0;
    int slot = 0;
    for (const pugi::xml_node& item : hog.children("item")) {
        ++layer_.hogItemCount;
        layer_.hogStrings.push_back(wordsOf(item.attribute("strings").as_string()));
        const bool special = item.attribute("special").as_bool(false);
        std::vector<std::string> targets;
        for (const std::string& word : wordsOf(item.attribute("targets").as_string())) {
            hx::log("%s", word.c_str());
            hx::Node* sprite = listedSprite(word, "hog");
            if (sprite == nullptr) {
                continue;
            }
            targets.push_back(word);
            layer_.hogSprites.pushBack(sprite);
            layer_.savedSprites.pushBack(sprite);
            // Targets of a special item keep the active state their own element gave them.
            if (!special) {
                HXLayer::objectOf(sprite)->active = true;
            }
        }
        // Taken before `targets` is moved away below, after which its size can no longer be relied
        // on.
        const auto count = static_cast<int32_t>(targets.size());
        layer_.hogSpecial.push_back(special);
        layer_.hogTargets.push_back(std::move(targets));
        // The first `maxHogItems` items get a slot and a positive count; the others wait with
        // position -1 and the count negated. With room for 2 and items of 1, 3 and 2 targets,
        // `hogRemaining` becomes 1, 3, -2 and `hogPositions` 0, 1, -1.
        if (slot < maxHogItems) {
            layer_.hogRemaining.push_back(count);
            layer_.hogPositions.push_back(slot);
            ++slot;
        } else {
            layer_.hogPositions.push_back(-1);
            layer_.hogRemaining.push_back(-count);
        }
    }
}

void HXSceneBuilder::addScripts(const pugi::xml_document& document) {
    for (const pugi::xml_node& element : document.children("script")) {
        // Scripts with the same name replace one another, so the last one in the document counts.
        layer_.scripts[element.attribute("name").as_string()] = checkScript(removeTabs(element.text().as_string()));
    }
}

// Checks for the game record as well as the node, so callers may use `objectOf` on the result
// without a null test. `list` only labels the warning.
hx::Node* HXSceneBuilder::listedSprite(const std::string& name, const char* list) const {
    hx::Node* sprite = layer_.nodeByName(name);
    if (sprite == nullptr || HXLayer::objectOf(sprite) == nullptr) {
        hx::logWarning("%s: no sprite named %s, skipped", list, name.c_str());
        return nullptr;
    }
    return sprite;
}

// --- sprites and labels ---

void HXSceneBuilder::addSprites(const pugi::xml_node& node, hx::Node* parent, float scale, hx::Vec2 origin,
                                hx::Size size, hx::RefVector<hx::Node>& touchableList, SceneType type,
                                hx::RefVector<hx::Node>* closeupNodeList, CoordType coordType) {
    // Sprites are handled before labels whatever their order in the document, so a label with the
    // name of a sprite on the same level takes over its entry in the name table.
    const Frame frame{scale, origin, size};
    for (const pugi::xml_node& element : node.children("sprite")) {
        addSprite(element, parent, frame, touchableList, type, closeupNodeList, coordType);
    }
    for (const pugi::xml_node& element : node.children("label")) {
        addLabel(element, frame, type, closeupNodeList);
    }
}

void HXSceneBuilder::addSprite(const pugi::xml_node& element, hx::Node* parent, const Frame& frame,
                               hx::RefVector<hx::Node>& touchableList, SceneType type,
                               hx::RefVector<hx::Node>* closeupNodeList, CoordType coordType) {
    const std::string frameAttribute = element.attribute("frame").as_string();
    const std::string kind = element.attribute("type").as_string();
    // A lens or arrow has a fixed picture; its "frame" attribute then serves only as the fallback
    // for the name.
    std::string frameName = frameAttribute + ".png";
    if (kind == "lens") {
        frameName = "lupa-1.png";
    } else if (kind == "arrow") {
        frameName = "arrow.png";
    }
    std::string name = element.attribute("name").as_string();
    if (name.empty()) {
        name = frameAttribute;
    }
    hx::log("%s", frameName.c_str());

    HXSprite* sprite = HXSprite::createWithSpriteFrameName(frameName.c_str());
    // Must precede `place`, which measures the scaled bounding box.
    sprite->setScale(frame.scale * spriteScale);
    sprite->shown = true;
    sprite->selectable = false;
    place(*sprite, element, frame, coordType);
    if (const pugi::xml_attribute target = element.attribute("target")) {
        hx::log("target %s", target.as_string());
        // Only sprites and labels created so far can be found, so the target has to come earlier
        // in the build. Its position is copied without conversion between parents.
        if (hx::Node* other = layer_.nodeByName(target.as_string())) {
            sprite->setPosition(other->getPosition());
        } else {
            hx::logWarning("target: no sprite named %s, position kept", target.as_string());
        }
    }
    layer_.sprites[name] = sprite;
    sprite->objectName = name;

    applyAnchors(*sprite, element, coordType);
    applyLook(*sprite, element);
    if (const pugi::xml_attribute active = element.attribute("active")) {
        sprite->active = active.as_bool();
    }
    if (const pugi::xml_attribute shown = element.attribute("shown")) {
        sprite->shown = shown.as_bool();
        // Hidden by opacity alone; the visible flag is left as it is.
        if (!sprite->shown) {
            sprite->setOpacity(0);
        }
    }
    // The presence of the attribute is what counts: even with "false" the sprite becomes active
    // and tappable, overriding an "active" attribute read above.
    if (const pugi::xml_attribute selectable = element.attribute("selectable")) {
        sprite->selectable = selectable.as_bool();
        sprite->active = true;
        touchableList.pushBack(sprite);
    }

    const std::string link = element.attribute("link").as_string();
    if (kind == "lens") {
        layer_.savedSprites.pushBack(sprite);
        startLensAnimation(*sprite);
    } else if (kind == "arrow") {
        layer_.savedSprites.pushBack(sprite);
        startArrowPulse(*sprite);
        layer_.linkedSprites[link] = sprite;
        touchableList.pushBack(sprite);
        // Set before `applyTapScript`, so a script given in the element replaces this default
        // jump.
        sprite->script = "goto_scene(" + link + ");";
    }
    if (!link.empty()) {
        layer_.linkedSprites[link] = sprite;
    }
    layer_.allObjects.pushBack(sprite);
    if (type == SceneType::Closeup) {
        hideInCloseup(*sprite, *sprite, closeupNodeList);
    }
    parent->addChild(sprite, numbers_.wholeNumber(element, "z", 0));
    applyTapScript(*sprite, element, touchableList);

    // The sprite itself is already complete and stays; only its children are dropped. The counter
    // is raised just around the recursion, so siblings at one level see the same depth.
    if (nesting_ >= kMaxNesting) {
        hx::logWarning("%s: nested deeper than %d sprites, its children are left out", name.c_str(), kMaxNesting);
        return;
    }
    ++nesting_;
    // Children inherit the parent's scale, which already contains `spriteScale`. Dividing it out
    // here makes a child's own scale 1 and turns its offsets into the parent's units: with a
    // `spriteScale` of 2, x = 10 becomes 5. Origin and size are zero because Local placement does
    // not use them.
    addSprites(element, sprite, 1.0f / spriteScale, {0, 0}, {0, 0}, touchableList, type, closeupNodeList,
               CoordType::Local);
    --nesting_;
}

void HXSceneBuilder::addLabel(const pugi::xml_node& element, const Frame& frame, SceneType type,
                              hx::RefVector<hx::Node>* closeupNodeList) {
    const std::string key = element.attribute("string").as_string();
    const std::string text = HXGameManager::sharedGameManager()->stringByName(key);
    const float width = numbers_.number(element, "width", 0) * scaleFactor;
    HXLabel* label = HXLabel::create(text, width, alignmentNamed(element.attribute("align").as_string()));
    const std::string name = element.attribute("name").as_string();
    label->objectName = name.empty() ? key : name;

    // Uses `scaleFactor` and not the frame's scale, so text in a close-up that `closeupScale`
    // reduced keeps its size.
    label->setScale(numbers_.number(element, "scale", 1.0f) * scaleFactor);
    label->shown = true;
    if (const pugi::xml_attribute shown = element.attribute("shown")) {
        label->shown = shown.as_bool();
        if (!label->shown) {
            label->setOpacity(0);
        }
    }
    // "r" switches the colour on: without it "g" and "b" are ignored, and with it a missing
    // component is 0.
    if (element.attribute("r")) {
        label->setColor(hx::Color3B{colourComponent(numbers_, element, "r"), colourComponent(numbers_, element, "g"),
                                    colourComponent(numbers_, element, "b")});
    }
    place(*label, element, frame, CoordType::Design);
    layer_.allObjects.pushBack(label);
    layer_.sprites[label->objectName] = label;
    if (type == SceneType::Closeup) {
        hideInCloseup(*label, *label, closeupNodeList);
        // Labels become children of the layer itself, not of the batch holding the sprites, so
        // their z-order is chosen here to match.
        layer_.addChild(label, kCloseupLabelZOrder);
    } else {
        layer_.addChild(label, kLabelZOrder);
    }
}

// Design coordinates name the top left corner, so half the bounding box is added to reach the
// centre, and y is flipped. With the origin at (640, 400), scale 1 and a 1280 x 800 frame, a 60 x
// 40 picture at (100, 50) gets the position (130, 730). The box must therefore be measured after
// scaling and with a centred anchor.
void HXSceneBuilder::place(hx::Node& node, const pugi::xml_node& element, const Frame& frame,
                           CoordType coordType) const {
    const auto x = static_cast<float>(numbers_.wholeNumber(element, "x", 0));
    const auto y = static_cast<float>(numbers_.wholeNumber(element, "y", 0));
    if (coordType == CoordType::Design) {
        const hx::Size box = node.getBoundingBox().size;
        node.setPosition(frame.origin.x + frame.scale * (x - frame.size.width / 2) + box.width / 2,
                         frame.origin.y + frame.scale * (frame.size.height / 2 - y) - box.height / 2);
    } else if (coordType == CoordType::Local) {
        node.setPosition(frame.scale * x, frame.scale * y);
    }
}

// In Design coordinates the position moves along with the anchor so that the picture stays where
// `place` put it: 60 wide at x 130, an anchor change from 0.5 to 0 gives 100, its left edge. In
// Local coordinates there is no such shift, so the given point is where the new anchor lies.
void HXSceneBuilder::applyAnchors(HXSprite& sprite, const pugi::xml_node& element, CoordType coordType) const {
    const bool design = coordType == CoordType::Design;
    if (element.attribute("xAnc")) {
        const float a = numbers_.number(element, "xAnc", 0);
        const hx::Vec2 anchor = sprite.getAnchorPoint();
        if (design) {
            sprite.setPositionX(sprite.getPositionX() + (a - anchor.x) * sprite.getBoundingBox().size.width);
        }
        sprite.setAnchorPoint({a, anchor.y});
    }
    if (element.attribute("yAnc")) {
        const float a = numbers_.number(element, "yAnc", 0);
        const hx::Vec2 anchor = sprite.getAnchorPoint();
        if (design) {
            sprite.setPositionY(sprite.getPositionY() + (a - anchor.y) * sprite.getBoundingBox().size.height);
        }
        sprite.setAnchorPoint({anchor.x, a});
    }
}

// Comes after `place` and `applyAnchors`, which measured the box at the uniform scale. "xScale"
// and "yScale" replace that scale outright and are not multiplied by the screen's factors.
void HXSceneBuilder::applyLook(HXSprite& sprite, const pugi::xml_node& element) const {
    if (element.attribute("xScale")) {
        sprite.setScaleX(numbers_.number(element, "xScale", 0));
    }
    if (element.attribute("yScale")) {
        sprite.setScaleY(numbers_.number(element, "yScale", 0));
    }
    if (const pugi::xml_attribute xFlip = element.attribute("xFlip")) {
        sprite.setFlipX(xFlip.as_bool());
    }
    if (const pugi::xml_attribute yFlip = element.attribute("yFlip")) {
        sprite.setFlipY(yFlip.as_bool());
    }
    if (element.attribute("rotation")) {
        sprite.setRotation(numbers_.number(element, "rotation", 0));
    }
}

// Two actions run side by side, one changing the picture and one the position. The random delays
// (up to 0.29 and 0.98 seconds) and legs of 1 to 1.98 seconds keep several lenses out of step. The
// rise is 1.5% of the screen height, 12 for 800, and the second leg undoes it, so the lens does
// not drift.
void HXSceneBuilder::startLensAnimation(HXSprite& sprite) const {
    const float frameDelay = randomBelow(30) * 0.01f;
    sprite.runAction(hx::Sequence::create(
        hx::DelayTime::create(frameDelay),
        hx::Repeat::create(HXActionManager::frameAnimation("lupa-%d.png", 1, 9, 0.1f, false), kEndless)));

    const float bobDelay = randomBelow(50) * 0.02f;
    const float legSeconds = randomBelow(50) * 0.02f + 1.0f;
    const float lift = 0.015f * screenSize.height;
    auto* bob = hx::Sequence::create(hx::EaseInOut::create(hx::MoveBy::create(legSeconds, {0, lift}), 2.0f),
                                     hx::EaseInOut::create(hx::MoveBy::create(legSeconds, {0, -lift}), 2.0f));
    sprite.runAction(hx::Sequence::create(hx::DelayTime::create(bobDelay), hx::Repeat::create(bob, kEndless)));
}

// Reads the scale the sprite has now, so it must follow `applyLook`. The last step returns to
// exactly that value, which lets the pulse repeat without growing or shrinking the arrow.
void HXSceneBuilder::startArrowPulse(HXSprite& sprite) const {
    const float g = sprite.getScale();
    const float startDelay = randomBelow(50) * 0.04f;
    const float restSeconds = randomBelow(100) * 0.01f + 1.0f;
    auto* pulse = hx::Sequence::create(hx::DelayTime::create(restSeconds), hx::ScaleTo::create(0.1f, 1.05f * g),
                                       hx::ScaleTo::create(0.1f, 0.95f * g), hx::ScaleTo::create(0.1f, g));
    sprite.runAction(hx::Sequence::create(hx::DelayTime::create(startDelay), hx::Repeat::create(pulse, kEndless)));
}

// A script written in the element wins over the "script" attribute. The attribute holds just a
// name: "open" becomes "run_script(open);". With neither, the sprite's script and the list stay
// unchanged.
void HXSceneBuilder::applyTapScript(HXSprite& sprite, const pugi::xml_node& element,
                                    hx::RefVector<hx::Node>& touchableList) {
    const std::string childScript = element.child("script").text().as_string();
    const std::string scriptName = element.attribute("script").as_string();
    if (!childScript.empty()) {
        touchableList.pushBack(&sprite);
        sprite.script = checkScript(removeTabs(childScript));
    } else if (!scriptName.empty()) {
        touchableList.pushBack(&sprite);
        sprite.script = "run_script(" + scriptName + ");";
    }
}

// Hides the node whatever its "shown" attribute said. `object.shown` is left alone and so remains
// the record of whether it belongs on view once the close-up opens.
void HXSceneBuilder::hideInCloseup(hx::Node& node, HXObject& object, hx::RefVector<hx::Node>* closeupNodeList) {
    if (closeupNodeList != nullptr) {
        closeupNodeList->pushBack(&node);
    }
    object.inCloseup = true;
    node.setVisible(false);
    node.setOpacity(0);
}

// The suffix selects the border pictures: type 2 uses "border2-side.png", the default
// "border-side.png". Types 5 and 6 share their numbers and differ only in the pictures.
HXSceneBuilder::BorderMetrics HXSceneBuilder::borderMetrics(int closeupType) {
    switch (closeupType) {
        case 2:
            return {"2", 0.94f, 0.495f, 0.49f};
        case 3:
            return {"3", 0.89f, 0.51f, 0.497f};
        case 4:
            return {"4", 0.96f, 0.51f, 0.497f};
        case 5:
            return {"5", 0.93f, 0.505f, 0.487f};
        case 6:
            return {"6", 0.93f, 0.505f, 0.487f};
        default:
            return {"", 0.875f, 0.5063f, 0.4995f};
    }
}

void HXSceneBuilder::addBorders(hx::RefVector<hx::Node>& closeupNodeList, float scale, hx::Vec2 centre, hx::Size size,
                                int closeupType) {
    const BorderMetrics metrics = borderMetrics(closeupType);
    const std::string prefix = "border" + metrics.suffix;
    const float halfWidth = 0.5f * size.width * scale;
    const float topOffset = size.height * scale * metrics.topOffset;

    HXSprite* left = addBorder(closeupNodeList, prefix + "-side.png", scale, {centre.x - halfWidth, centre.y});
    left->setAnchorPoint({metrics.sideAnchorX, metrics.sideAnchorY});
    // The same side picture mirrored. Flipping does not move the anchor, so it is mirrored by hand
    // as 1 - x, which makes both sides overlap the close-up's edges equally.
    HXSprite* right = addBorder(closeupNodeList, prefix + "-side.png", scale, {centre.x + halfWidth, centre.y});
    right->setFlipX(true);
    right->setAnchorPoint({1 - metrics.sideAnchorX, metrics.sideAnchorY});
    addBorder(closeupNodeList, prefix + "-top.png", scale, {centre.x, centre.y + topOffset});
    addBorder(closeupNodeList, prefix + "-bottom.png", scale, {centre.x, centre.y - topOffset});
}

// Borders are entered only in the close-up's node list, not in the name table, so scripts cannot
// address them by name. They start transparent but, unlike the close-up's own sprites, keep their
// visible flag.
HXSprite* HXSceneBuilder::addBorder(hx::RefVector<hx::Node>& closeupNodeList, const std::string& frameName, float scale,
                                    hx::Vec2 position) {
    HXSprite* border = HXSprite::createWithSpriteFrameName(frameName.c_str());
    border->setScale(scale * spriteScale);
    border->setOpacity(0);
    border->setPosition(position);
    layer_.interfaceBatch->addChild(border);
    closeupNodeList.pushBack(border);
    return border;
}
