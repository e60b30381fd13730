#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class Sprite;
class Texture2D;

// Draws all its sprites (and their sprite children) with one texture in ONE draw call, in tree
// order: z-order, then order of addition, negative z before the parent. Only sprites of the
// batch's texture are accepted; anything else is refused with a log line. Anchor (0, 0).
class SpriteBatch : public Node {
public:
    static constexpr std::size_t kDefaultCapacity = 29;

    // Autoreleased. The texture comes from the texture cache; a missing file is logged and
    // gives a batch of no texture (it accepts sprites without one).
    static SpriteBatch* create(const std::string& textureFile, std::size_t capacity = kDefaultCapacity);
    static SpriteBatch* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);

    SpriteBatch(Texture2D* texture, std::size_t capacity);
    ~SpriteBatch() override;

    [[nodiscard]] Texture2D* getTexture() const { return texture_.get(); }
    // Quads the batch holds room for; grows as needed.
    [[nodiscard]] std::size_t getCapacity() const { return quads_.capacity(); }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return blend_; }

    // Whether `child` may join this batch (directly or below one of its sprites); logs refusals.
    [[nodiscard]] bool accepts(const Node* child) const;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void collectQuads(const Node& node, const AffineTransform& parentToWorld);

    RefPtr<Texture2D> texture_;
    BlendFunc blend_;
    std::vector<TexturedQuad> quads_;
};

}  // namespace hx
