#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class Sprite;
class Texture2D;

// An off-screen picture of a given size in pixels that can be cleared to a colour; its texture
// can be shown by any sprite, and the render texture shows it through its own sprite (its
// child) when added to the tree. Anchor (0.5, 0.5); the content size is the picture's.
class RenderTexture : public Node {
public:
    static constexpr int kMaxSide = 8192;

    // Autoreleased, cleared to transparent black. Sides outside 1 .. kMaxSide are logged and
    // give a render texture without a texture.
    static RenderTexture* create(int width, int height);

    RenderTexture(int width, int height);
    ~RenderTexture() override;

    // Fills the whole picture with `color` (components 0 to 1, clamped).
    void clear(Color4F color);
    void clear(float r, float g, float b, float a) { clear(Color4F{r, g, b, a}); }

    [[nodiscard]] Texture2D* getTexture() const { return texture_.get(); }
    [[nodiscard]] Sprite* getSprite() const { return sprite_.get(); }

private:
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
};

}  // namespace hx
