#pragma once

#include <string>
#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class Sprite;
class SpriteFrame;

// A scale-9 sprite: a sprite frame cut into 3 x 3 parts by a centre rectangle (in the picture's
// points, measured from its top-left corner like a texture rectangle). Resizing stretches the
// centre row and column only; the corners keep their size, and when the content is narrower or
// lower than the two borders together the borders shrink in proportion. Anchor (0.5, 0.5); the
// content size starts as the picture's. The nine parts draw in one draw call.
class NineSlice : public Node {
public:
    // Autoreleased; a null frame gives a node that draws nothing.
    static NineSlice* create(SpriteFrame* frame, const Rect& centre);
    // A frame of the sprite-frame cache (an unknown name is logged there).
    static NineSlice* createWithSpriteFrameName(const std::string& frameName, const Rect& centre);

    NineSlice(SpriteFrame* frame, const Rect& centre);
    ~NineSlice() override;

    // Clamped into the picture.
    void setCentre(const Rect& centre);
    [[nodiscard]] const Rect& getCentre() const { return centre_; }
    [[nodiscard]] Size getPictureSize() const;

    void setContentSize(Size size) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    // What is drawn, in the node's space: bottom row first, left to right (parts of zero size
    // are left out).
    [[nodiscard]] const std::vector<TexturedQuad>& getQuads() const { return quads_; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateQuads();

    RefPtr<Sprite> picture_;  // the frame's quad: texture and texture coordinates
    Rect centre_;
    std::vector<TexturedQuad> quads_;
    std::vector<TexturedQuad> worldQuads_;
};

}  // namespace hx
