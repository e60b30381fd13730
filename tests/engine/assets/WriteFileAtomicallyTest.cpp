// Replacing a file whole: what a save leaves behind when it succeeds, when a stale temporary is in
// the way, and when it fails (the old file must survive every failure).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/FileUtils.h"

namespace hx {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writePlain(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

class WriteFileAtomicallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hx_atomic_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ / "state.xml";
        temporary_ = folder_ / "state.xml.tmp";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    bool write(const std::string& contents) const {
        return FileUtils::shared().writeFileAtomically(target_.string(), contents);
    }

    fs::path folder_;
    fs::path target_;
    fs::path temporary_;
};

TEST_F(WriteFileAtomicallyTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
    for (const std::string& contents : {std::string("<first/>\n"), std::string(), std::string(200000, 'x')}) {
        SCOPED_TRACE(contents.size());
        ASSERT_TRUE(write(contents));
        EXPECT_EQ(contentsOf(target_), contents);
        EXPECT_FALSE(fs::exists(temporary_));
    }
}

// A process killed mid-save leaves its temporary; the next save must not be disturbed by it, nor
// write through a link that stands where the temporary goes.
TEST_F(WriteFileAtomicallyTest, StaleTemporaryIsReplaced) {
    const fs::path elsewhere = folder_ / "elsewhere.xml";
    writePlain(elsewhere, "untouched");
    struct Case {
        const char* name;
        void (*plant)(const fs::path& temporary, const fs::path& elsewhere);
    };
    const Case cases[] = {
        {"longer stale file",
         [](const fs::path& temporary, const fs::path&) { writePlain(temporary, std::string(5000, 'z')); }},
        {"link to another file",
         [](const fs::path& temporary, const fs::path& other) { fs::create_symlink(other, temporary); }},
        {"dangling link",
         [](const fs::path& temporary, const fs::path&) { fs::create_symlink("/nonexistent/place", temporary); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        item.plant(temporary_, elsewhere);
        ASSERT_TRUE(write("<new/>\n"));
        EXPECT_EQ(contentsOf(target_), "<new/>\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary_)));
        EXPECT_EQ(contentsOf(elsewhere), "untouched");
    }
}

// Failures that can be caused without special rights; each keeps the old file as it was.
TEST_F(WriteFileAtomicallyTest, FailureKeepsTheOldFile) {
    writePlain(target_, "<old/>\n");

    // The temporary's name is taken by a folder that cannot be removed.
    fs::create_directories(temporary_ / "inside");
    EXPECT_FALSE(write("<new/>\n"));
    EXPECT_EQ(contentsOf(target_), "<old/>\n");
    fs::remove_all(temporary_);

    // The folder is gone.
    EXPECT_FALSE(FileUtils::shared().writeFileAtomically((folder_ / "missing" / "state.xml").string(), "<new/>\n"));
}

TEST_F(WriteFileAtomicallyTest, FailedRenameRemovesTheTemporary) {
    // A folder stands where the file goes: the rename over it fails.
    fs::create_directories(target_ / "inside");
    EXPECT_FALSE(write("<new/>\n"));
    EXPECT_TRUE(fs::is_directory(target_ / "inside"));
    EXPECT_FALSE(fs::exists(temporary_));
}

// The disk fills up part-way through the contents (a file size limit stands in for a full device,
// and works whoever runs the test).
TEST_F(WriteFileAtomicallyTest, ShortWriteKeepsTheOldFileAndRemovesTheTemporary) {
    writePlain(target_, "<old/>\n");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = write(std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(contentsOf(target_), "<old/>\n");
    EXPECT_FALSE(fs::exists(temporary_));
}

}  // namespace
}  // namespace hx
