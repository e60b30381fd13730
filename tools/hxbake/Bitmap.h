#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hx::bake {

// A straight-alpha RGBA picture, 8 bits a channel, rows top to bottom.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] uint8_t* pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    [[nodiscard]] const uint8_t* pixel(int x, int y) const {
        return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    }
    [[nodiscard]] const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Copies `source` with its top-left corner at (x, y); parts outside are clipped.
    void blit(const Bitmap& source, int x, int y);
    // Copies the outermost rows and columns of `source` placed at (x, y) outwards by `pad` pixels, so that
    // filtering at a frame's edge never picks up a neighbour.
    void extrudeEdges(const Bitmap& source, int x, int y, int pad);

    // PNG bytes (deterministic for the same pixels).
    [[nodiscard]] std::vector<uint8_t> encodePng() const;
    // Writes a PNG file, creating the folders; throws BakeError on failure.
    void writePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace hx::bake
