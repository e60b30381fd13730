/*
 * Reads numbers with from_chars and accepts them only when the whole text was used up. Both number
 * parsers drop a leading plus sign first, and parseSize builds on parseInteger for its two sides.
 */
#include "hosts/desktop/TextNumbers.h"

#include <charconv>
#include <cmath>

namespace hx::desktop {

namespace {
// from_chars takes no leading '+'; allow one, but not "+-1".
bool stripPlusSign(std::string_view& text) {
    if (text.empty() || text.front() != '+') {
        return true;
    }
    // Shortens the caller's view. "+5" becomes "5"; "+-1" is refused, since the rest would
    // otherwise parse as -1; a lone "+" leaves an empty text, which the callers refuse.
    text.remove_prefix(1);
    return text.empty() || (text.front() != '-' && text.front() != '+');
}
}  // namespace

std::optional<int64_t> TextNumbers::parseInteger(std::string_view text) {
    if (!stripPlusSign(text)) {
        return std::nullopt;
    }
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr check refuses "12x", where from_chars stops after 12 without an error. A number too
    // large for int64_t comes back in ec.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> TextNumbers::parseReal(std::string_view text) {
    if (!stripPlusSign(text)) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars itself accepts "inf" and "nan", so isfinite has to refuse them.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Size> TextNumbers::parseSize(std::string_view text) {
    // Splits at the first 'x': "4x5x6" leaves "5x6" as the height, which parseInteger refuses. A
    // missing side is an empty text and fails as well.
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = parseInteger(text.substr(0, cross));
    const auto height = parseInteger(text.substr(cross + 1));
    const auto inRange = [](const std::optional<int64_t>& side) { return side && *side > 0 && *side <= kMaxSide; };
    if (!inRange(width) || !inRange(height)) {
        return std::nullopt;
    }
    return Size(static_cast<float>(*width), static_cast<float>(*height));
}

}  // namespace hx::desktop
