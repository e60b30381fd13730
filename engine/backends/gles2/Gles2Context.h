#pragma once

namespace hx {

// A GL context that a renderer owns and outlives (the desktop's off-screen one). The device's
// context belongs to its host, which keeps it current; the renderer owns none there.
class Gles2Context {
public:
    virtual ~Gles2Context() = default;
    // Makes the context current on the calling thread; false (logged) on failure.
    virtual bool makeCurrent() = 0;
};

}  // namespace hx
