#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hx {

// File access for engine and game: names relative to a data root (and further search folders)
// become full paths; whole files are read as bytes; saved state lives in the writable directory.
// A missing file is logged and reads as empty. With the pop-up switch on, a failed read also
// shows a message box, as a developer build would.
class FileUtils {
public:
    static FileUtils& shared();
    static void resetShared();

    // The data root; relative names are looked up here first, then in the search folders.
    void setDataRoot(const std::string& directory);
    [[nodiscard]] const std::string& getDataRoot() const { return dataRoot_; }
    void addSearchPath(const std::string& directory);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first existing candidate; the name under the data root when none exists;
    // absolute names unchanged.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& path) const;

    // The whole file; empty (and logged) when it cannot be read. `path` may be relative.
    [[nodiscard]] std::vector<uint8_t> getDataFromFile(const std::string& path) const;
    [[nodiscard]] std::string getStringFromFile(const std::string& path) const;
    // Replaces `path` atomically: a temporary file in the same folder, flushed, then renamed over
    // the old one, so a crash or a full disk never leaves a truncated file. False (and logged) on
    // failure, in which case the previous file is untouched.
    bool writeFileAtomically(const std::string& path, const std::string& contents) const;

    // The writable directory, always ending in '/', created when first set.
    void setWritablePath(const std::string& directory);
    [[nodiscard]] const std::string& getWritablePath() const { return writablePath_; }

    void setPopupNotify(bool enabled) { popupNotify_ = enabled; }
    [[nodiscard]] bool isPopupNotify() const { return popupNotify_; }

private:
    std::string dataRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool popupNotify_ = true;
};

}  // namespace hx
