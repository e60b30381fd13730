#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "hosts/desktop/InspectorReport.h"
#include "hosts/desktop/InspectorTapMarks.h"

namespace hx {
class Label;
}

namespace hx::desktop {

// Draws an inspector report over the game's frame and in the panel to its right: outlines and
// names of the hit boxes, the object a tap at the pointer would reach, the objects it passes
// over, the pointer, the tap marks, and the panel's text. Text is drawn in the game's interface
// font once the game has loaded it (before that the overlay draws no text, so that it never
// loads anything the game would then find cached).
class InspectorOverlay {
public:
    static constexpr float kPanelWidth = 420;
    static constexpr float kTextHeight = 15;
    static constexpr float kMargin = 10;

    InspectorOverlay();
    ~InspectorOverlay();
    InspectorOverlay(const InspectorOverlay&) = delete;
    InspectorOverlay& operator=(const InspectorOverlay&) = delete;

    // `view` is the game's own size; the panel lies right of it.
    void draw(Renderer& renderer, Size view, const InspectorReport& report, const std::vector<InspectorMark>& marks);

private:
    void addOutline(const std::array<Vec2, 4>& corners, float width, Color4B color);
    void addLine(Vec2 from, Vec2 to, float width, Color4B color);
    void addObjects(const InspectorReport& report);
    void addPointerAndMarks(const InspectorReport& report, const std::vector<InspectorMark>& marks);
    // Queues a text with its top left (anchor) at `at`; dropped without a font.
    void addText(const std::string& text, Vec2 at, Vec2 anchor, Color4B color, float width = 0);
    void drawTexts(Renderer& renderer);
    [[nodiscard]] static bool fontReady();

    struct Text {
        std::string text;
        Vec2 at;
        Vec2 anchor;
        Color4B color;
        float width = 0;
    };

    std::vector<TexturedQuad> quads_;
    std::vector<Text> texts_;
    std::vector<RefPtr<Label>> labels_;  // reused from frame to frame, one per text
};

}  // namespace hx::desktop
