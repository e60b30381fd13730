#include "engine/backends/gles2/Gles2TextureHandle.h"

#include <algorithm>

namespace hx {

Gles2TextureHandle::Gles2TextureHandle(std::shared_ptr<Gles2TextureRegistry> registry, GLuint name)
    : registry_(std::move(registry)), generation_(registry_->generation), name_(name) {
    if (name_ != 0) {
        registry_->liveNames.push_back(name_);
    }
}

Gles2TextureHandle::~Gles2TextureHandle() {
    // A name of a lost context, or of a renderer that is gone, names nothing of ours any more.
    if (name_ == 0 || !isCurrent()) {
        return;
    }
    std::vector<GLuint>& live = registry_->liveNames;
    live.erase(std::remove(live.begin(), live.end(), name_), live.end());
    registry_->namesToDelete.push_back(name_);
}

bool Gles2TextureHandle::isCurrent() const {
    return registry_->rendererAlive && registry_->generation == generation_;
}

bool Gles2TextureHandle::isCurrentIn(const Gles2TextureRegistry* registry) const {
    return registry_.get() == registry && isCurrent();
}

}  // namespace hx
