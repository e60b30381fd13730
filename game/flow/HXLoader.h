#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace hx {
class Ref;
class Scene;
}  // namespace hx

class HXHUDLayer;
class HXLayer;

// The loading screen through which every change of location goes. Whoever switches location sets
// `nextScene` and fades to `HXLoader::scene()`. The loader reads the next description, fades the
// sound out, waits for "LayerDestroyed" (the previous location is gone), swaps the location
// atlases in `texturesLoaded` for the next ones (loaded asynchronously, their sheets parsed on a
// worker as well, with the interface atlas, items atlas and font on the first load), hands the music and looped effects
// over, and fades to the next scene: a minigame, the title scene or a plain location. Its HUD, its location and the
// fade are built on three frames in turn.
class HXLoader : public hx::Layer {
public:
    // A scene holding a new loader.
    static hx::Scene* scene();
    // Autoreleased; nullptr when init fails.
    static HXLoader* create();

    // The scene a location name leads to: a registered minigame, the title scene when the
    // description's type is "start_scene", or else a plain location. The loader builds the same
    // scene in stages: the HUD, then `createLocationLayer` under it.
    static hx::Scene* sceneForLocation(const std::string& locationName, bool startScene);
    // Whether that scene is the title (a minigame location stays a minigame whatever its type).
    static bool leadsToTitle(const std::string& locationName, bool startScene);
    // The location layer of the choice: a registered minigame or a plain location.
    static HXLayer* createLocationLayer(const std::string& locationName);
    // "Textures/<suffix>/<atlas>-<suffix>" for the current texture set.
    [[nodiscard]] static std::string atlasBaseName(const std::string& atlas);

    HXLoader() = default;
    ~HXLoader() override;
    HXLoader(const HXLoader&) = delete;
    HXLoader& operator=(const HXLoader&) = delete;

    bool init() override;

    void layerDestructorCallBack(hx::Ref* sender);
    void removeOldTextures();
    void loadNewTextures();
    void loadTexturesFromNode(const pugi::xml_node& node);
    void loadingCallBack(hx::Ref* sender);

    // --- fields, in declaration order ---
    pugi::xml_document sceneDocument;
    std::string nextTrack;
    std::vector<std::string> loopEffects;
    std::vector<std::string> pendingAtlases;
    int32_t texturesExpected = 0;
    int32_t texturesArrived = 0;
    bool isStartScene = false;
    bool layerDestroyedSeen = false;
    bool interfaceAtlasCached = false;
    bool itemsAtlasCached = false;

    // Gear and splash picture placement, relative to the first gear's scaled width.
    static constexpr float kGearTurnSeconds = 5.0f;
    static constexpr float kSmallGearTurnSeconds = 2.01f;
    static constexpr float kFadeSeconds = 1.0f;

private:
    void replaceUnknownLocation();
    void readDescription();
    void handOverSoundOut();
    void addLoadingPicture();
    void addGears();
    void addSplash();
    // Starts an asynchronous load of `picture` that calls back into loadingCallBack.
    void requestTexture(const std::string& picture);
    // The shared atlas `atlas` ("interface" or "items"): names set, loaded when not cached.
    // Returns whether it was cached.
    bool requestSharedAtlas(const std::string& atlas, std::string& textureName, std::string& plistName,
                            const char* logLine);
    void finishLoading();
    void buildNextScene();
    void enterNextScene();
    void handOverSoundIn();
    void addLoadedSpriteFrames();

    std::vector<hx::TextureCache::RequestId> requests_;
    bool finished_ = false;
    hx::RefPtr<HXHUDLayer> stagedHud_;   // built on the frame the textures are in
    hx::RefPtr<hx::Scene> stagedScene_;  // built on the next, entered on the one after
};
