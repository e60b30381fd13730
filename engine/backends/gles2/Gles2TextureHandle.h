#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace hx {

// What a renderer and the texture handles it made share. A texture may die at any moment (when
// the autorelease pool drains, or after the renderer itself); its GL name is then only queued
// here and deleted by the renderer when its context is current. `generation` grows when the
// context is lost, which makes every older handle stale.
struct Gles2TextureRegistry {
    uint64_t generation = 0;
    bool rendererAlive = true;
    std::vector<GLuint> liveNames;
    std::vector<GLuint> namesToDelete;
};

// A texture's GL copy, attached to the Texture2D through its backend handle slot.
class Gles2TextureHandle : public Texture2D::BackendHandle {
public:
    // `name` 0: GL could not hold the texture, and it is not tried again.
    Gles2TextureHandle(std::shared_ptr<Gles2TextureRegistry> registry, GLuint name);
    ~Gles2TextureHandle() override;
    Gles2TextureHandle(const Gles2TextureHandle&) = delete;
    Gles2TextureHandle& operator=(const Gles2TextureHandle&) = delete;

    // True when the handle was made by `registry`'s renderer in its current context.
    [[nodiscard]] bool isCurrentIn(const Gles2TextureRegistry* registry) const;
    [[nodiscard]] GLuint name() const { return name_; }

    // What was uploaded last.
    bool uploaded = false;
    uint64_t uploadedVersion = 0;
    int uploadedWidth = 0;
    int uploadedHeight = 0;

private:
    [[nodiscard]] bool isCurrent() const;

    std::shared_ptr<Gles2TextureRegistry> registry_;
    uint64_t generation_;
    GLuint name_;
};

}  // namespace hx
