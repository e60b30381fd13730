#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace hx {

class SpriteFrame;

// A frame animation: sprite frames shown one after another, each for `delayPerUnit` seconds,
// the whole played `loops` times. Run it on a sprite with Animate.
class Animation : public Ref {
public:
    // Autoreleased.
    static Animation* create();
    Animation();
    ~Animation() override;
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    // Frames from the sprite-frame cache; unknown names are logged and left out.
    static Animation* createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; an unknown name is logged and left out.
    void addSpriteFrameWithName(const std::string& name);

    [[nodiscard]] const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    [[nodiscard]] float getDelayPerUnit() const { return delayPerUnit_; }
    // Negative or NaN delays are taken as 0.
    void setDelayPerUnit(float delay);
    [[nodiscard]] unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Whether the sprite shows its frame from before the animation again when the animation stops.
    [[nodiscard]] bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // Seconds of one loop.
    [[nodiscard]] float getDuration() const;

    // Autoreleased copies.
    [[nodiscard]] Animation* clone() const;
    [[nodiscard]] Animation* reversed() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace hx
