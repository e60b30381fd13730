#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/base/Log.h"
#include "tests/support/GameSingletons.h"

// What the game's test fixtures share: every engine and game singleton started afresh
// (GameSingletons.h), and a temporary data root and writable directory for the running test.
namespace hx::testsupport {

// A folder named after the running test, with "data" as FileUtils' data root and "save" as its
// writable directory; pop-ups on file errors are off.
inline std::filesystem::path makeTestFolders(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    FileUtils::shared().setDataRoot((root / "data").string());
    FileUtils::shared().setWritablePath((root / "save").string());
    FileUtils::shared().setPopupNotify(false);
    return root;
}

// Some line of the engine log kept so far holds `text`.
inline bool logHas(const std::string& text) {
    for (const std::string& line : Log::recentLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A monospaced bitmap font at `fontName` under `dataRoot`: letters, digits and "_:./" 8 x 12,
// advance 10, line height 20, on a white 64 x 64 page.
inline void writeTestFont(const std::filesystem::path& dataRoot, const std::string& fontName) {
    std::string text = "info face=\"Test\" size=12\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n";
    text += "page id=0 file=\"test.png\"\n";
    text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n";
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_:./";
    for (char glyph : glyphs) {
        text += "char id=" + std::to_string(static_cast<int>(glyph)) +
                " x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n";
    }
    const std::filesystem::path font = dataRoot / fontName;
    std::filesystem::create_directories(font.parent_path());
    std::ofstream(font, std::ios::binary) << text;
    Image page;
    page.initWithRawData(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    page.saveToPng((font.parent_path() / "test.png").string());
}

}  // namespace hx::testsupport
