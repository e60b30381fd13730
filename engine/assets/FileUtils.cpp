/*
 * Turns names into full paths, reads whole files from a packed source or the disk, and replaces
 * files atomically. A load by name goes from getDataFromFile through fullPathForFilename and
 * readFile to readFileStart, which asks the packed source before the disk. The data root, search
 * folders and packed source live in one shared object, so they must be set before the loads that
 * depend on them. Folders are stored with a trailing slash, which the joining of paths and the
 * prefix test in packedName rely on.
 */
#include "engine/assets/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/base/Log.h"
#include "engine/runtime/MessageBox.h"

namespace hx {
namespace {

// Hands out a reference to the static pointer itself, so that resetShared can put a new object in
// its place.
FileUtils*& sharedInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

// Relative folders are made absolute once, so a full path never gets the root prefixed twice.
std::string absoluteFolder(const std::string& directory) {
    if (directory.empty()) {
        return directory;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    // Normalising works on the text alone, so the folder need not exist yet; if no absolute path
    // can be formed, the folder is kept as given.
    return error ? directory : absolute.lexically_normal().string();
}

std::string withTrailingSlash(std::string directory) {
    // An empty folder stays empty: a slash would turn the relative name "a.png" into "/a.png".
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

}  // namespace

FileUtils& FileUtils::shared() {
    return *sharedInstance();
}

// References obtained earlier from shared() dangle after this, and the settings start again from
// their defaults.
void FileUtils::resetShared() {
    delete sharedInstance();
    sharedInstance() = new FileUtils();
}

void FileUtils::setDataRoot(const std::string& directory) {
    dataRoot_ = withTrailingSlash(absoluteFolder(directory));
}

void FileUtils::addSearchPath(const std::string& directory) {
    searchPaths_.push_back(withTrailingSlash(absoluteFolder(directory)));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolute(name)) {
        return name;
    }
    if (isFileExist(dataRoot_ + name)) {
        return dataRoot_ + name;
    }
    for (const std::string& folder : searchPaths_) {
        if (isFileExist(folder + name)) {
            return folder + name;
        }
    }
    // With no match the caller still gets a definite path, which getDataFromFile then names in its
    // log line.
    return dataRoot_ + name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    const std::string full = isAbsolute(path) ? path : dataRoot_ + path;
    std::error_code error;
    // The error_code overload makes a failed lookup read as false instead of throwing. A folder on
    // the disk does not count as a file.
    return isPackedFile(full) || std::filesystem::is_regular_file(full, error);
}

std::optional<std::string> FileUtils::packedName(const std::string& fullPath) const {
    if (!packed_ || fullPath.empty()) {
        return std::nullopt;
    }
    // An empty root keeps names relative: only relative paths are inside it.
    const bool insideRoot = dataRoot_.empty() ? !isAbsolute(fullPath) : fullPath.starts_with(dataRoot_);
    // With the root "/data/", "/data/a.png" is inside and "/database/a.png" is not, thanks to the
    // root's trailing slash.
    if (!insideRoot) {
        return std::nullopt;
    }
    const std::filesystem::path name = std::filesystem::path(fullPath.substr(dataRoot_.size())).lexically_normal();
    // Normalising has already reduced "img/../a.png" to "a.png", while "../a.png" keeps its
    // leading ".." and is refused here. The other tests refuse a folder and a remainder that is
    // itself absolute, such as "/a.png" from "/data//a.png".
    if (!name.has_filename() || name == "." || name.is_absolute() || *name.begin() == "..") {
        return std::nullopt;
    }
    return name.generic_string();
}

bool FileUtils::isPackedFile(const std::string& fullPath) const {
    const std::optional<std::string> name = packedName(fullPath);
    return name && packed_->isFile(*name);
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& fullPath) const {
    return readFileStart(fullPath, std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<uint8_t>> FileUtils::readFileStart(const std::string& fullPath, std::size_t maxBytes) const {
    if (const std::optional<std::string> name = packedName(fullPath); name && packed_->isFile(*name)) {
        // Once the packed source claims the file its answer is final: a failed read is not tried
        // again on the disk.
        std::optional<std::vector<uint8_t>> bytes = packed_->read(*name);
        if (bytes && bytes->size() > maxBytes) {
            bytes->resize(maxBytes);
        }
        return bytes;
    }
    // Only regular files: a name that reaches a device or a pipe must not read forever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(fullPath, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(fullPath, error);
    std::ifstream file(fullPath, std::ios::binary);
    if (error || !file) {
        return std::nullopt;
    }
    // The smaller size is chosen in the wide type before narrowing, so readFile's huge limit costs
    // nothing: a 500-byte file gets a 500-byte buffer.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));  // a file that shrank meanwhile
    return bytes;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    std::optional<std::vector<uint8_t>> bytes = readFile(full);
    if (!bytes) {
        log("FileUtils: cannot read \"%s\"", full.c_str());
        if (popupNotify_) {
            MessageBox::show("Get data from file(" + full + ") failed!", "Notification");
        }
        // An existing file of zero bytes gives the same empty result, but without the log line or
        // the message box.
        return {};
    }
    return std::move(*bytes);
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = getDataFromFile(path);
    return {bytes.begin(), bytes.end()};
}

namespace {

// Writes all of `contents`, going on after short writes and interrupted calls.
bool writeAll(int descriptor, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        // If 4 of 10 bytes were taken, the next call starts at byte 4 and asks for the remaining
        // 6.
        const ssize_t written = ::write(descriptor, contents.data() + done, contents.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as a failure too, otherwise the loop could spin without
        // progress.
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The temporary holds the whole contents on the storage device once this returns true. A stale
// temporary left by a process killed mid-save is removed first, whatever it is, so that the new
// one is a fresh regular file (never a link leading elsewhere).
bool writeDurableTemporary(const std::string& temporary, const std::string& contents) {
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if something has taken the name again since the unlink, rather
    // than writing into it.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        logError("FileUtils: cannot write \"%s\": %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool stored = writeAll(descriptor, contents);
    // The sync must come before the caller's rename; otherwise a power loss could leave the new
    // name on incomplete contents.
    stored = stored && ::fsync(descriptor) == 0;
    if (!stored) {
        logError("FileUtils: writing \"%s\" failed: %s", temporary.c_str(), std::strerror(errno));
    }
    // Closed after a failed write as well, so the descriptor does not leak; an error reported by
    // close also fails the save.
    const bool closed = ::close(descriptor) == 0;
    return stored && closed;
}

// A rename lives in the folder's entry list, which reaches the device only when the folder itself
// is synced. Some file systems cannot sync a folder; the file is in place either way.
void syncFolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    // "/save/a.txt" gives "/save", "/a.txt" gives "/", and a bare "a.txt" gives the current
    // folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || (::fsync(descriptor) != 0 && errno != EINVAL)) {
        logWarning("FileUtils: \"%s\" is saved, but its folder could not be synced: %s", path.c_str(),
                   std::strerror(errno));
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

}  // namespace

// The path is used as given, without the data root or search folders. Saves to the same path share
// one temporary name, so they must not overlap.
bool FileUtils::writeFileAtomically(const std::string& path, const std::string& contents) const {
    const std::string temporary = path + ".tmp";
    if (!writeDurableTemporary(temporary, contents) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        logError("FileUtils: saving \"%s\" failed, the previous file is kept", path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    // By now the new file is in place, so a folder that cannot be synced brings a warning and not
    // a false result.
    syncFolderOf(path);
    return true;
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = withTrailingSlash(absoluteFolder(directory));
    std::error_code error;
    std::filesystem::create_directories(writablePath_, error);
    // The path stays set even when creation fails; later saves into it then report their own
    // errors.
    if (error) {
        logError("FileUtils: cannot create the writable directory \"%s\": %s", writablePath_.c_str(),
                 error.message().c_str());
    }
}

}  // namespace hx
