/*
 * Implements the scene tree: nodes own their children by reference count, place them through
 * cached transforms, pass life-cycle events down and draw in z-order. A node is running between
 * onEnter() and onExit(), and that state decides whether its actions and scheduled callbacks start
 * paused. Both kinds live in shared managers under the node's pointer, so cleanup() and the
 * destructor withdraw them there. Children are sorted lazily: changes set a flag, and onEnter()
 * and visit() sort before they walk the list.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/runtime/Scheduler.h"

namespace hx {
namespace {
// One counter serves all parents, so a later call gives a higher number whichever node asks.
unsigned nextArrivalOrder() {
    static unsigned counter = 0;
    return ++counter;
}
}  // namespace

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // The managers know this node by its address, so its entries must go before the memory does.
    ActionManager::shared().removeAllActionsFromTarget(this);
    Scheduler::shared().unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // Someone else may still hold the child, whose parent pointer would otherwise dangle.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_ != nullptr) {
        userObject_->release();
    }
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has; the null test just protects the read, as the last
    // overload ignores null.
    addChild(child, child != nullptr ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child != nullptr ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is left where it is, so moving a node means removing it
    // first.
    if (child == nullptr || child == this || child->parent_ != nullptr) {
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, localZOrder);
    // A child joining a running parent has missed both events, so it gets them now. Otherwise the
    // parent's own onEnter() passes them on later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->arrivalOrder_ = nextArrivalOrder();
    children_.push_back(child);
    childrenNeedSort_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSort_) {
        return;
    }
    // Equal z-orders fall back on arrival: the child added or reordered last comes last and so
    // draws on top.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenNeedSort_ = false;
}

// The exit events and cleanup() run while the child is still attached, so they can reach its
// parent. The release comes last, since it may destroy the child.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    // Looked up only now because the callbacks above may have changed the list.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Reads the list afresh each time round, as a child's exit callbacks may change it.
    while (!children_.empty()) {
        detachChild(children_.back(), cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) {
        // The parent's reference may be the last one, so the node must not be used after this
        // unless the caller holds another.
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) {
        return;
    }
    child->localZOrder_ = localZOrder;
    // The new number moves the child behind its equals: of A (1) and B (2), both at z 0,
    // reordering A to 0 gives it 3 and A now draws over B.
    child->arrivalOrder_ = nextArrivalOrder();
    childrenNeedSort_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_ != nullptr) {
        // The parent has to learn of the change, or its list would stay in the old order.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Searches direct children, not deeper levels. Where several share the tag, the first in the
// current list order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// --- geometry ---

void Node::setPosition(Vec2 position) {
    position_ = position;
    geometryChanged();
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    geometryChanged();
}
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    geometryChanged();
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
    geometryChanged();
}
void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
    geometryChanged();
}
void Node::setScale(float scaleX, float scaleY) {
    // Goes through the two virtual setters so that a subclass overriding one of them sees this
    // change as well.
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    geometryChanged();
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    geometryChanged();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    geometryChanged();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) {
        return transform_;
    }
    // Scale and rotate about the anchor, then put the anchor at the position (or, when the
    // anchor is ignored for positioning, put the bottom-left corner there).
    const Vec2 anchor = getAnchorPointInPoints();
    // Unturned: sin(-0) is a zero of the opposite sign, as the turned path gives it.
    float cosine = 1;
    float sine = -rotation_;
    if (rotation_ != 0) {
        // The sign makes positive degrees turn clockwise with y pointing up: at 90 the node's x
        // axis maps to (0, -1) at scale 1.
        const double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }
    AffineTransform& t = transform_;
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    Vec2 translation = position_;
    if (ignoreAnchorForPosition_) {
        translation += anchor;
    }
    // Size 100 x 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation give an
    // offset of (100, 50), which puts the anchor (50, 25) at (200, 100). With the anchor ignored
    // for positioning the offset is (150, 75).
    t.tx = translation.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = translation.y - (t.b * anchor.x + t.d * anchor.y);
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const {
    // Works outwards from the node: each ancestor's transform is applied after those gathered so
    // far. The product is not cached, so every call walks up to the root.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        t = p->getNodeToParentTransform().after(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

// In the parent's space, and without the children's extent.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // Measures from the anchor instead of the bottom-left corner: a node point (60, 30) with the
    // anchor at (50, 25) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the children enter: a child added from one of their callbacks is then entered by
    // addChild() itself, and as the copy below lacks it, it does not enter twice.
    running_ = true;
    // Copy: a child's onEnter may change the children of its parent.
    sortChildrenIfNeeded();
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onEnter();
    }
    // Starts what was scheduled or run off stage, which was registered as paused.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Pausing keeps actions and callbacks in their managers, so a node removed without cleanup
    // carries on when it enters again.
    pause();
    running_ = false;
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->onExit();
    }
}

// Drops the actions and callbacks of the whole subtree for good, in contrast to onExit().
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->cleanup();
    }
}

// --- scheduling ---

void Node::scheduleUpdate(int priority) {
    // The last argument is the paused state: off stage, updates wait for the resume() in
    // onEnter().
    Scheduler::shared().scheduleUpdate(this, priority, !running_);
}
void Node::unscheduleUpdate() {
    Scheduler::shared().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Scheduler::shared().schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Scheduler::shared().unschedule(key, this);
}

void Node::unscheduleAll() {
    Scheduler::shared().unscheduleAllForTarget(this);
}

void Node::pause() {
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resume() {
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        return nullptr;
    }
    // Also starts paused on a running node that was paused by hand, so the new action waits for
    // resume() like the others.
    ActionManager::shared().addAction(action, this, !running_ || Scheduler::shared().isTargetPaused(this));
    return action;
}

void Node::stopAllActions() {
    ActionManager::shared().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    ActionManager::shared().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    ActionManager::shared().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    ActionManager::shared().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return ActionManager::shared().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_ || (children_.empty() && !showsOwnQuads())) {
        return;  // nothing of this subtree would show
    }
    const AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    // Must come before the loops, as the first one stops at the first child that is not negative.
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Children with negative z-order go beneath the node's own picture and the rest above it: with
    // -1, 0 and 5 the order is -1, the node, 0, 5.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, nodeToWorld);
    }
    if (showsOwnQuads()) {
        draw(renderer, nodeToWorld);
    }
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, nodeToWorld);
    }
}

void Node::setUserObject(Ref* object) {
    // The new object is retained before the old one is released, so setting the same object again
    // cannot destroy it in between. Null clears the slot.
    if (object != nullptr) {
        object->retain();
    }
    if (userObject_ != nullptr) {
        userObject_->release();
    }
    userObject_ = object;
}

}  // namespace hx
