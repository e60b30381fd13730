#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace hx {

// Never destroyed: objects still waiting at exit may need other engine services in their
// destructors, and those may already be gone when static destructors run.
AutoreleasePool& AutoreleasePool::shared() {
    static auto* pool = new AutoreleasePool();
    return *pool;
}

AutoreleasePool::~AutoreleasePool() {
    while (!objects_.empty()) {
        drain();
    }
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    draining.swap(objects_);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace hx
