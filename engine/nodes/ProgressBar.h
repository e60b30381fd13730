#pragma once

#include <vector>

#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

class Sprite;

// A progress timer over a sprite: shows the part of the sprite that `percentage` (0 to 100)
// uncovers, in one draw call with the sprite's texture.
//
// Bar type (the default): the bar grows from the mid-point along the bar change rate: rate
// (1, 0) is a horizontal bar, (0, 1) a vertical one, and a rate component of 0 keeps that
// direction whole. Mid-point (0, y) with rate (1, 0) fills left to right, (1, y) right to left,
// (0.5, y) from the middle out. Radial type: a sweep clockwise from twelve o'clock around the
// mid-point, the percentage being the share of the full turn.
//
// Anchor (0.5, 0.5); the content size is the sprite's. Opacity and colour go to the sprite.
class ProgressBar : public Node {
public:
    enum class Type { Bar, Radial };

    // Autoreleased; a null sprite gives a bar that draws nothing.
    static ProgressBar* create(Sprite* sprite);

    explicit ProgressBar(Sprite* sprite);
    ~ProgressBar() override;

    void setSprite(Sprite* sprite);
    [[nodiscard]] Sprite* getSprite() const { return sprite_.get(); }

    void setType(Type type);
    [[nodiscard]] Type getType() const { return type_; }
    // Clamped to [0, 100] (NaN reads as 0).
    void setPercentage(float percentage);
    [[nodiscard]] float getPercentage() const { return percentage_; }
    // Components clamped to [0, 1].
    void setMidpoint(Vec2 midpoint);
    [[nodiscard]] Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    [[nodiscard]] Vec2 getBarChangeRate() const { return barChangeRate_; }

    // The uncovered part as a rectangle of the sprite's unit square (origin bottom left).
    [[nodiscard]] static Rect barRect(Vec2 midpoint, Vec2 barChangeRate, float percentage);
    // The uncovered part of a radial sweep as a fan of triangles of the unit square: the
    // mid-point followed by the outline points, clockwise from twelve o'clock.
    [[nodiscard]] static std::vector<Vec2> radialOutline(Vec2 midpoint, float percentage);
    // What is drawn, in the bar's space (none at 0 %): one quad for a bar, one degenerate quad per
    // triangle of a radial sweep.
    [[nodiscard]] const std::vector<TexturedQuad>& getQuads() const { return quads_; }

    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateQuads();

    void updateBarQuad();
    void updateRadialQuads();

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    std::vector<TexturedQuad> quads_;
    std::vector<TexturedQuad> worldQuads_;
};

}  // namespace hx
