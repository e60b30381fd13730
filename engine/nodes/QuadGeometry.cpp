/*
 * Builds and draws textured quads for nodes. Slices and triangles are cut by interpolating a
 * quad's corners at points of its unit square, with the same weights for position and texture
 * coordinate, so the picture stays in place while its outline shrinks. The results stay in node
 * space until drawLocalQuads copies them to world space.
 */
#include "engine/nodes/QuadGeometry.h"

#include <algorithm>

namespace hx {

namespace {

// The index order of the corner arrays in TexturedQuad; the tables in the functions below follow
// it.
enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

// The four weights add up to 1: u 0.25 and v 0.5 give 0.375, 0.125, 0.375 and 0.125 in corner
// order.
template <typename T>
T bilinear(const T (&corners)[4], float u, float v) {
    return corners[kBottomLeft] * ((1 - u) * (1 - v)) + corners[kBottomRight] * (u * (1 - v)) +
           corners[kTopLeft] * ((1 - u) * v) + corners[kTopRight] * (u * v);
}

}  // namespace

TexturedQuad sliceQuad(const TexturedQuad& quad, const Rect& unit) {
    const float us[4] = {unit.getMinX(), unit.getMaxX(), unit.getMinX(), unit.getMaxX()};
    const float vs[4] = {unit.getMinY(), unit.getMinY(), unit.getMaxY(), unit.getMaxY()};
    TexturedQuad slice = quad;
    for (int corner = 0; corner < 4; ++corner) {
        slice.position[corner] = bilinear(quad.position, us[corner], vs[corner]);
        slice.texCoord[corner] = bilinear(quad.texCoord, us[corner], vs[corner]);
    }
    return slice;
}

TexturedQuad triangleOfQuad(const TexturedQuad& quad, Vec2 a, Vec2 b, Vec2 c) {
    // With a at both left corners, either diagonal splits the quad into the triangle a, b, c and
    // one of zero area.
    const Vec2 corners[4] = {a, b, a, c};  // bottom left, bottom right, top left, top right
    TexturedQuad triangle = quad;
    for (int corner = 0; corner < 4; ++corner) {
        triangle.position[corner] = bilinear(quad.position, corners[corner].x, corners[corner].y);
        triangle.texCoord[corner] = bilinear(quad.texCoord, corners[corner].x, corners[corner].y);
    }
    return triangle;
}

TexturedQuad colorQuad(const Rect& rect, Color4B color) {
    TexturedQuad quad{};
    quad.position[kBottomLeft] = Vec2(rect.getMinX(), rect.getMinY());
    quad.position[kBottomRight] = Vec2(rect.getMaxX(), rect.getMinY());
    quad.position[kTopLeft] = Vec2(rect.getMinX(), rect.getMaxY());
    quad.position[kTopRight] = Vec2(rect.getMaxX(), rect.getMaxY());
    // Texture coordinates run downwards, so the bottom corners get 1 and the top corners 0.
    quad.texCoord[kBottomLeft] = Vec2(0, 1);
    quad.texCoord[kBottomRight] = Vec2(1, 1);
    quad.texCoord[kTopLeft] = Vec2(0, 0);
    quad.texCoord[kTopRight] = Vec2(1, 0);
    std::fill(std::begin(quad.color), std::end(quad.color), color);
    return quad;
}

void drawLocalQuads(Renderer& renderer, Texture2D* texture, const std::vector<TexturedQuad>& localQuads,
                    const AffineTransform& nodeToWorld, BlendFunc blend, std::vector<TexturedQuad>& scratch) {
    if (localQuads.empty()) {
        return;
    }
    // The local quads stay unchanged for the next draw, and scratch can reuse its memory. It must
    // be a different vector from localQuads, or the transform would pile up from draw to draw.
    scratch = localQuads;
    for (TexturedQuad& quad : scratch) {
        for (Vec2& corner : quad.position) {
            corner = nodeToWorld.apply(corner);
        }
    }
    renderer.drawQuads(texture, scratch.data(), scratch.size(), blend);
}

}  // namespace hx
