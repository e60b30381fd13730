// Decodes arbitrary bytes as a picture, then loads the same file as a texture and a sprite and
// draws it through the null renderer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/ReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    hx::Log::setEcho(false);
    const hx::test::ScratchFolder folder;
    hx::test::resetReaderCaches();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const hx::test::ImageReport report = hx::test::exerciseImage(bytes, folder.write("picture.png", bytes));
    if (report.decoded && (report.width <= 0 || report.height <= 0 || report.width > hx::Image::kMaxSide ||
                           report.height > hx::Image::kMaxSide)) {
        std::abort();
    }
    hx::test::resetReaderCaches();
    return 0;
}
