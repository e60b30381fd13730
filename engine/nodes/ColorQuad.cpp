/*
 * Draws a node's content rectangle as one quad without a texture, built anew in each draw from the
 * current size, colour and opacity, so setters have nothing to refresh.
 */
#include "engine/nodes/ColorQuad.h"

#include "engine/nodes/QuadGeometry.h"

namespace hx {

ColorQuad* ColorQuad::create(Color3B color, Size size) {
    return makeAutoreleased<ColorQuad>(color, size);
}

ColorQuad::ColorQuad(Color3B color, Size size) {
    setColor(color);
    setContentSize(size);
}

void ColorQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    const Color3B color = getColor();
    TexturedQuad quad =
        colorQuad(Rect(0, 0, size.width, size.height), Color4B{color.r, color.g, color.b, getOpacity()});
    // The corners are built in node space, and the renderer call passes no transform.
    for (Vec2& corner : quad.position) {
        corner = nodeToWorld.apply(corner);
    }
    renderer.drawQuads(nullptr, &quad, 1, blend_);
}

}  // namespace hx
