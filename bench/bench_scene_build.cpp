// Building a location from its scene description against parsing the description alone: how much
// of the main-thread time of a location switch is the build itself (sprites, batches, labels,
// tables) rather than reading the XML.
//
// The largest description under the demo data's Scenes/ (the data folder beside the build's bench/
// folder, or $HX_DATA_DIR) is used with the atlases it names; without demo data a generated
// location of comparable size stands in.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Scheduler.h"
#include "game/app/HXGlobals.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXSceneBuilder.h"
#include "game/state/HXGameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kGeneratedName = "generated_location";

fs::path demoDataDir() {
    if (const char* fromEnvironment = std::getenv("HX_DATA_DIR")) {
        return fromEnvironment;
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path().parent_path() / "data";
}

// The name of the largest description under `dataDir`/Scenes, or "" when there is none.
std::string largestScene(const fs::path& dataDir) {
    std::error_code error;
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : fs::directory_iterator(dataDir / "Scenes", error)) {
        if (entry.path().extension() == ".xml" && entry.file_size() > bestSize) {
            bestSize = entry.file_size();
            best = entry.path().stem().string();
        }
    }
    return best;
}

// A location of four batches, six close-ups, a task list and scripts, frames registered in memory.
std::string generatedDescription() {
    std::ostringstream xml;
    xml << "<scene type=\"hog\"/>\n";
    for (int batch = 0; batch < 4; ++batch) {
        xml << "<batch file=\"gen\">\n";
        for (int i = 0; i < 60; ++i) {
            xml << "<sprite frame=\"thing\" name=\"s" << batch << '_' << i << "\" x=\"" << i * 20 << "\" y=\""
                << batch * 150 << "\" xAnc=\"0\" active=\"true\"><script>if(is_active(s" << batch << '_' << i
                << ", true)) { remove(s" << batch << '_' << i
                << "); }</script><sprite frame=\"thing\" x=\"4\" y=\"4\"/></sprite>\n";
        }
        xml << "<label string=\"TITLE\" x=\"100\" y=\"100\" align=\"center\"/></batch>\n";
    }
    xml << "<aux><sprite type=\"arrow\" link=\"elsewhere\"/><sprite type=\"lens\" name=\"lens\" link=\"c0\"/></aux>\n";
    for (int closeup = 0; closeup < 6; ++closeup) {
        xml << "<closeup name=\"c" << closeup << "\" type=\"" << closeup + 1 << "\"><batch file=\"gen\"/>";
        for (int i = 0; i < 20; ++i) {
            xml << "<sprite frame=\"thing\" name=\"c" << closeup << '_' << i << "\" x=\"" << i * 30
                << "\" y=\"200\" script=\"take\"/>";
        }
        xml << "</closeup>\n";
    }
    xml << "<hog>";
    for (int i = 0; i < 30; ++i) {
        xml << "<item strings=\"A B\" targets=\"s0_" << i << " s1_" << i << "\"/>";
    }
    xml << "</hog>\n<save>";
    for (int i = 0; i < 60; ++i) {
        xml << "s2_" << i << ' ';
    }
    xml << "</save>\n";
    for (int i = 0; i < 20; ++i) {
        xml << "<script name=\"script" << i << "\">set_variable(v" << i
            << ", 1); delay(1) { sound(click); }</script>\n";
    }
    return xml.str();
}

void registerGeneratedFrames() {
    hx::Texture2D* texture =
        hx::Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(static_cast<std::size_t>(64 * 64 * 4), 255));
    for (const std::string& picture : {HXSceneBuilder::atlasPicture("gen"), interfaceTextureName}) {
        hx::TextureCache::shared().addTexture(texture, hx::FileUtils::shared().fullPathForFilename(picture));
    }
    hx::SpriteFrameCache::shared().addSpriteFrame(hx::SpriteFrame::create(texture, hx::Rect(0, 0, 30, 20)),
                                                  "thing.png");
}

// The atlases a description's batches name, loaded as the loader would.
void loadAtlasesOf(const std::string& name) {
    pugi::xml_document description;
    HXSceneBuilder::readDescription(name, description);
    std::vector<std::string> files = {"interface"};
    for (const pugi::xml_node& batch : description.children("batch")) {
        files.emplace_back(batch.attribute("file").as_string());
    }
    for (const pugi::xml_node& closeup : description.children("closeup")) {
        files.emplace_back(closeup.child("batch").attribute("file").as_string());
    }
    for (const std::string& file : files) {
        const std::string plist = "Textures/" + textureSuffix + "/" + file + "-" + textureSuffix + ".plist";
        if (hx::FileUtils::shared().isFileExist(hx::FileUtils::shared().fullPathForFilename(plist))) {
            hx::SpriteFrameCache::shared().addSpriteFramesWithFile(plist);
        }
    }
}

// Where the builds save what they save; removed when the program ends.
fs::path scratchSaveDir() {
    return fs::temp_directory_path() / ("hx_bench_scene_" + std::to_string(::getpid()));
}

// The location to build, set up once: data root, display globals, atlases and a scratch save folder.
const std::string& benchLocation() {
    static const std::string name = [] {
        hx::Log::setEcho(false);
        const fs::path saveDir = scratchSaveDir();
        hx::FileUtils::shared().setWritablePath(saveDir.string());
        hx::FileUtils::shared().setPopupNotify(false);
        computeDisplayGlobals({1280, 800}, "En");
        interfaceTextureName = "Textures/" + textureSuffix + "/interface-" + textureSuffix + ".png";
        const fs::path dataDir = demoDataDir();
        std::string location = largestScene(dataDir);
        if (!location.empty()) {
            hx::FileUtils::shared().setDataRoot(dataDir.string());
            loadAtlasesOf(location);
            return location;
        }
        const fs::path generatedDir = saveDir / "data";
        fs::create_directories(generatedDir / "Scenes");
        std::ofstream(generatedDir / "Scenes" / (std::string(kGeneratedName) + ".xml")) << generatedDescription();
        hx::FileUtils::shared().setDataRoot(generatedDir.string());
        registerGeneratedFrames();
        return std::string(kGeneratedName);
    }();
    return name;
}

void BM_ParseDescription(benchmark::State& state) {
    const std::string& name = benchLocation();
    for (auto _ : state) {
        pugi::xml_document description;
        HXSceneBuilder::readDescription(name, description);
        benchmark::DoNotOptimize(description.first_child());
    }
    state.SetLabel(name);
}
BENCHMARK(BM_ParseDescription)->Unit(benchmark::kMicrosecond);

void BM_BuildLocation(benchmark::State& state) {
    const std::string& name = benchLocation();
    std::size_t objects = 0;
    for (auto _ : state) {
        nextScene = name;
        hx::RefPtr<HXLayer> layer(HXLayer::createWithName(name));
        state.PauseTiming();
        objects = layer->sprites.size();
        // Leaving the location saves it; that is not part of the build.
        layer->cleanup();
        layer = nullptr;
        hx::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    state.SetLabel(name + ", " + std::to_string(objects) + " named objects");
}
BENCHMARK(BM_BuildLocation)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(scratchSaveDir(), ignored);
    return 0;
}
