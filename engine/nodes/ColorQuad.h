#pragma once

#include "engine/backends/render/Renderer.h"
#include "engine/nodes/Node.h"

namespace hx {

// A rectangle of plain colour: fills its content size with its colour at its opacity, as one
// untextured quad (no picture in memory, nothing to upload). Anchor (0, 0).
class ColorQuad : public Node {
public:
    // Autoreleased.
    static ColorQuad* create(Color3B color, Size size);

    ColorQuad(Color3B color, Size size);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    BlendFunc blend_;
};

}  // namespace hx
