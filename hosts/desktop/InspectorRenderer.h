#pragma once

#include <memory>

#include "engine/backends/render/Renderer.h"
#include "hosts/desktop/InspectorOverlay.h"

namespace hx::desktop {

class Inspector;

// Stands in front of the player's renderer: while the inspector is on, each frame is widened by
// the inspector's panel and the overlay is drawn over the game's picture before the frame ends.
// The draw counters are the game's own (the overlay is not counted), so the dump's `render`
// key reads the same with the inspector on or off.
class InspectorRenderer : public Renderer {
public:
    InspectorRenderer(std::unique_ptr<Renderer> inner, const Inspector& inspector);
    ~InspectorRenderer() override;
    InspectorRenderer(const InspectorRenderer&) = delete;
    InspectorRenderer& operator=(const InspectorRenderer&) = delete;

    void beginFrame(Size viewSizeInPoints, Color4B clearColor) override;
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override;
    void endFrame() override;
    [[nodiscard]] Image captureFrame() override { return inner_->captureFrame(); }

    // The frame's size for a view of `view`, with the panel beside it when it shows.
    [[nodiscard]] static Size frameSize(Size view, bool panelShown) {
        return panelShown ? Size{view.width + InspectorOverlay::kPanelWidth, view.height} : view;
    }

private:
    std::unique_ptr<Renderer> inner_;
    const Inspector& inspector_;
    InspectorOverlay overlay_;
    Size view_;
    bool inspecting_ = false;  // the inspector was on when the frame began
};

}  // namespace hx::desktop
