/*
 * Registers the fallback sections of the player's dump. Each section is a function that builds its
 * JSON when called, so it shows the game as it is at that moment and not at registration. Most
 * read state shared by the whole program, such as the Director, the stage, the message boxes and
 * the game's globals. Those about the running location go through one lookup and give an empty
 * object or null when it finds nothing. Only the perf and host sections hold on to objects handed
 * in by the caller, which is why their keys are returned.
 */
#include "hosts/desktop/PlayerDumpSections.h"

#include <algorithm>
#include <utility>

#include "engine/backends/render/Renderer.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/flow/HXLoader.h"
#include "game/flow/HXMinigameRegistry.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXLayerDump.h"
#include "game/state/HXGameManager.h"
#include "hosts/desktop/DumpRegistry.h"
#include "hosts/desktop/FrameStats.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

using nlohmann::json;

json messageBoxes() {
    // Starting from an array makes the section [] and not null when no box is shown.
    json boxes = json::array();
    for (const auto& box : MessageBox::shownBoxes()) {
        boxes.push_back({{"title", box.title}, {"text", box.text}});
    }
    return boxes;
}

// Null both when there is no location layer and when that layer is not an HXLayer, so callers need
// a single check.
const HXLayer* location() {
    return dynamic_cast<const HXLayer*>(StageQuery::locationLayer());
}

// The loading screen has no location layer: its scene holds the loader.
bool holdsLoader(const Scene& scene) {
    const auto& children = scene.getChildren();
    // Only direct children of the scene are looked at; a loader nested deeper is not found.
    return std::any_of(children.begin(), children.end(),
                       [](const Node* child) { return dynamic_cast<const HXLoader*>(child) != nullptr; });
}

// With a scene, the location's own description is the base and "class" and "transitioning" are set
// on top, replacing equal keys. A layer that is not an HXLayer contributes no description but
// still gives its class name.
json scene() {
    const Scene* current = StageQuery::currentScene();
    if (current == nullptr) {
        return {{"class", nullptr}, {"transitioning", Director::shared().isTransitioning()}};
    }
    const Node* layer = StageQuery::locationLayer();
    json result = location() != nullptr ? HXLayerDump::scene(*location()) : json::object();
    // The loader is looked for only when there is no location layer. Otherwise the name is that of
    // the layer, or of the scene itself when it has neither layer nor loader.
    result["class"] = layer == nullptr && holdsLoader(*current)
                          ? "HXLoader"
                          : StageQuery::className(layer != nullptr ? *layer : *current);
    result["transitioning"] = Director::shared().isTransitioning();
    return result;
}

// A section of the running location layer, or an empty object when none runs.
template <json (*section)(const HXLayer&)>
json ofLocation() {
    // The section is a template argument, so each use is a plain function without captures that
    // can be registered by name.
    const HXLayer* layer = location();
    return layer != nullptr ? section(*layer) : json::object();
}

// The running minigame: its location, its complete flag and its board (the class's own members),
// or null when the running location is no minigame with a class.
json minigame() {
    const HXLayer* layer = location();
    if (layer == nullptr) {
        return nullptr;
    }
    // A null board means the layer has no minigame class, and the whole section becomes null.
    json board = HXMinigameRegistry::shared().boardOf(*layer);
    if (board.is_null()) {
        return nullptr;
    }
    return {{"location", layer->locationName}, {"complete", layer->minigameComplete}, {"board", std::move(board)}};
}

json globals() {
    return {
        {"screenSize", {screenSize.width, screenSize.height}},
        {"scaleFactor", scaleFactor},
        {"spriteScale", spriteScale},
        {"textureSuffix", textureSuffix},
        {"languageSuffix", languageSuffix},
        {"interfaceFontName", interfaceFontName},
        {"interfaceFontPngName", interfaceFontPngName},
        {"maxHogItems", maxHogItems},
        {"nextScene", nextScene},
        {"texturesLoaded", texturesLoaded},
        {"interfaceTextureName", interfaceTextureName},
        {"itemsTextureName", itemsTextureName},
    };
}

json render() {
    const Renderer* renderer = Director::shared().getRenderer();
    if (renderer == nullptr) {
        // A discarded value is not a JSON null; is_discarded() tells the two apart. This case
        // needs a missing renderer: a NullRenderer is still a renderer and reports its counts.
        return json(json::value_t::discarded);
    }
    return {{"drawCalls", renderer->drawCallsLastFrame()}, {"quads", renderer->quadsLastFrame()}};
}

json hostCalls(const HXRecordingPlatformHost& host) {
    json calls = json::array();
    for (const auto& call : host.calls()) {
        calls.push_back({{"method", call.method}, {"args", call.args}});
    }
    return {{"calls", calls}};
}

}  // namespace

std::vector<std::string> PlayerDumpSections::addDefaults(DumpRegistry& registry, FrameStats& stats,
                                                         const HXRecordingPlatformHost& host) {
    // Nothing in this group captures anything, so these sections do not depend on the life of one
    // player and their keys are not reported.
    registry.addDefault("time", [] { return json(Director::shared().getGameTime()); });
    registry.addDefault("frame", [] { return json(Director::shared().getTotalFrames()); });
    registry.addDefault("log", [] { return json(Log::recentLines()); });
    registry.addDefault("messageBoxes", messageBoxes);
    registry.addDefault("scene", scene);
    registry.addDefault("objects", ofLocation<HXLayerDump::objects>);
    registry.addDefault("closeups", ofLocation<HXLayerDump::closeups>);
    registry.addDefault("particles", ofLocation<HXLayerDump::particles>);
    registry.addDefault("minigame", minigame);
    registry.addDefault("globals", globals);
    registry.addDefault("render", render);
    registry.addDefault("audio", [] { return HXGameManager::dumpAudioJson(); });
    registry.addDefault("game", [] { return HXGameManager::sharedGameManager()->dumpJson(); });

    std::vector<std::string> bound;
    // The section keeps a reference to `stats`, so it must be removed before `stats` is destroyed.
    // The key is reported only if it was really added; otherwise the caller would take away a
    // section that belongs to the game.
    if (registry.addDefault("perf", [&stats] { return stats.report(); })) {
        bound.emplace_back("perf");
    }
    if (registry.addDefault("host", [&host] { return hostCalls(host); })) {
        bound.emplace_back("host");
    }
    return bound;
}

}  // namespace hx::desktop
