#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace hx {

class ProgressBar;
class Sprite;

// A horizontal slider control: a track, the filled part of the track up to the thumb, and the
// thumb. The value runs from the minimum (thumb at the track's left end) to the maximum (right
// end); a finger that touches down on the track (widened by half a thumb each side) moves the
// thumb to it and drags it, and values set by touch are clamped to the allowed range, which may
// be narrower than [minimum, maximum]. `setValue` clamps to [minimum, maximum]. Every change of
// the value calls the value-changed call-back.
//
// Anchor (0.5, 0.5), placed by its anchor like a sprite; the content size is the track's width
// by the taller of track and thumb. Touches are on from the start (`setTouchEnabled(false)` turns
// them off). Opacity and colour go to the three parts.
class Slider : public Layer {
public:
    using ValueChangedCallback = std::function<void(Slider*)>;

    // Autoreleased, from frames of the sprite-frame cache.
    static Slider* create(const std::string& trackFrame, const std::string& progressFrame,
                          const std::string& thumbFrame);
    static Slider* create(Sprite* track, Sprite* progress, Sprite* thumb);

    Slider(Sprite* track, Sprite* progress, Sprite* thumb);
    ~Slider() override;

    // The minimum also becomes the minimum allowed value, the maximum the maximum allowed value;
    // a range that would be empty is widened by one on the other side.
    void setMinimumValue(float value);
    [[nodiscard]] float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float value);
    [[nodiscard]] float getMaximumValue() const { return maximum_; }
    void setMinimumAllowedValue(float value) { minimumAllowed_ = value; }
    [[nodiscard]] float getMinimumAllowedValue() const { return minimumAllowed_; }
    void setMaximumAllowedValue(float value) { maximumAllowed_ = value; }
    [[nodiscard]] float getMaximumAllowedValue() const { return maximumAllowed_; }

    void setValue(float value);
    [[nodiscard]] float getValue() const { return value_; }
    void setValueChangedCallback(ValueChangedCallback callback) { onValueChanged_ = std::move(callback); }

    // The value a finger at `nodePoint` (the slider's space) sets, within the allowed range.
    [[nodiscard]] float valueForLocation(Vec2 nodePoint) const;
    // Whether a finger at `worldPoint` takes hold of the slider.
    [[nodiscard]] bool isTouchInside(Vec2 worldPoint) const;
    [[nodiscard]] bool isDragging() const { return trackedTouch_ >= 0; }

    [[nodiscard]] Sprite* getTrack() const { return track_.get(); }
    [[nodiscard]] ProgressBar* getProgress() const { return progress_.get(); }
    [[nodiscard]] Sprite* getThumb() const { return thumb_.get(); }

    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    void onTouchesBegan(const std::vector<Touch*>& touches) override;
    void onTouchesMoved(const std::vector<Touch*>& touches) override;
    void onTouchesEnded(const std::vector<Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<Touch*>& touches) override;

private:
    void layoutParts();
    void moveThumbTo(Vec2 worldPoint);
    [[nodiscard]] Touch* trackedTouchIn(const std::vector<Touch*>& touches) const;

    RefPtr<Sprite> track_;
    RefPtr<ProgressBar> progress_;
    RefPtr<Sprite> thumb_;
    float minimum_ = 0;
    float maximum_ = 1;
    float minimumAllowed_ = 0;
    float maximumAllowed_ = 1;
    float value_ = 0;
    int trackedTouch_ = -1;
    ValueChangedCallback onValueChanged_;
};

}  // namespace hx
