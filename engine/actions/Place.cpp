/*
 * Sets a node's position in a single step.
 */
#include "engine/actions/Place.h"

#include "engine/nodes/Node.h"

namespace hx {

Place* Place::create(Vec2 position) {
    return makeAutoreleased<Place>(position);
}

Place::Place(Vec2 position) : position_(position) {}

Place* Place::clone() const {
    return create(position_);
}

Place* Place::reverse() const {
    // The earlier position is not recorded, so the reverse places the node at the same point
    // again.
    return clone();
}

void Place::update(float /*t*/) {
    target_->setPosition(position_);
}

}  // namespace hx
