#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace hx {
namespace {

struct LogState {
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
    if (s.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    s.lines.push_back(line);
    while (s.lines.size() > kKeptLines) {
        s.lines.pop_front();
    }
}

const std::deque<std::string>& Log::recentLines() {
    return state().lines;
}

void Log::clearRecentLines() {
    state().lines.clear();
}

void Log::setEcho(bool echo) {
    state().echo = echo;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    Log::write(line);
}

}  // namespace hx
