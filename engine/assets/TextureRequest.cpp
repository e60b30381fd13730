/*
 * Holds the id of one load, so that starting again or cancelling withdraws it.
 */
#include "engine/assets/TextureRequest.h"

#include <utility>

namespace hx {

void TextureRequest::start(const std::string& file, std::function<void(Texture2D*)> arrived) {
    cancel();
    id_ = TextureCache::shared().addImageAsync(file, [this, arrived = std::move(arrived)](Texture2D* texture) {
        // Cleared first, so `arrived` can start another load.
        id_ = 0;
        arrived(texture);
    });
}

void TextureRequest::cancel() {
    if (id_ != 0) {
        TextureCache::shared().cancelAsync(id_);
        id_ = 0;
    }
}

}  // namespace hx
