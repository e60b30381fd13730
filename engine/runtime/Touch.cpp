/*
 * All three locations start equal, so a finger's delta is zero until moveTo() runs.
 */
#include "engine/runtime/Touch.h"

namespace hx {

Touch::Touch(int id, Vec2 location)
    : id_(id), location_(location), previousLocation_(location), startLocation_(location) {}

void Touch::moveTo(Vec2 location) {
    previousLocation_ = location_;
    location_ = location;
}

}  // namespace hx
