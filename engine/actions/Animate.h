#pragma once

#include <cstddef>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace hx {

class Animation;
class SpriteFrame;

// Shows the frames of an animation in turn on a sprite: frame i from i x delayPerUnit seconds
// into each loop, the last frame at the end. With the animation's restoreOriginalFrame the
// sprite gets its earlier frame back when the action stops. On a node that is not a sprite it
// does nothing (logged). The reverse plays the frames backwards.
class Animate : public ActionInterval {
public:
    // Autoreleased; nullptr (logged) without an animation.
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    ~Animate() override;

    [[nodiscard]] Animation* getAnimation() const { return animation_.get(); }

    [[nodiscard]] Animate* clone() const override;
    [[nodiscard]] Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    std::size_t shownFrame_ = 0;
    bool showingAny_ = false;
};

}  // namespace hx
