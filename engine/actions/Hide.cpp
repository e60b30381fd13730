/*
 * Clears the node's visible flag in a single step; reverse() creates a Show, whatever the flag was
 * before.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/nodes/Node.h"

namespace hx {

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float /*t*/) {
    target_->setVisible(false);
}

}  // namespace hx
