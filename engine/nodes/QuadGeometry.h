#pragma once

#include <vector>

#include "engine/backends/render/Renderer.h"

namespace hx {

// The part `unit` of a textured quad, where `unit` is a rectangle of the quad's own unit square
// (x from its left to its right edge, y from its bottom to its top edge, both 0 to 1). Positions,
// texture coordinates are interpolated between the four corners (colours kept), so a slice of an
// atlas frame stored rotated shows the right part of the picture.
TexturedQuad sliceQuad(const TexturedQuad& quad, const Rect& unit);

// The triangle a, b, c of a textured quad's unit square (as for `sliceQuad`), as a quad whose
// first and third corners coincide, so that it draws as that one triangle.
TexturedQuad triangleOfQuad(const TexturedQuad& quad, Vec2 a, Vec2 b, Vec2 c);

// A quad covering `rect` in `color` alone, for drawing without a texture.
TexturedQuad colorQuad(const Rect& rect, Color4B color);

// Draws quads given in a node's space in one draw call; `scratch` holds the world copies.
void drawLocalQuads(Renderer& renderer, Texture2D* texture, const std::vector<TexturedQuad>& localQuads,
                    const AffineTransform& nodeToWorld, BlendFunc blend, std::vector<TexturedQuad>& scratch);

}  // namespace hx
