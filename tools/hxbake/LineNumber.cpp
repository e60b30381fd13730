#include "tools/hxbake/LineNumber.h"

#include <algorithm>

namespace hx::bake {

int lineAtOffset(const std::string& text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

std::string locationAt(const std::string& text, const std::string& path, std::ptrdiff_t offset) {
    return path + ":" + std::to_string(lineAtOffset(text, offset));
}

}  // namespace hx::bake
