// One recorded steady frame, drawn again and again: our GLES2 renderer's share of a frame, on the
// same footing as a peer engine that draws the same quads (bench/peer, LÖVE). scripts/bench-report
// records the heaviest location's frame, then runs this and the peer by turns on one Mesa.
//
//   frame_replay record LOCATION FILE
//       launches into LOCATION, lets it settle and writes its next frame's draw calls to FILE
//   frame_replay gles2 FILE FRAMES [PNG]
//       draws FILE's frame FRAMES times through the GLES2 renderer on an EGL context of its own
//       (after warm-up frames that upload the textures), each frame finished (glFinish), and
//       prints one JSON line: {"peer", "frames", "frameMs", "cpuMs", "calls", "quads", "gl"};
//       frame and CPU times are per frame, the CPU time the whole process's (Mesa's threads
//       included). With PNG, writes the last frame there.
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/RecordedFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/gles2/EglOffscreenContext.h"
#include "engine/backends/gles2/Gles2Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Director.h"

namespace {

using hx::bench::RecordedFrame;

constexpr int kWarmUpFrames = 30;

int usage() {
    std::fputs(
        "usage: frame_replay record LOCATION FILE\n"
        "       frame_replay gles2 FILE FRAMES [PNG]\n",
        stderr);
    return 2;
}

int record(const std::string& location, const std::string& file) {
    hx::bench::BenchGame game(location, hx::desktop::RendererKind::null);
    if (!game.launchInto(location)) {
        std::fprintf(stderr, "frame_replay: the location %s never ran\n", location.c_str());
        return 1;
    }
    hx::Director& director = hx::Director::shared();
    hx::Renderer* renderer = director.getRenderer();
    hx::bench::FrameRecorder recorder;
    director.setRenderer(&recorder);
    game.player().runFrame(hx::desktop::Player::kFrameSeconds);
    director.setRenderer(renderer);
    if (!recorder.frame().write(file)) {
        std::fprintf(stderr, "frame_replay: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s: %zu draw calls, %zu quads, %zu textures\n", location.c_str(), recorder.frame().calls.size(),
                recorder.frame().quadCount(), recorder.frame().textures.size());
    return 0;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void drawFrame(hx::Gles2Renderer& renderer, const RecordedFrame& frame,
               const std::vector<hx::RefPtr<hx::Texture2D>>& textures) {
    renderer.beginFrame(frame.view, hx::Color4B{0, 0, 0, 255});
    for (const RecordedFrame::Call& call : frame.calls) {
        hx::Texture2D* texture = call.texture >= 0 ? textures[static_cast<std::size_t>(call.texture)].get() : nullptr;
        renderer.drawQuads(texture, call.quads.data(), call.quads.size(), call.blend);
    }
    renderer.endFrame();
    glFinish();
}

int replayOnGles2(const std::string& file, int frames, const char* png) {
    RecordedFrame frame;
    if (!frame.read(file)) {
        std::fprintf(stderr, "frame_replay: %s is no recorded frame\n", file.c_str());
        return 1;
    }
    const int width = static_cast<int>(frame.view.width);
    const int height = static_cast<int>(frame.view.height);
    auto context = hx::EglOffscreenContext::create(width, height);
    std::unique_ptr<hx::Gles2Renderer> renderer =
        context ? hx::Gles2Renderer::createOwningContext(std::move(context), width, height) : nullptr;
    if (!renderer) {
        std::fputs("frame_replay: no OpenGL ES 2 context here\n", stderr);
        return 1;
    }
    std::vector<hx::RefPtr<hx::Texture2D>> textures;
    for (const std::string& path : frame.textures) {
        textures.emplace_back(path.empty() ? nullptr : hx::TextureCache::shared().addImage(path));
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        drawFrame(*renderer, frame, textures);
    }
    const double cpuStart = processCpuMs();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        drawFrame(*renderer, frame, textures);
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = processCpuMs() - cpuStart;
    if (png != nullptr && !renderer->writePng(png)) {
        return 1;
    }
    const auto* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf(
        "{\"peer\": \"gles2\", \"frames\": %d, \"frameMs\": %.4f, \"cpuMs\": %.4f, \"calls\": %zu, \"quads\": %zu, "
        "\"gl\": \"%s\"}\n",
        frames, wallMs / frames, cpuMs / frames, frame.calls.size(), frame.quadCount(), gl != nullptr ? gl : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 4) {
        return record(argv[2], argv[3]);
    }
    if (mode == "gles2" && (argc == 4 || argc == 5)) {
        const int frames = std::atoi(argv[3]);
        return frames > 0 ? replayOnGles2(argv[2], frames, argc == 5 ? argv[4] : nullptr) : usage();
    }
    return usage();
}
