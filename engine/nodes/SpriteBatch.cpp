/*
 * Gathers the quads of a sprite tree in world space and hands them to the renderer in one call.
 * accepts guards what joins, and visit takes the place of drawing node by node: it empties quads_,
 * lets collectQuads walk the children and draws the result. The walk checks the texture again,
 * because a sprite can change its picture after joining.
 */
#include "engine/nodes/SpriteBatch.h"

#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace hx {

namespace {

const char* nameOf(const Texture2D* texture) {
    if (texture == nullptr) {
        return "no texture";
    }
    return texture->getPath().empty() ? "a texture made in memory" : texture->getPath().c_str();
}

}  // namespace

SpriteBatch* SpriteBatch::create(const std::string& textureFile, std::size_t capacity) {
    Texture2D* texture = TextureCache::shared().addImage(textureFile);
    if (texture == nullptr) {
        logWarning("SpriteBatch: no texture %s", textureFile.c_str());
    }
    return createWithTexture(texture, capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture2D* texture, std::size_t capacity) {
    return makeAutoreleased<SpriteBatch>(texture, capacity);
}

SpriteBatch::SpriteBatch(Texture2D* texture, std::size_t capacity) : texture_(texture) {
    quads_.reserve(capacity);
}

SpriteBatch::~SpriteBatch() = default;

bool SpriteBatch::accepts(const Node* child) const {
    if (child == nullptr) {
        return false;
    }
    const auto* sprite = dynamic_cast<const Sprite*>(child);
    if (sprite == nullptr) {
        logWarning("SpriteBatch: refused a child that is not a sprite (the batch draws %s)", nameOf(texture_.get()));
        return false;
    }
    // Compares pointers, so a batch without a texture takes sprites without one.
    if (sprite->getTexture() != texture_.get()) {
        logWarning("SpriteBatch: refused a sprite of %s (the batch draws %s)", nameOf(sprite->getTexture()),
                   nameOf(texture_.get()));
        return false;
    }
    // One unfit descendant refuses the whole subtree, since all of it would have to draw with this
    // texture.
    for (const Node* grandchild : child->getChildren()) {
        if (!accepts(grandchild)) {
            return false;
        }
    }
    return true;
}

void SpriteBatch::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) {
        Node::addChild(child, localZOrder, tag);
    }
}

void SpriteBatch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform batchToWorld = parentToWorld.after(getNodeToParentTransform());
    // Clearing keeps the storage, so later frames allocate only when they need more quads than
    // before.
    quads_.clear();
    for (const Node* child : getChildren()) {
        collectQuads(*child, batchToWorld);
    }
    if (!quads_.empty() && texture_) {
        renderer.drawQuads(texture_.get(), quads_.data(), quads_.size(), blend_);
    }
}

// The same order as Node::visit: children below zero, the node, then the other children.
void SpriteBatch::collectQuads(const Node& node, const AffineTransform& parentToWorld) {
    // An invisible node hides its descendants too; a childless node without quads is dropped
    // before any transform is computed.
    if (!node.isVisible() || (node.getChildrenCount() == 0 && !node.showsOwnQuads())) {
        return;  // nothing of this subtree would show
    }
    const AffineTransform nodeToWorld = parentToWorld.after(node.getNodeToParentTransform());
    const std::vector<Node*>& children = node.getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by z-order. With -2, -1, 0, 3 this loop takes the first
    // two, and i carries on so that the last loop takes the others.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectQuads(*children[i], nodeToWorld);
    }
    const Sprite* sprite = node.asSprite();
    // A sprite whose picture moved to another texture since it joined cannot draw in this call.
    if (sprite != nullptr && node.showsOwnQuads() && sprite->hasPicture() && sprite->getTexture() == texture_.get()) {
        quads_.push_back(sprite->worldQuad(nodeToWorld));
    }
    for (; i < children.size(); ++i) {
        collectQuads(*children[i], nodeToWorld);
    }
}

}  // namespace hx
