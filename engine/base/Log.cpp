#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace hx {
namespace {

// The kept lines in a ring whose strings keep their capacity, so that logging in a steady run
// allocates nothing.
struct LogState {
    std::mutex mutex;
    std::vector<std::string> ring = std::vector<std::string>(Log::kKeptLines);
    std::size_t next = 0;   // where the next line goes
    std::size_t count = 0;  // lines kept, at most kKeptLines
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

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    if (level != LogLevel::none && static_cast<int>(level) <= static_cast<int>(s.echoLevel)) {
        std::fprintf(stderr, "%s%.*s\n", echoPrefix(level), static_cast<int>(line.size()), line.data());
    }
    s.ring[s.next].assign(line);
    s.next = (s.next + 1) % kKeptLines;
    s.count = std::min(s.count + 1, kKeptLines);
}

std::deque<std::string> Log::recentLines() {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    std::deque<std::string> lines;
    const std::size_t first = (s.next + kKeptLines - s.count) % kKeptLines;
    for (std::size_t i = 0; i < s.count; ++i) {
        lines.push_back(s.ring[(first + i) % kKeptLines]);
    }
    return lines;
}

void Log::clearRecentLines() {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    s.next = 0;
    s.count = 0;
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

constexpr std::size_t kShortLine = 512;

// Formats into a buffer on the stack and writes the line; only a longer line takes the heap. A
// plain "%s" (most of the engine's lines) skips the formatter.
void writeFormatted(LogLevel level, const char* format, va_list args) {
    if (std::strcmp(format, "%s") == 0) {
        // The callers' va_start initialises `args`; the analyzer does not follow it into this function.
        const char* text = va_arg(args, const char*);  // NOLINT(clang-analyzer-valist.Uninitialized)
        Log::write(level, text != nullptr ? std::string_view(text) : std::string_view("(null)"));
        return;
    }
    char shortLine[kShortLine];
    va_list measuring;
    va_copy(measuring, args);
    // va_copy initialises the copy; the analyzer does not follow va_copy of a parameter.
    const int length =
        std::vsnprintf(shortLine, sizeof shortLine, format, measuring);  // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(measuring);
    if (length <= 0) {
        Log::write(level, std::string_view());
        return;
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < sizeof shortLine) {
        Log::write(level, std::string_view(shortLine, size));
        return;
    }
    std::vector<char> longLine(size + 1);
    std::vsnprintf(longLine.data(), longLine.size(), format, args);
    Log::write(level, std::string_view(longLine.data(), size));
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
