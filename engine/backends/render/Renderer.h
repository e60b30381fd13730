#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Image.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace hx {

class Texture2D;

// One textured quad in world points: corners bottom-left, bottom-right, top-left, top-right,
// with texture coordinates in [0, 1] (v down) and a colour that multiplies the texels. The colour
// is straight (not premultiplied): a sprite's tint with its opacity as alpha.
struct TexturedQuad {
    Vec2 position[4];
    Vec2 texCoord[4];
    Color4B color[4];
};

// GL-style blend factors, as sprite sheets and particle files give them (770 = src alpha, ...).
struct BlendFunc {
    uint32_t source = 1;           // GL_ONE (textures carry premultiplied alpha)
    uint32_t destination = 0x303;  // GL_ONE_MINUS_SRC_ALPHA
    static constexpr BlendFunc alphaPremultiplied() { return {1, 0x303}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {0x302, 0x303}; }
    static constexpr BlendFunc additive() { return {0x302, 1}; }
    constexpr bool operator==(const BlendFunc&) const = default;
};

// What the nodes draw through. Each `drawQuads` call is one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Size viewSizeInPoints, Color4B clearColor) = 0;
    // A null texture draws the quads in their colour alone.
    virtual void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) = 0;
    virtual void endFrame() = 0;
    // The last frame's pixels, top row first and opaque; empty when this renderer keeps none.
    [[nodiscard]] virtual Image captureFrame() { return {}; }
    // Writes the last frame as PNG; false (and logged) when there are no pixels or the file fails.
    bool writePng(const std::string& path);

    [[nodiscard]] std::size_t drawCallsLastFrame() const { return lastDrawCalls_; }
    [[nodiscard]] std::size_t quadsLastFrame() const { return lastQuads_; }

protected:
    // Backends call these to keep the counters.
    void countDrawCall(std::size_t quads) {
        ++drawCalls_;
        quads_ += quads;
    }
    void finishCounting() {
        lastDrawCalls_ = drawCalls_;
        lastQuads_ = quads_;
        drawCalls_ = 0;
        quads_ = 0;
    }

private:
    std::size_t drawCalls_ = 0;
    std::size_t quads_ = 0;
    std::size_t lastDrawCalls_ = 0;
    std::size_t lastQuads_ = 0;
};

}  // namespace hx
