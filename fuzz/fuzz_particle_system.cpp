// Reads arbitrary bytes as a particle description (embedded textures included), runs 120 frames
// of updates and draws the system through the null renderer.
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
    const std::string path = folder.write("Effects/fuzz.plist", std::string(reinterpret_cast<const char*>(data), size));
    const hx::test::ParticleReport report = hx::test::exerciseParticleSystem(path);
    if (report.mostParticles > static_cast<std::size_t>(report.totalParticles)) {
        std::abort();
    }
    hx::test::resetReaderCaches();
    return 0;
}
