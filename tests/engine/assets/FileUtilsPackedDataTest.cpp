// FileUtils with a packed data source in front of the disk, as a device reads the files packed in
// the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

using Bytes = std::vector<uint8_t>;

// The iterators select the range constructor here, as they cannot convert to the byte elements of
// an initialiser list.
Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A packed source of named files; a file without contents is listed but fails while it is read.
// Records every name it is asked about.
class FakePackedSource : public FileUtils::PackedDataSource {
public:
    void add(const std::string& name, const std::string& contents) { files_[name] = bytesOf(contents); }
    void addBytes(const std::string& name, Bytes contents) { files_[name] = std::move(contents); }
    void addUnreadable(const std::string& name) { files_[name] = std::nullopt; }

    // Goes by the key alone, so an unreadable file still exists; only read() tells the difference.
    bool isFile(const std::string& name) const override {
        remember(name);
        return files_.count(name) != 0;
    }
    // An unknown name and an unreadable file both give nullopt, so a caller can separate them only
    // by asking isFile as well.
    std::optional<Bytes> read(const std::string& name) const override {
        remember(name);
        const auto found = files_.find(name);
        return found == files_.end() ? std::nullopt : found->second;
    }

    // Returns a copy made under the lock, so a test can walk through it while further names are
    // recorded.
    [[nodiscard]] std::vector<std::string> askedNames() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    void remember(const std::string& name) const {
        const std::lock_guard lock(mutex_);
        asked_.push_back(name);
    }

    // A nullopt value marks a file that is listed but cannot be read, which is not the same as an
    // empty one.
    std::map<std::string, std::optional<Bytes>> files_;
    // Guards asked_. Both are mutable because isFile and read are const in the interface yet have
    // to record the name.
    mutable std::mutex mutex_;
    mutable std::vector<std::string> asked_;
};

