#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace hx {

class Action;
class Renderer;
class Sprite;

// A node of the scene tree: geometry, children ordered by z-order then arrival, lifecycle,
// scheduled updates and actions. Opacity and colour belong to the node alone (they do not
// cascade); visibility hides the whole subtree.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int localZOrder);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    // Children in drawing order: z-order, then order of addition.
    [[nodiscard]] const std::vector<Node*>& getChildren() const {
        sortChildrenIfNeeded();
        return children_;
    }
    [[nodiscard]] std::size_t getChildrenCount() const { return children_.size(); }
    [[nodiscard]] Node* getParent() const { return parent_; }

    [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    [[nodiscard]] int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // --- geometry ---
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] Vec2 getPosition() const { return position_; }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 getAnchorPoint() const { return anchorPoint_; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    // Layers and scenes are placed by their bottom-left corner whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(Size size);
    [[nodiscard]] Size getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (the uniform scale when both agree).
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }

    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    [[nodiscard]] Color3B getColor() const { return color_; }

    // Computed again only after the geometry changed.
    [[nodiscard]] const AffineTransform& getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    // The content rectangle through the node-to-parent transform.
    [[nodiscard]] Rect getBoundingBox() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, relative to the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and scheduled calls of this node and its subtree.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return running_; }

    // --- scheduling ---
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*delta*/) {}
    // A named call-back every `interval` seconds (0: every frame), `repeat` extra times after
    // the first call (kRepeatForever: until unscheduled), first call after `delay`.
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    // Pauses / resumes this node's scheduled calls and actions.
    virtual void pause();
    virtual void resume();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // --- drawing ---
    // Draws the subtree: children with negative z, this node, then the other children. A node
    // whose quads carry its opacity draws none of its own at opacity 0 (its children still draw:
    // opacity does not cascade).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}
    // Whether this node's own quads would show: visible, and not faded out by its opacity.
    [[nodiscard]] bool showsOwnQuads() const { return visible_ && (opacity_ != 0 || !quadsCarryOpacity()); }
    // The node as a sprite, or nullptr: lets a batch walk its tree without a cast per node.
    [[nodiscard]] virtual const Sprite* asSprite() const { return nullptr; }

    // An object kept alive with the node (for callers that hang data on nodes).
    void setUserObject(Ref* object);
    [[nodiscard]] Ref* getUserObject() const { return userObject_; }

protected:
    // Sorts children by z-order then arrival when the order has changed.
    void sortChildrenIfNeeded() const;
    // Whether draw() tints every quad with the node's opacity (most drawables); nodes whose quads
    // have colours of their own (particles) answer false and draw at any opacity.
    [[nodiscard]] virtual bool quadsCarryOpacity() const { return true; }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void geometryChanged() { transformDirty_ = true; }

    mutable std::vector<Node*> children_;
    mutable bool childrenNeedSort_ = false;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    unsigned arrivalOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool running_ = false;
    Ref* userObject_ = nullptr;
};

}  // namespace hx
