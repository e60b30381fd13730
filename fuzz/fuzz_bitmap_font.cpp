// Reads arbitrary bytes as a text .fnt font (its pages stand in as small textures), lays out a
// fixed UTF-8 text and the input itself at several widths and alignments, and draws labels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/ReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    hx::Log::setEcho(false);
    const hx::test::ScratchFolder folder;
    hx::test::resetReaderCaches();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = folder.write("font.fnt", text);
    (void)hx::test::exerciseBitmapFont(path, text);
    hx::test::resetReaderCaches();
    return 0;
}
