#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace hx {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(const std::string& line) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    s.lines.push_back(line);
    while (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
    }
}

std::deque<std::string> Log::recentLines() {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    return s.lines;
}

void Log::clearRecentLines() {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    s.echo = echo;
}

namespace {

std::string formatLine(const char* format, va_list args) {
    va_list measuring;
    va_copy(measuring, args);
    // va_copy initialises the copy; the analyzer does not follow va_copy of a parameter.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);  // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(measuring);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    va_list writing;
    va_copy(writing, args);
    std::vsnprintf(buffer.data(), buffer.size(), format, writing);
    va_end(writing);
    return {buffer.data(), static_cast<std::size_t>(length)};
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    Log::write(line);
}

}  // namespace hx
