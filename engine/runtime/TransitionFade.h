#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace hx {

// A scene that replaces the running scene by fading through a colour (black by default).
//
// Order of events, as the director runs it (`replaceScene(TransitionFade::create(d, next))`):
//  1. The caller builds `next` and the transition; nothing runs yet.
//  2. At the end of that frame's updates the director starts the transition: it becomes the
//     running scene and takes the old scene as its outgoing scene; `onEnter` of the transition
//     calls the outgoing scene's `onExitTransitionDidStart`, then the incoming scene's `onEnter`.
//  3. From the next frame on the director advances it by each frame's delta. During the first
//     half it draws the outgoing scene under the colour with opacity rising 0 -> 255; during the
//     second half the incoming scene under the colour with opacity falling 255 -> 0.
//  4. When the time is up the director finishes it: the outgoing scene's `onExit` and `cleanup`,
//     the incoming scene's `onEnterTransitionDidFinish`; the incoming scene becomes the running
//     scene and the transition is released, which releases the outgoing scene.
class TransitionFade : public Scene {
public:
    // Null when `scene` is null. A duration that is not positive finishes on the first frame.
    static TransitionFade* create(float duration, Scene* scene, Color3B color = Color3B::black());
    TransitionFade(float duration, Scene* scene, Color3B color);
    ~TransitionFade() override;

    [[nodiscard]] Scene* getInScene() const { return inScene_.get(); }
    [[nodiscard]] Scene* getOutScene() const { return outScene_.get(); }
    [[nodiscard]] float getDuration() const { return duration_; }
    [[nodiscard]] double getElapsed() const { return elapsed_; }
    // Progress in [0, 1].
    [[nodiscard]] float getProgress() const;
    [[nodiscard]] bool isDone() const;
    // Started once already: a transition runs only once.
    [[nodiscard]] bool hasStarted() const { return started_; }
    // Opacity of the colour over the scenes at the current progress.
    [[nodiscard]] uint8_t getOverlayOpacity() const;
    // The scene drawn under the colour now (the outgoing one in the first half).
    [[nodiscard]] Scene* getVisibleScene() const;

    // --- driven by the director ---
    void setOutScene(Scene* scene);
    void advance(float delta);
    // Step 4 above, without the director's part.
    void finish();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void drawOverlay(Renderer& renderer) const;

    float duration_;
    double elapsed_ = 0;
    Color3B color_;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace hx
