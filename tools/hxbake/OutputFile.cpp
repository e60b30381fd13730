/*
 * Reads and writes whole files as raw bytes for the bake, turning failures into a BakeError that
 * names the path.
 */
#include "tools/hxbake/OutputFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/hxbake/BakeError.h"

namespace hx::bake {

void writeOutputFile(const std::string& path, const std::string& contents) {
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        // The error is not checked here: without the folder the open below fails, and that is
        // reported.
        std::filesystem::create_directories(target.parent_path(), error);
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) {
        throw BakeError(path, "cannot write the file");
    }
}

std::string readSourceFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens like a file, so it is ruled out separately.
    if (!in || std::filesystem::is_directory(path)) {
        throw BakeError(path, "missing file");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace hx::bake
