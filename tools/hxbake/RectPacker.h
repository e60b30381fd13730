#pragma once

#include <optional>
#include <vector>

namespace hx::bake {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackedRect {
    int x = 0;  // top-left corner of the picture itself (padding lies around it)
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PackResult {
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::vector<PackedRect> rects;  // in the order of the input sizes
};

struct PackOptions {
    // The largest side many GLES2 devices take for a texture.
    static constexpr int kDeviceMaxSide = 2048;

    int padding = 2;         // free pixels around every picture (two pictures are 2 x padding apart)
    bool powerOfTwo = true;  // atlas sides are powers of two
    int maxSide = kDeviceMaxSide;
};

// Packs rectangles into the atlas with the shortest long side it finds, then the least area: stb_rect_pack's
// skyline packing (tallest first, both of its placement rules) into every atlas width the options allow.
// The same input always gives the same result. Empty when the rectangles do not fit into maxSide.
std::optional<PackResult> packRects(const std::vector<PackSize>& sizes, const PackOptions& options);

}  // namespace hx::bake
