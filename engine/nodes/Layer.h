#pragma once

#include <vector>

#include "engine/nodes/Node.h"

namespace hx {

class Touch;

// A full-window node that can hear touches and the back key. The window's size, anchor
// (0.5, 0.5), placed by its bottom-left corner.
//
// While enabled, the layer is registered with the touch dispatcher from its onEnter (before its
// children enter) to its onExit, so layers hear touches in the order they entered the stage.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled);
    [[nodiscard]] bool isKeypadEnabled() const { return keypadEnabled_; }

    // The touches of one event (those that began, moved, ...), in the order the host gave them.
    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& /*touches*/) {}
    virtual void onBackKey() {}

    void onEnter() override;
    void onExit() override;

private:
    void updateRegistration(bool onStage);

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace hx
