#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace hx {

// The engine log: printf-style lines to standard error, the last lines kept for the driver's dump.
// Any thread may log (the saved-file writer reports failed saves from its own thread).
class Log {
public:
    static constexpr std::size_t kKeptLines = 300;

    static void write(const std::string& line);
    // A copy: lines may arrive from another thread meanwhile.
    [[nodiscard]] static std::deque<std::string> recentLines();
    static void clearRecentLines();
    // When false, lines are only kept, not printed (tests keep their output readable).
    static void setEcho(bool echo);
};

// printf-style log line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace hx
