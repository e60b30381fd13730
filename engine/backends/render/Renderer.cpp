/*
 * Saves the image that captureFrame returns as a PNG, treating an empty one as a failure.
 */
#include "engine/backends/render/Renderer.h"

#include "engine/base/Log.h"

namespace hx {

bool Renderer::writePng(const std::string& path) {
    const Image frame = captureFrame();
    if (frame.isEmpty()) {
        log("Renderer: no frame to write to %s", path.c_str());
        return false;
    }
    return frame.saveToPng(path);
}

}  // namespace hx
