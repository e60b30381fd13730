#include "engine/assets/Texture2D.h"

#include "engine/assets/Image.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

std::vector<uint8_t> premultiplied(const std::vector<uint8_t>& straight) {
    std::vector<uint8_t> out(straight.size());
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
        const unsigned alpha = straight[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            out[i + c] = static_cast<uint8_t>((straight[i + c] * alpha + 127) / 255);
        }
        out[i + 3] = static_cast<uint8_t>(alpha);
    }
    return out;
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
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

bool Texture2D::initWithImage(const Image& image) {
    if (image.isEmpty()) {
        return false;
    }
    return initWithPixels(image.getWidth(), image.getHeight(), premultiplied(image.getData()));
}

bool Texture2D::initWithPixels(int width, int height, std::vector<uint8_t> premultipliedRgba) {
    if (width <= 0 || height <= 0 ||
        premultipliedRgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log("Texture2D: %d x %d pixels do not match %zu bytes", width, height, premultipliedRgba.size());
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
