/*
 * Sets the target's visibility when updated, whatever the progress value is.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/nodes/Node.h"

namespace hx {

Show* Show::create() {
    return makeAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float /*t*/) {
    target_->setVisible(true);
}

}  // namespace hx
