#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace hx {

class Texture2D;

// A picture inside a texture (an atlas frame). `rect` is where the trimmed picture sits in the
// texture, in pixels, with the picture's own (upright) width and height; a rotated frame is
// stored turned 90 degrees clockwise, so it covers rect.size.height x rect.size.width texels.
// `offset` is the centre of the trimmed picture relative to the centre of the untrimmed one
// (y up); `originalSize` is the untrimmed size. Points and pixels are the same unit.
class SpriteFrame : public Ref {
public:
    // Autoreleased. The whole rect, not trimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    ~SpriteFrame() override;

    [[nodiscard]] Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture);
    [[nodiscard]] const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    [[nodiscard]] bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    [[nodiscard]] Vec2 getOffset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    [[nodiscard]] Size getOriginalSize() const { return originalSize_; }
    void setOriginalSize(Size size) { originalSize_ = size; }

    // The name the sprite-frame cache knows it by (empty for frames made by hand).
    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Autoreleased copy.
    [[nodiscard]] SpriteFrame* clone() const;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace hx
