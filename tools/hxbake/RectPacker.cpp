#include "tools/hxbake/RectPacker.h"

#include <algorithm>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace hx::bake {
namespace {

// Both of the library's skyline rules: lowest position first, and least wasted area first.
constexpr int kHeuristics[] = {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight};
// Strip widths of an atlas of any size are tried this far apart: finer steps gain nothing on the
// demo's atlases and cost bake time.
constexpr int kWidthStep = 8;

int nextPowerOfTwo(int value) {
    int result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

int roundedSide(int used, const PackOptions& options) {
    return options.powerOfTwo ? nextPowerOfTwo(used) : used;
}

// The padded cells packed into a strip `width` wide and maxSide high, or nothing when they do not fit.
std::optional<PackResult> packIntoWidth(const std::vector<PackSize>& sizes, int width, int heuristic,
                                        const PackOptions& options) {
    const int pad = options.padding;
    std::vector<stbrp_rect> cells(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        cells[i].id = static_cast<int>(i);
        cells[i].w = sizes[i].width + 2 * pad;
        cells[i].h = sizes[i].height + 2 * pad;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, options.maxSide, nodes.data(), width);
    stbrp_setup_heuristic(&context, heuristic);
    if (stbrp_pack_rects(&context, cells.data(), static_cast<int>(cells.size())) == 0) {
        return std::nullopt;
    }
    PackResult result;
    result.rects.resize(sizes.size());
    int usedWidth = 1;
    int usedHeight = 1;
    for (const stbrp_rect& cell : cells) {
        const PackSize& size = sizes[static_cast<std::size_t>(cell.id)];
        result.rects[static_cast<std::size_t>(cell.id)] = {cell.x + pad, cell.y + pad, size.width, size.height};
        usedWidth = std::max(usedWidth, cell.x + cell.w);
        usedHeight = std::max(usedHeight, cell.y + cell.h);
    }
    result.atlasWidth = roundedSide(usedWidth, options);
    result.atlasHeight = roundedSide(usedHeight, options);
    if (result.atlasHeight > options.maxSide) {
        return std::nullopt;
    }
    return result;
}

// Every strip width the atlas may have: the powers of two from the widest cell's, or the widest
// cell's width and every kWidthStep pixels more, up to maxSide.
std::vector<int> stripWidths(int widest, const PackOptions& options) {
    std::vector<int> widths;
    for (int width = roundedSide(widest, options); width <= options.maxSide;
         width = options.powerOfTwo ? width * 2 : width + kWidthStep) {
        widths.push_back(width);
    }
    if (!options.powerOfTwo && widest <= options.maxSide && widths.back() != options.maxSide) {
        widths.push_back(options.maxSide);
    }
    return widths;
}

long long area(const PackResult& result) {
    return static_cast<long long>(result.atlasWidth) * result.atlasHeight;
}

int longSide(const PackResult& result) {
    return std::max(result.atlasWidth, result.atlasHeight);
}

// The shortest long side first (the limit that graphics chips set), then the least area.
bool isBetter(const PackResult& candidate, const std::optional<PackResult>& best) {
    return !best || longSide(candidate) < longSide(*best) ||
           (longSide(candidate) == longSide(*best) && area(candidate) < area(*best));
}

}  // namespace

std::optional<PackResult> packRects(const std::vector<PackSize>& sizes, const PackOptions& options) {
    int widest = 1;
    for (const PackSize& size : sizes) {
        if (size.width <= 0 || size.height <= 0) {
            return std::nullopt;
        }
        widest = std::max(widest, size.width + 2 * options.padding);
    }
    std::optional<PackResult> best;
    for (const int width : stripWidths(widest, options)) {
        for (const int heuristic : kHeuristics) {
            auto candidate = packIntoWidth(sizes, width, heuristic, options);
            if (candidate && isBetter(*candidate, best)) {
                best = std::move(candidate);
            }
        }
    }
    return best;
}

}  // namespace hx::bake
