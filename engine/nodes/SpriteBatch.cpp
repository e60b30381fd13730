#include "engine/nodes/SpriteBatch.h"

#include "engine/assets/Texture2D.h"
#include "engine/nodes/Sprite.h"

namespace hx {

SpriteBatch* SpriteBatch::create(const std::string& /*textureFile*/, std::size_t capacity) {
    return createWithTexture(nullptr, capacity);
}
SpriteBatch* SpriteBatch::createWithTexture(Texture2D* texture, std::size_t capacity) {
    return makeAutoreleased<SpriteBatch>(texture, capacity);
}
SpriteBatch::SpriteBatch(Texture2D* texture, std::size_t capacity) : texture_(texture) {
    quads_.reserve(capacity);
}
bool SpriteBatch::accepts(const Node* /*child*/) const {
    return true;
}
void SpriteBatch::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
}
void SpriteBatch::visit(Renderer& /*renderer*/, const AffineTransform& /*parentToWorld*/) {}

}  // namespace hx
