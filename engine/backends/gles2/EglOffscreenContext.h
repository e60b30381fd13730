#pragma once

#include <memory>

#include "engine/backends/gles2/Gles2Context.h"

namespace hx {

// A headless OpenGL ES 2.0 context for the desktop and the tests: an EGL pbuffer surface of a
// given size, on Mesa's surfaceless platform when it is there (no display server, no GPU needed:
// llvmpipe renders), else on the default display. Current on the creating thread after `create`.
class EglOffscreenContext : public Gles2Context {
public:
    // nullptr (logged, saying what was missing) when EGL cannot give such a context here.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height);

    ~EglOffscreenContext() override;
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // Makes this context and its surface current on the calling thread; false (logged) on failure.
    bool makeCurrent() override;
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    struct Handles;
    EglOffscreenContext(std::unique_ptr<Handles> handles, int width, int height);

    std::unique_ptr<Handles> handles_;
    int width_;
    int height_;
};

}  // namespace hx
