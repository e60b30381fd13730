/*
 * Fills textures with premultiplied pixels. Both factories go through `initWithPixels`, the one
 * place here where size and buffer are checked and stored and the version is raised; images are
 * premultiplied on the way.
 */
#include "engine/assets/Texture2D.h"

#include "engine/assets/Image.h"
#include "engine/base/Log.h"

namespace hx {

Texture2D* Texture2D::createWithImage(const Image& image) {
    // `new` gives a reference that `autorelease` hands to the pool; a failed init deletes the
    // object before any pool knows of it.
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> premultipliedRgba) {
    auto* texture = new Texture2D();
    if (!texture->initWithPixels(width, height, std::move(premultipliedRgba))) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() = default;

void Texture2D::premultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: 200 at alpha 128 is (25600 + 127) / 255 = 100.
            rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

bool Texture2D::initWithImage(const Image& image) {
    if (image.isEmpty()) {
        return false;
    }
    // Works on a copy, so the image keeps its straight alpha.
    std::vector<uint8_t> pixels = image.getData();
    premultiplyAlpha(pixels);
    return initWithPixels(image.getWidth(), image.getHeight(), std::move(pixels));
}

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> premultipliedRgba) {
    // Each factor is widened before multiplying, so the product is not formed in int. A mismatch
    // leaves the current picture and version unchanged.
    if (width <= 0 || height <= 0 ||
        premultipliedRgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        logWarning("Texture2D: %d x %d pixels do not match %zu bytes", width, height, premultipliedRgba.size());
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(premultipliedRgba);
    markPixelsChanged();
    return true;
}

void Texture2D::setBackendHandle(std::unique_ptr<BackendHandle> handle) {
    backendHandle_ = std::move(handle);
}

}  // namespace hx
