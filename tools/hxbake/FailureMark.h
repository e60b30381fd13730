#pragma once

#include <string>
#include <vector>

// A failed bake keeps the last good data folder and leaves this mark in it, so that the player can warn
// that it plays data older than the sources. The mark holds "hxbake failed at <UTC time>" and then the
// bake's report, a fault a line ("error: file:line: ..." or "warning: ..."). The next good bake replaces
// the folder, mark and all. The player reads the file; only hxbake writes it.
namespace hx::bake {

inline constexpr const char* kFailureMarkFile = "bake-failed.txt";
inline constexpr const char* kFailureMarkHeading = "hxbake failed at ";
// What begins a report line of an error, in the mark and on the bake's output.
inline constexpr const char* kErrorLinePrefix = "error: ";

// Writes the mark at `path` when its folder exists (there is last good data to mark), whole or not at
// all; false when it could not be written.
bool writeFailureMark(const std::string& path, const std::vector<std::string>& reportLines);
// Removes a mark left at `path` by an earlier bake.
void removeFailureMark(const std::string& path);

}  // namespace hx::bake
