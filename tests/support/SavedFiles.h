#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/SavedFileWriter.h"

// Saved files as a test sees them on the disk. The game's saves reach the disk on a thread of
// their own; these wait for every save queued so far first, so a test reads what the game last
// saved, and a file a test puts in place is not overwritten by an older save still on its way.
namespace hx::testsupport {

inline void finishSaves() {
    SavedFileWriter::shared().flush();
}

// The whole file; empty when it is missing.
inline std::string readSavedFile(const std::filesystem::path& path) {
    finishSaves();
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void writeSavedFile(const std::filesystem::path& path, const std::string& text) {
    finishSaves();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline bool savedFileExists(const std::filesystem::path& path) {
    finishSaves();
    return std::filesystem::exists(path);
}

}  // namespace hx::testsupport
