#pragma once

#include <cstddef>
#include <string>

namespace hx::bake {

// The 1-based line of a byte offset into a text (parser offsets), for messages such as "file.xml:12".
int lineAtOffset(const std::string& text, std::ptrdiff_t offset);
// "path:line" of a byte offset.
std::string locationAt(const std::string& text, const std::string& path, std::ptrdiff_t offset);

}  // namespace hx::bake
