/*
 * Assembles pictures in an RGBA buffer and turns them into PNG data. The constructor zeroes the
 * buffer, so pixels that no copy touches stay transparent black. blit overwrites without blending,
 * while extrudeEdges fills just the margin around a placed picture, which makes it the complement
 * of a blit with the same source and position.
 */
#include "tools/hxbake/Bitmap.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/OutputFile.h"

namespace hx::bake {

Bitmap::Bitmap(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

void Bitmap::blit(const Bitmap& source, int x, int y) {
    // With x = -3 and a source 10 wide, columns 0 to 6 are written, read from source column 3
    // onwards.
    const int x0 = std::max(0, x);
    const int x1 = std::min(width_, x + source.width());
    // No overlap must end here: a negative width would become a huge byte count in memcpy.
    if (x1 <= x0) {
        return;
    }
    for (int row = std::max(0, y); row < std::min(height_, y + source.height()); ++row) {
        std::memcpy(pixel(x0, row), source.pixel(x0 - x, row - y), static_cast<size_t>(x1 - x0) * 4);
    }
}

void Bitmap::extrudeEdges(const Bitmap& source, int x, int y, int pad) {
    // An empty source has no edge to copy, and the clamps below would get an upper bound of -1.
    if (source.empty()) {
        return;
    }
    for (int dy = -pad; dy < source.height() + pad; ++dy) {
        for (int dx = -pad; dx < source.width() + pad; ++dx) {
            const bool inside = dx >= 0 && dy >= 0 && dx < source.width() && dy < source.height();
            const int tx = x + dx;
            const int ty = y + dy;
            if (inside || tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            // Clamping picks the nearest source pixel, so corners repeat too: dx = -1, dy = -1
            // takes source pixel (0, 0).
            const int sx = std::clamp(dx, 0, source.width() - 1);
            const int sy = std::clamp(dy, 0, source.height() - 1);
            std::memcpy(pixel(tx, ty), source.pixel(sx, sy), 4);
        }
    }
}

std::vector<uint8_t> Bitmap::encodePng() const {
    std::vector<uint8_t> bytes;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
    };
    if (empty() || stbi_write_png_to_func(append, &bytes, width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        throw BakeError("cannot encode a " + std::to_string(width_) + "x" + std::to_string(height_) + " PNG");
    }
    return bytes;
}

void Bitmap::writePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePng();
    writeOutputFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace hx::bake
