/*
 * Writes and removes the text file that marks a failed bake. The report goes to a temporary file
 * beside the mark, which is then renamed into place, so a reader of the mark never meets a
 * half-written one. Failures come back as false or are ignored, not thrown.
 */
#include "tools/hxbake/FailureMark.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace hx::bake {
namespace {

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

bool writeFailureMark(const std::string& path, const std::vector<std::string>& reportLines) {
    const std::filesystem::path mark(path);
    std::error_code error;
    if (!std::filesystem::is_directory(mark.parent_path(), error)) {
        return false;
    }
    const std::filesystem::path temporary = mark.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kFailureMarkHeading << utcNow() << '\n';
        for (const std::string& line : reportLines) {
            out << line << '\n';
        }
        // Flushing brings a write error to light before the rename; the enclosing block then
        // closes the stream.
        if (!out.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, mark, error);
    return !error;
}

void removeFailureMark(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace hx::bake
