/*
 * Gives a test its own folder on disk with helpers to write and read files by relative path. The
 * constructor builds a unique name and creates the folder empty; the destructor deletes it with
 * all its contents, so paths handed out by path() and file() are of use just while the object
 * lives.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary directory (one per process and fixture, so parallel test
// runs never share one), removed with the fixture.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("hxbake_test_" + name + "_" + std::to_string(getpid()) + "_" + std::to_string(counter()++))) {
        // Clears what an ended process with the same id may have left behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload reports a failure instead of throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] std::string path() const { return path_.string(); }
    [[nodiscard]] std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    void write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path target = path_ / relative;
        std::filesystem::create_directories(target.parent_path());
        // The temporary stream closes at the end of this statement, so the contents can be read
        // back as soon as write returns.
        std::ofstream(target, std::ios::binary) << contents;
    }

    [[nodiscard]] std::string read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::filesystem::path path_;
};
