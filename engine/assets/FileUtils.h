#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hx {

// File access for engine and game: names relative to a data root (and further search folders)
// become full paths; whole files are read as bytes; saved state lives in the writable directory.
// A missing file is logged and reads as empty. With the pop-up switch on, a failed read also
// shows a message box, as a developer build would.
class FileUtils {
public:
    // Read-only files packed with the application (on a device, inside its installed package),
    // consulted before the disk for paths under the data root. Names are relative to the data root,
    // '/'-separated and normalised; names that would leave the root are never asked for. The
    // texture decoding thread reads through it too, so it must be safe to use from two threads.
    class PackedDataSource {
    public:
        virtual ~PackedDataSource() = default;
        [[nodiscard]] virtual bool isFile(const std::string& name) const = 0;
        // The whole file; nothing when it is missing or cannot be read to its end.
        [[nodiscard]] virtual std::optional<std::vector<uint8_t>> read(const std::string& name) const = 0;
    };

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
    // The whole file at a full path, from the packed source or the disk; nothing when it cannot be
    // read. Quiet (no log, no message box), so the decoding thread may call it.
    [[nodiscard]] std::optional<std::vector<uint8_t>> readFile(const std::string& fullPath) const;
    // At most the first `maxBytes` of the file (all of it when shorter); nothing as readFile.
    [[nodiscard]] std::optional<std::vector<uint8_t>> readFileStart(const std::string& fullPath,
                                                                    std::size_t maxBytes) const;
    // Replaces `path` atomically and durably: the contents go to `path` + ".tmp" in the same
    // folder, are synced to the device, and the temporary is renamed over the old file, then the
    // folder is synced. A crash, a kill or a power loss leaves the old file or the new one, never a
    // truncated mix. False (and logged) on failure, in which case the previous file is untouched.
    bool writeFileAtomically(const std::string& path, const std::string& contents) const;

    // The writable directory, always ending in '/', created when first set.
    void setWritablePath(const std::string& directory);
    [[nodiscard]] const std::string& getWritablePath() const { return writablePath_; }

    void setPopupNotify(bool enabled) { popupNotify_ = enabled; }
    [[nodiscard]] bool isPopupNotify() const { return popupNotify_; }

    // Installed before the game starts; null reads from the disk only.
    void setPackedDataSource(std::shared_ptr<const PackedDataSource> source) { packed_ = std::move(source); }

private:
    // The source's name of a full path inside the data root; nothing outside it or without a source.
    [[nodiscard]] std::optional<std::string> packedName(const std::string& fullPath) const;
    [[nodiscard]] bool isPackedFile(const std::string& fullPath) const;

    std::shared_ptr<const PackedDataSource> packed_;
    std::string dataRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool popupNotify_ = true;
};

}  // namespace hx
