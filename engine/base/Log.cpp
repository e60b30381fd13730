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
    LogLevel echoLevel = LogLevel::info;
};

LogState& state() {
    static LogState s;
    return s;
}

// What standard error shows before a line of `level`, so a reader tells trouble from chatter.
const char* echoPrefix(LogLevel level) {
    switch (level) {
        case LogLevel::error:
            return "error: ";
        case LogLevel::warning:
            return "warning: ";
        default:
            return "";
    }
}

}  // namespace

void Log::write(LogLevel level, const std::string& line) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    if (level != LogLevel::none && static_cast<int>(level) <= static_cast<int>(s.echoLevel)) {
        std::fprintf(stderr, "%s%s\n", echoPrefix(level), line.c_str());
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

void Log::setEchoLevel(LogLevel level) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    s.echoLevel = level;
}

LogLevel Log::echoLevel() {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    return s.echoLevel;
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

void writeFormatted(LogLevel level, const char* format, va_list args) {
    Log::write(level, formatLine(format, args));
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::info, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::error, format, args);
    va_end(args);
}

}  // namespace hx
