#pragma once

#include <stdexcept>
#include <string>

namespace hx::bake {

// A fault in a content source: the message names the file (and line, when known) and what is wrong.
// The baker stops at the first one.
class BakeError : public std::runtime_error {
public:
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
    BakeError(const std::string& file, const std::string& message) : std::runtime_error(file + ": " + message) {}
};

}  // namespace hx::bake
