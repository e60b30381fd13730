#pragma once

#include <string>
#include <vector>

#include "engine/assets/TextureRequest.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class SpriteBatch;
class SpriteFrame;
class Texture2D;

// A node showing a rectangle of a texture (usually an atlas frame). Anchor (0.5, 0.5); the
// content size is the untrimmed size of the frame, and a trimmed picture sits at its offset
// inside it. Opacity and colour tint the quad. Drawn as one quad of its own, or inside the
// single draw call of the SpriteBatch it belongs to (when its ancestors up to a batch are sprites).
class Sprite : public Node {
public:
    // Autoreleased. A sprite without a picture draws nothing.
    static Sprite* create();
    // A texture file through the texture cache; an empty sprite (logged) when it cannot be read.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // A texture file through the texture cache's worker (see setTextureFileAsync).
    static Sprite* createWithFileAsync(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; an empty sprite (logged) when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;

    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- picture ---
    [[nodiscard]] Texture2D* getTexture() const { return texture_.get(); }
    // Shows the whole texture.
    void setTexture(Texture2D* texture);
    // Shows the whole picture of `file`, decoded on the texture cache's worker: the sprite takes
    // the picture's size from the file's header now (so layout can use it) and shows the picture
    // from the frame its texture arrives; at once when it is cached. Any other picture given
    // meanwhile replaces the pending one. An unreadable file leaves the sprite empty (logged).
    void setTextureFileAsync(const std::string& file);
    // A picture asked for by setTextureFileAsync has not arrived yet.
    [[nodiscard]] bool isPictureLoading() const { return pictureRequest_.isPending(); }
    // Shows `rect` of the texture (pixels) with no trimming.
    void setTextureRect(const Rect& rect);
    // `rect` of the texture, stored rotated or not, inside an untrimmed picture of `untrimmedSize`.
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    [[nodiscard]] const Rect& getTextureRect() const { return rect_; }
    [[nodiscard]] bool isTextureRectRotated() const { return rectRotated_; }

    // Shows the frame (texture, rect, offset and size); nullptr is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    // The cached frame of that name; unknown names are logged and leave the sprite as it was.
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown (a new one describing the current rect when set by rect).
    [[nodiscard]] SpriteFrame* getSpriteFrame() const;
    [[nodiscard]] SpriteFrame* displayFrame() const { return getSpriteFrame(); }
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The name of the frame shown, empty when it has none.
    [[nodiscard]] const std::string& getSpriteFrameName() const { return frameName_; }

    // --- look ---
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    [[nodiscard]] bool isFlipX() const { return flipX_; }
    [[nodiscard]] bool isFlipY() const { return flipY_; }
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return blend_; }

    // The batch that draws this sprite, or nullptr when it draws itself.
    [[nodiscard]] SpriteBatch* getBatchNode() const;
    // Inside a batch only sprites of the batch's texture may be added; others are refused (logged).
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    // The quad in node space (positions in points, texture coordinates, colours).
    [[nodiscard]] const TexturedQuad& getQuad() const { return quad_; }
    // The quad through `nodeToWorld`.
    [[nodiscard]] TexturedQuad worldQuad(const AffineTransform& nodeToWorld) const;
    // Whether there is anything to draw (a texture and a non-empty rect).
    [[nodiscard]] bool hasPicture() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const Sprite* asSprite() const override { return this; }

private:
    void updateQuadPositions();
    void updateQuadTexCoords();
    void updateQuadColors();

    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    std::string frameName_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_;
    TexturedQuad quad_{};
    TextureRequest pictureRequest_;
};

}  // namespace hx
