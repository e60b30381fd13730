#include "engine/actions/ActionInstant.h"

namespace hx {

void ActionInstant::step(float /*delta*/) {
    update(1);
}

void ActionInstant::updateAtTime(double /*seconds*/) {
    update(1);
}

}  // namespace hx
