#pragma once

#include <functional>
#include <string>

#include "engine/assets/TextureCache.h"

namespace hx {

class Texture2D;

// One owner's asynchronous load of a picture file through the texture cache's worker: `arrived`
// runs on the engine thread with the texture (nullptr when the file could not be read), unless the
// owner started another load, cancelled, or went away first.
class TextureRequest {
public:
    TextureRequest() = default;
    ~TextureRequest() { cancel(); }
    TextureRequest(const TextureRequest&) = delete;
    TextureRequest& operator=(const TextureRequest&) = delete;

    // Replaces a load still on its way.
    void start(const std::string& file, std::function<void(Texture2D*)> arrived);
    void cancel();
    [[nodiscard]] bool isPending() const { return id_ != 0; }

private:
    TextureCache::RequestId id_ = 0;
};

}  // namespace hx
