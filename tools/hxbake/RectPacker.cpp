#include "tools/hxbake/RectPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace hx::bake {
namespace {

struct Segment {
    int x;
    int y;
    int width;
};

// A skyline of a fixed width: the lowest free height along x.
class Skyline {
public:
    explicit Skyline(int width) : width_(width), segments_{{0, 0, width}} {}

    // Places a cell of the given size; returns its top-left corner, or nothing when it is wider than the skyline.
    std::optional<std::pair<int, int>> place(int width, int height) {
        int bestTop = std::numeric_limits<int>::max();
        int bestX = -1;
        int bestY = 0;
        for (size_t i = 0; i < segments_.size(); ++i) {
            const int x = segments_[i].x;
            if (x + width > width_) {
                break;
            }
            const int y = restingHeight(i, width);
            if (y + height < bestTop) {
                bestTop = y + height;
                bestX = x;
                bestY = y;
            }
        }
        if (bestX < 0) {
            return std::nullopt;
        }
        raise(bestX, width, bestY + height);
        return std::make_pair(bestX, bestY);
    }

    [[nodiscard]] int height() const {
        int top = 0;
        for (const Segment& segment : segments_) {
            top = std::max(top, segment.y);
        }
        return top;
    }

private:
    int restingHeight(size_t first, int width) const {
        int y = 0;
        const int end = segments_[first].x + width;
        for (size_t i = first; i < segments_.size() && segments_[i].x < end; ++i) {
            y = std::max(y, segments_[i].y);
        }
        return y;
    }

    void raise(int x, int width, int top) {
        std::vector<Segment> next;
        const int end = x + width;
        for (const Segment& segment : segments_) {
            const int segmentEnd = segment.x + segment.width;
            if (segmentEnd <= x || segment.x >= end) {
                next.push_back(segment);
                continue;
            }
            if (segment.x < x) {
                next.push_back({segment.x, segment.y, x - segment.x});
            }
            if (next.empty() || next.back().x + next.back().width <= x) {
                next.push_back({x, top, width});
            }
            if (segmentEnd > end) {
                next.push_back({end, segment.y, segmentEnd - end});
            }
        }
        // Merge neighbours of equal height.
        segments_.clear();
        for (const Segment& segment : next) {
            if (!segments_.empty() && segments_.back().y == segment.y) {
                segments_.back().width += segment.width;
            } else {
                segments_.push_back(segment);
            }
        }
    }

    int width_;
    std::vector<Segment> segments_;
};

int nextPowerOfTwo(int value) {
    int result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

std::vector<size_t> tallestFirst(const std::vector<PackSize>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) {
            return sizes[a].height > sizes[b].height;
        }
        return sizes[a].width > sizes[b].width;
    });
    return order;
}

std::optional<PackResult> packIntoWidth(const std::vector<PackSize>& sizes, const std::vector<size_t>& order,
                                        int atlasWidth, const PackOptions& options) {
    Skyline skyline(atlasWidth);
    PackResult result;
    result.rects.resize(sizes.size());
    const int pad = options.padding;
    for (size_t index : order) {
        const PackSize& size = sizes[index];
        const auto corner = skyline.place(size.width + 2 * pad, size.height + 2 * pad);
        if (!corner) {
            return std::nullopt;
        }
        result.rects[index] = {corner->first + pad, corner->second + pad, size.width, size.height};
    }
    const int used = std::max(1, skyline.height());
    result.atlasWidth = atlasWidth;
    result.atlasHeight = options.powerOfTwo ? nextPowerOfTwo(used) : used;
    if (result.atlasHeight > options.maxSide) {
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<PackResult> packRects(const std::vector<PackSize>& sizes, const PackOptions& options) {
    const std::vector<size_t> order = tallestFirst(sizes);
    int widest = 1;
    for (const PackSize& size : sizes) {
        if (size.width <= 0 || size.height <= 0) {
            return std::nullopt;
        }
        widest = std::max(widest, size.width + 2 * options.padding);
    }
    std::optional<PackResult> best;
    const int firstWidth = options.powerOfTwo ? nextPowerOfTwo(widest) : widest;
    for (int width = firstWidth; width <= options.maxSide;
         width = options.powerOfTwo ? width * 2 : std::max(width + 16, width * 9 / 8)) {
        auto candidate = packIntoWidth(sizes, order, width, options);
        if (!candidate) {
            continue;
        }
        const auto area = [](const PackResult& r) { return static_cast<long long>(r.atlasWidth) * r.atlasHeight; };
        const auto longSide = [](const PackResult& r) { return std::max(r.atlasWidth, r.atlasHeight); };
        // The shortest long side first (the limit that graphics chips set), then the least area.
        if (!best || longSide(*candidate) < longSide(*best) ||
            (longSide(*candidate) == longSide(*best) && area(*candidate) < area(*best))) {
            best = std::move(candidate);
        }
    }
    return best;
}

}  // namespace hx::bake
