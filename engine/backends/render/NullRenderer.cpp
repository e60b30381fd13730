/*
 * Counts each non-empty batch of quads as one draw call and publishes the totals when the frame
 * ends, drawing nothing.
 */
#include "engine/backends/render/NullRenderer.h"

namespace hx {

void NullRenderer::beginFrame(Size /*viewSizeInPoints*/, Color4B /*clearColor*/) {}

void NullRenderer::drawQuads(Texture2D* /*texture*/, const TexturedQuad* quads, std::size_t count,
                             BlendFunc /*blend*/) {
    if (quads != nullptr && count > 0) {
        countDrawCall(count);
    }
}

void NullRenderer::endFrame() {
    finishCounting();
}

}  // namespace hx
