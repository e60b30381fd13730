#pragma once

#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/nodes/Node.h"

namespace hx {

// Keeps every draw call of a frame, for tests that check what nodes draw.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        Texture2D* texture = nullptr;
        std::vector<TexturedQuad> quads;
        BlendFunc blend;
    };

    void beginFrame(Size /*viewSizeInPoints*/, Color4B /*clearColor*/) override { calls.clear(); }
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override {
        countDrawCall(count);
        calls.push_back({texture, std::vector<TexturedQuad>(quads, quads + count), blend});
    }
    void endFrame() override { finishCounting(); }

    // One frame of `root` drawn from the world origin.
    void drawFrame(Node& root) {
        beginFrame({100, 100}, {});
        root.visit(*this, AffineTransform::identity());
        endFrame();
    }

    std::vector<Call> calls;
};

}  // namespace hx
