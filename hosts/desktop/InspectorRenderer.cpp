/*
 * Hands the game's drawing on to the wrapped renderer while counting it, then draws the overlay
 * straight to that inner renderer between the end of counting and the inner `endFrame`.
 */
#include "hosts/desktop/InspectorRenderer.h"

#include "hosts/desktop/Inspector.h"

namespace hx::desktop {

InspectorRenderer::InspectorRenderer(std::unique_ptr<Renderer> inner, const Inspector& inspector)
    : inner_(std::move(inner)), inspector_(inspector) {}

InspectorRenderer::~InspectorRenderer() = default;

void InspectorRenderer::beginFrame(Size viewSizeInPoints, Color4B clearColor) {
    view_ = viewSizeInPoints;
    // Kept for the whole frame, so that `endFrame` draws the overlay exactly when this frame was
    // widened for it.
    inspecting_ = inspector_.isEnabled();
    inner_->beginFrame(frameSize(view_, inspecting_), clearColor);
}

void InspectorRenderer::drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) {
    if (quads != nullptr && count > 0) {
        countDrawCall(count);
    }
    inner_->drawQuads(texture, quads, count, blend);
}

void InspectorRenderer::endFrame() {
    finishCounting();
    if (inspecting_) {
        overlay_.draw(*inner_, view_, inspector_.report(), inspector_.marks());
    }
    inner_->endFrame();
}

}  // namespace hx::desktop
