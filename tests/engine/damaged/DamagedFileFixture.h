#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/support/DamagedVariants.h"
#include "tests/support/ReaderExercises.h"
#include "tests/support/SeedCorpus.h"

namespace hx::test {

// A sprite sheet: `frames` is the inside of its frames dictionary.
inline std::string spriteSheet(const std::string& frames, int format,
                               const std::string& textureFileName = "sheet.png") {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + textureFileName + "</string></dict></dict></plist>";
}

// Fresh caches and a scratch data root for every damaged file a test reads.
class DamagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        FileUtils::resetShared();
        folder_ = std::make_unique<ScratchFolder>();
        freshStart();
    }

    void TearDown() override {
        resetReaderCaches();
        folder_.reset();
        FileUtils::resetShared();
        Log::setEcho(true);
    }

    // Forgets what earlier files left in the caches and the log.
    static void freshStart() {
        resetReaderCaches();
        Log::clearRecentLines();
    }

    // Writes `bytes` as the file `name` of the data root after a fresh start; returns its path.
    std::string install(const std::string& name, const std::string& bytes) const {
        freshStart();
        return folder_->write(name, bytes);
    }

    static bool logged(const std::string& text) {
        const auto& lines = Log::recentLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    [[nodiscard]] const ScratchFolder& folder() const { return *folder_; }

private:
    std::unique_ptr<ScratchFolder> folder_;
};

}  // namespace hx::test
