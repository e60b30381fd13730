#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "game/scene/HXAttributeNumbers.h"
#include "game/scene/HXLayer.h"

class HXSprite;

// Builds a location from its scene description: the batches, particle systems, aux sprites,
// close-ups with their borders and close buttons, the save list, the hidden-object task and the
// named scripts, filling the layer's tables. Names the description uses that no sprite has are
// logged and skipped.
class HXSceneBuilder {
public:
    // Sprites nest at most this deep; deeper children are left out (logged) so that a broken
    // description cannot exhaust the stack.
    static constexpr int kMaxNesting = 32;

    // Design size of a close-up of `type` (1 to 6; anything else is type 1).
    [[nodiscard]] static hx::Size closeupSize(int type);
    // The close-up scale on a screen of `screen` points with the location scale `scale`.
    [[nodiscard]] static float closeupScale(hx::Size designSize, hx::Size screen, float scale);
    // "Textures/<suffix>/<file>-<suffix>.png".
    [[nodiscard]] static std::string atlasPicture(const std::string& file);
    // The white-space separated words of `text`, commas removed, empty words dropped.
    [[nodiscard]] static std::vector<std::string> wordsOf(const std::string& text);

    explicit HXSceneBuilder(HXLayer& layer);

    // Reads and parses "Scenes/<name>.xml" (HXXmlValues::readFile): the outcome is logged, a damaged
    // file keeps what parsed, as the location map reads it.
    static void readDescription(const std::string& name, pugi::xml_document& document);
    // Everything from the scene type to the named scripts.
    void build(const pugi::xml_document& document);

    void addSprites(const pugi::xml_node& node, hx::Node* parent, float scale, hx::Vec2 origin, hx::Size size,
                    hx::RefVector<hx::Node>& touchableList, HXLayer::SceneType type,
                    hx::RefVector<hx::Node>* closeupNodeList, HXLayer::CoordType coordType);
    void addBorders(hx::RefVector<hx::Node>& closeupNodeList, float scale, hx::Vec2 centre, hx::Size size,
                    int closeupType);

    // The border frames' suffix ("" for type 1 and any type outside 2 to 6), the side pieces'
    // anchor and how far the top and bottom pieces sit from the centre, in close-up heights.
    struct BorderMetrics {
        std::string suffix;
        float sideAnchorX = 0;
        float sideAnchorY = 0;
        float topOffset = 0;
    };
    [[nodiscard]] static BorderMetrics borderMetrics(int closeupType);

private:
    // Where the placement parameters of one addSprites call put things.
    struct Frame {
        float scale = 1;
        hx::Vec2 origin;
        hx::Size size;
    };

    void readSceneType(const pugi::xml_document& document);
    void addBatches(const pugi::xml_document& document);
    void addParticleSystems(const pugi::xml_document& document);
    void addAux(const pugi::xml_document& document);
    void addCloseups(const pugi::xml_document& document);
    void addCloseup(const pugi::xml_node& closeup);
    void addCloseButton(const std::string& closeupName, float scale, hx::Vec2 centre, hx::Size size);
    void addSaveList(const pugi::xml_document& document);
    void addSimpleHog(const pugi::xml_node& hog);
    void addHogItems(const pugi::xml_node& hog);
    void addScripts(const pugi::xml_document& document);

    void addSprite(const pugi::xml_node& element, hx::Node* parent, const Frame& frame,
                   hx::RefVector<hx::Node>& touchableList, HXLayer::SceneType type,
                   hx::RefVector<hx::Node>* closeupNodeList, HXLayer::CoordType coordType);
    void addLabel(const pugi::xml_node& element, const Frame& frame, HXLayer::SceneType type,
                  hx::RefVector<hx::Node>* closeupNodeList);
    void place(hx::Node& node, const pugi::xml_node& element, const Frame& frame, HXLayer::CoordType coordType) const;
    void applyAnchors(HXSprite& sprite, const pugi::xml_node& element, HXLayer::CoordType coordType) const;
    void applyLook(HXSprite& sprite, const pugi::xml_node& element) const;
    void startLensAnimation(HXSprite& sprite) const;
    void startArrowPulse(HXSprite& sprite) const;
    HXSprite* addBorder(hx::RefVector<hx::Node>& closeupNodeList, const std::string& frameName, float scale,
                        hx::Vec2 position);
    static void applyTapScript(HXSprite& sprite, const pugi::xml_node& element, hx::RefVector<hx::Node>& touchableList);
    static void hideInCloseup(hx::Node& node, HXObject& object, hx::RefVector<hx::Node>* closeupNodeList);
    // The sprite of that name for a list of the description; nullptr (logged) when there is none.
    [[nodiscard]] hx::Node* listedSprite(const std::string& name, const char* list) const;

    HXLayer& layer_;
    HXAttributeNumbers numbers_;
    int nesting_ = 0;
};
