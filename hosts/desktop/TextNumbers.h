#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Geometry.h"

namespace hx::desktop {

// Strict number reading for the command line and driver scripts: the whole text must be the
// number, with nothing before or after it.
class TextNumbers {
public:
    [[nodiscard]] static std::optional<int64_t> parseInteger(std::string_view text);
    // A finite decimal number ("1", "-2.5", "1e3"); no "inf" or "nan".
    [[nodiscard]] static std::optional<double> parseReal(std::string_view text);
    // "WxH" with positive whole numbers of points, at most kMaxSide each.
    [[nodiscard]] static std::optional<Size> parseSize(std::string_view text);

    static constexpr int64_t kMaxSide = 16384;
};

}  // namespace hx::desktop
