#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace hx {

// How serious a log line is, most serious first. As an echo level: the least serious kind that
// is still printed (`none` prints nothing).
enum class LogLevel { none, error, warning, info };

// The engine log: printf-style lines, the last lines kept for the driver's dump whatever their
// level, and printed on standard error from the echo level up. Any thread may log (the
// saved-file writer reports failed saves from its own thread).
class Log {
public:
    static constexpr std::size_t kKeptLines = 300;

    static void write(std::string_view line) { write(LogLevel::info, line); }
    static void write(LogLevel level, std::string_view line);
    // A copy: lines may arrive from another thread meanwhile.
    [[nodiscard]] static std::deque<std::string> recentLines();
    static void clearRecentLines();
    // Lines at `level` or more serious are printed on standard error (info, every line, at first).
    static void setEchoLevel(LogLevel level);
    [[nodiscard]] static LogLevel echoLevel();
    // When false, lines are only kept, not printed (tests keep their output readable); true
    // prints every line.
    static void setEcho(bool echo) { setEchoLevel(echo ? LogLevel::info : LogLevel::none); }
};

// printf-style log lines: what the engine does (info), what is wrong but played around
// (warning: damaged or missing data, refused input), and what stops a part of the program
// (error).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace hx
