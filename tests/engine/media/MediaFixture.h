#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace hx {

// Fresh caches and a temporary folder for the PNG and plist files a test writes.
class MediaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a width x height PNG of one colour (straight alpha); returns its full path.
    std::string writePng(const std::string& name, int width, int height, Color4B color) const;
    // Writes a PNG from RGBA pixels, rows from the top.
    std::string writePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) const;
    std::string writeText(const std::string& name, const std::string& text) const;
    [[nodiscard]] std::string pathOf(const std::string& name) const { return (directory_ / name).string(); }
    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }

    // Whether some kept log line contains `text`.
    static bool logContains(const std::string& text);
    // Releases what tests autoreleased.
    static void drainPool();

private:
    std::filesystem::path directory_;
};

// A sprite-sheet plist: `frames` is the inside of the frames dictionary, `format` goes in the metadata.
std::string sheetPlist(const std::string& frames, int format, const std::string& textureFileName);

}  // namespace hx
