/*
 * Detaches the target from its parent when updated, whatever the progress.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace hx {

RemoveSelf* RemoveSelf::create() {
    return makeAutoreleased<RemoveSelf>();
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

void RemoveSelf::update(float /*t*/) {
    // Holds this action until the removal returns, even if cleanup releases it.
    const RefPtr<RemoveSelf> keepAlive(this);
    target_->removeFromParent(true);
}

}  // namespace hx
