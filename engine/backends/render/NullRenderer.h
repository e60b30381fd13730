#pragma once

#include "engine/backends/render/Renderer.h"

namespace hx {

// Draws nothing; keeps the draw-call and quad counters (the fastest backend, for tests and runs
// that need no pictures).
class NullRenderer : public Renderer {
public:
    void beginFrame(Size viewSizeInPoints, Color4B clearColor) override;
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override;
    void endFrame() override;
};

}  // namespace hx
