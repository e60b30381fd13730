// Reads arbitrary bytes as a sprite sheet with a small texture made in memory, makes a sprite of
// every frame name and alias it lists and draws them, alone and in a batch, through the null
// renderer.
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
    const std::string path = folder.write("sheet.plist", std::string(reinterpret_cast<const char*>(data), size));
    hx::RefPtr<hx::Texture2D> texture(hx::test::tinyTexture(64));
    const hx::test::SpriteSheetReport report = hx::test::exerciseSpriteSheet(path, texture.get());
    if (report.badGeometry != 0) {
        std::abort();
    }
    hx::test::resetReaderCaches();
    return 0;
}