// Gives each test a new disk folder and a newly reset FileUtils with a fake source in front of it.
// The source is shared with FileUtils, so files a test adds after SetUp are visible at once.
class FileUtilsPackedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel test processes apart, and the counter keeps tests within
        // one process apart.
        root_ = std::filesystem::temp_directory_path() /
                ("hx-packed-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Scenes is the only subfolder on disk. Names under Textures can be served by the source
        // alone.
        std::filesystem::create_directories(root_ / "Scenes");
        // Must come before the settings below, which apply to the shared instance that files()
        // returns afterwards.
        FileUtils::resetShared();
        files().setPopupNotify(false);
        files().setDataRoot(root_.string());
        files().setPackedDataSource(source_);
        Log::setEcho(false);
        // logged() searches the recent lines, so those of earlier tests have to go first.
        Log::clearRecentLines();
    }

    // Drops the shared instance, so later tests do not inherit this root or source, and turns echo
    // back on. The error code overload keeps a failed removal from throwing.
    void TearDown() override {
        FileUtils::resetShared();
        Log::setEcho(true);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static FileUtils& files() { return FileUtils::shared(); }

    void writeOnDisk(const std::string& name, const std::string& contents) const {
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // when the function returns. The folder in name must already exist.
        std::ofstream(root_ / name, std::ios::binary) << contents;
    }

    [[nodiscard]] static bool logged(const std::string& part) {
        for (const std::string& line : Log::recentLines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path root_;
    std::shared_ptr<FakePackedSource> source_ = std::make_shared<FakePackedSource>();
};

TEST_F(FileUtilsPackedDataTest, FilesOfTheSourceAreFoundUnderTheDataRoot) {
    source_->add("Scenes/hall.xml", "<scene/>");
    EXPECT_TRUE(files().isFileExist("Scenes/hall.xml"));
    // The data root was set without a trailing slash, yet joining it directly to the name gives
    // the full path, so the getter returns it with one.
    EXPECT_EQ(files().fullPathForFilename("Scenes/hall.xml"), files().getDataRoot() + "Scenes/hall.xml");
    EXPECT_EQ(files().getStringFromFile("Scenes/hall.xml"), "<scene/>");
    // An absolute path inside the root leads to the source as well, where it is looked up by its
    // relative name.
    EXPECT_EQ(files().getStringFromFile(files().getDataRoot() + "Scenes/hall.xml"), "<scene/>");
}

TEST_F(FileUtilsPackedDataTest, TheSourceComesBeforeTheDisk) {
    source_->add("Scenes/hall.xml", "packed");
    writeOnDisk("Scenes/hall.xml", "disk");
    EXPECT_EQ(files().getStringFromFile("Scenes/hall.xml"), "packed");
}

TEST_F(FileUtilsPackedDataTest, FilesTheSourceLacksAreReadFromTheDisk) {
    writeOnDisk("Scenes/hall.xml", "disk");
    EXPECT_TRUE(files().isFileExist("Scenes/hall.xml"));
    EXPECT_EQ(files().getStringFromFile("Scenes/hall.xml"), "disk");
}

TEST_F(FileUtilsPackedDataTest, AFileFoundNowhereReadsAsEmptyAndIsLogged) {
    EXPECT_FALSE(files().isFileExist("Scenes/none.xml"));
    EXPECT_TRUE(files().getDataFromFile("Scenes/none.xml").empty());
    EXPECT_TRUE(logged("cannot read"));
}

// Once the source lists a file, a failed read is final. Falling back would silently return the
// other copy from the disk.
TEST_F(FileUtilsPackedDataTest, AFileThatFailsWhileReadIsEmptyAndLoggedNotTakenFromTheDisk) {
    source_->addUnreadable("Scenes/hall.xml");
    writeOnDisk("Scenes/hall.xml", "disk");
    EXPECT_TRUE(files().getDataFromFile("Scenes/hall.xml").empty());
    // readFile reports the failure as nullopt, where getDataFromFile can only return empty data.
    EXPECT_FALSE(files().readFile(files().fullPathForFilename("Scenes/hall.xml")));
    EXPECT_TRUE(logged("cannot read"));
}

TEST_F(FileUtilsPackedDataTest, TheSourceGetsNormalisedNamesInsideTheRoot) {
    source_->add("Scenes/hall.xml", "packed");
    EXPECT_EQ(files().getStringFromFile("Scenes/./hall.xml"), "packed");
    // The dot-dot is resolved in the text of the path, as no Textures folder exists on disk.
    EXPECT_EQ(files().getStringFromFile("Textures/../Scenes//hall.xml"), "packed");
    for (const std::string& name : source_->askedNames()) {
        EXPECT_EQ(name, "Scenes/hall.xml");
    }
}

// Paths outside the data root never reach the source, whatever it holds.
TEST_F(FileUtilsPackedDataTest, PathsLeavingTheDataRootAreNotAskedOfTheSource) {
    // Climbs out directly, by way of a subfolder and by absolute path, and also names folders
    // instead of files: the root itself and Scenes/.
    const std::vector<std::string> outside = {
        "../x", "Scenes/../../x", "..", "/x", root_.parent_path().string() + "/x", ".", "Scenes/",
    };
    // Stocks the source with names that a careless conversion could produce, such as x from /x, so
    // a wrong lookup would find something and fail the checks.
    for (const char* name : {"x", "../x", ".", ".."}) {
        source_->add(name, "packed");
    }
    for (const std::string& path : outside) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(files().getStringFromFile(path).empty());
        EXPECT_FALSE(files().isFileExist(path));
    }
    // Stronger than an empty result: the source was not even asked.
    EXPECT_TRUE(source_->askedNames().empty());
}

// With no root to strip, a relative name is its own full path and goes to the source unchanged.
// The two copies differ, so the contents show which place answered.
TEST_F(FileUtilsPackedDataTest, AnEmptyDataRootGivesRelativeNamesToTheSourceAndAbsoluteOnesToTheDisk) {
    files().setDataRoot("");
    source_->add("Scenes/hall.xml", "packed");
    writeOnDisk("Scenes/hall.xml", "disk");
    EXPECT_EQ(files().fullPathForFilename("Scenes/hall.xml"), "Scenes/hall.xml");
    EXPECT_EQ(files().getStringFromFile("Scenes/hall.xml"), "packed");
    EXPECT_EQ(files().getStringFromFile((root_ / "Scenes/hall.xml").string()), "disk");
    // The absolute path never reaches the source, whose names are relative.
    const std::vector<std::string> asked = source_->askedNames();
    // Without this the count below would also pass for an empty list, as 0 equals 0.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Scenes/hall.xml"), static_cast<long>(asked.size()));
}

TEST_F(FileUtilsPackedDataTest, WithoutASourceOnlyTheDiskIsRead) {
    // Null removes the source that SetUp installed.
    files().setPackedDataSource(nullptr);
    writeOnDisk("Scenes/hall.xml", "disk");
    EXPECT_EQ(files().getStringFromFile("Scenes/hall.xml"), "disk");
    EXPECT_FALSE(files().isFileExist("Scenes/none.xml"));
}

TEST_F(FileUtilsPackedDataTest, PicturesAreDecodedFromTheSource) {
    Image picture;
    // Two pixels in one row with four bytes each: opaque red, then opaque blue.
    ASSERT_TRUE(picture.initWithRawData(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
    const std::filesystem::path scratch = root_ / "scratch.png";
    ASSERT_TRUE(picture.saveToPng(scratch.string()));
    // The source has no scratch.png, so this reads the encoded bytes from the disk. They are then
    // offered under a name that exists only in the source, so decoding must get them from there.
    const std::optional<Bytes> png = files().readFile(scratch.string());
    ASSERT_TRUE(png);
    source_->addBytes("Textures/red.png", *png);

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageFile(files().fullPathForFilename("Textures/red.png")));
    EXPECT_EQ(decoded.getWidth(), 2);
    EXPECT_EQ(decoded.getHeight(), 1);
    const std::optional<Image::PixelSize> size = Image::sizeOfFile(files().fullPathForFilename("Textures/red.png"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 2);
    EXPECT_EQ(size->height, 1);
    // The file is listed but cannot be read, so both the decoder and the size query have to report
    // failure.
    source_->addUnreadable("Textures/broken.png");
    EXPECT_FALSE(decoded.initWithImageFile(files().fullPathForFilename("Textures/broken.png")));
    EXPECT_FALSE(Image::sizeOfFile(files().fullPathForFilename("Textures/broken.png")));
}

// The start of a file, from the source or the disk: as many bytes as asked, or the whole of a
// shorter file.
TEST_F(FileUtilsPackedDataTest, TheStartOfAFileIsReadFromEitherPlace) {
    source_->add("Scenes/packed.xml", "0123456789");
    writeOnDisk("Scenes/disk.xml", "abcdefghij");
    const struct {
        const char* name;
        std::size_t maxBytes;
        const char* expected;
    } cases[] = {{"Scenes/packed.xml", 4, "0123"},
                 {"Scenes/packed.xml", 40, "0123456789"},
                 {"Scenes/disk.xml", 4, "abcd"},
                 {"Scenes/disk.xml", 40, "abcdefghij"},
                 {"Scenes/disk.xml", 0, ""}};
    for (const auto& c : cases) {
        const std::optional<Bytes> start = files().readFileStart(files().fullPathForFilename(c.name), c.maxBytes);
        // Zero bytes asked of an existing file still give a value, an empty one; nullopt is kept
        // for files that cannot be read.
        ASSERT_TRUE(start) << c.name;
        EXPECT_EQ(*start, bytesOf(c.expected)) << c.name << " " << c.maxBytes;
    }
    EXPECT_FALSE(files().readFileStart(files().fullPathForFilename("Scenes/none.xml"), 4));
    EXPECT_FALSE(files().readFileStart(root_.string(), 4));  // a folder is no file
}

}  // namespace
}  // namespace hx
