#pragma once

#include <string>

namespace hx::bake {

// Writes `contents` to `path`, creating missing folders; throws BakeError naming the path on failure.
void writeOutputFile(const std::string& path, const std::string& contents);
// Reads a whole source file; throws BakeError "missing file" naming the path.
std::string readSourceFile(const std::string& path);

}  // namespace hx::bake
