// Reads arbitrary bytes as a plist file and touches every value of the tree as every type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/ReaderExercises.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    hx::Log::setEcho(false);
    const hx::test::ScratchFolder folder;
    const std::string path = folder.write("fuzz.plist", std::string(reinterpret_cast<const char*>(data), size));
    const hx::test::PropertyListReport report = hx::test::exercisePropertyList(path);
    if (report.inconsistent != 0) {
        std::abort();
    }
    return 0;
}
