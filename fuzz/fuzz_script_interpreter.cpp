// Runs arbitrary bytes as script text on a small location built from its description: as a tap
// script (normalised), as one command and as a condition, then lets a few seconds of frames pass
// so that delay blocks fire. Nothing a script says may crash the interpreter or hang it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/Scheduler.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/scene/ScriptText.h"

namespace {

constexpr const char* kLocation = R"(<scene/>
<batch file="loc">
  <sprite frame="lamp" active="true"/><sprite frame="door" shown="false"/>
  <sprite frame="key"><sprite frame="ring"/></sprite><label string="note"/>
</batch>
<particle_system file="smoke"/>
<closeup name="desk" type="2"><batch file="desk"/><sprite frame="letter" active="true"/></closeup>
<script name="a">increase_variable(n); run_script(b)</script>
<script name="b">if(check_variable(n, 1)){run_script(a)}else{delay(0.5){run_script(a)}}</script>)";

constexpr int kFrames = 12;
constexpr float kFrameSeconds = 0.25f;

struct Location {
    hx::RefPtr<HXLayer> layer;
    hx::RefPtr<HXHUDLayer> hud;
};

// Built once and never destroyed: the process ends without the location saving itself.
Location& location() {
    static Location* built = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hx_fuzz_script_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        // Words without parentheses are written to standard output; keep the fuzzer's quiet.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            std::abort();
        }
        hx::Log::setEcho(false);
        hx::FileUtils::shared().setDataRoot(pattern);
        hx::FileUtils::shared().setWritablePath(pattern + "/save");
        hx::FileUtils::shared().setPopupNotify(false);
        std::filesystem::create_directories(pattern + "/Scenes");
        std::ofstream(pattern + "/Scenes/fuzz_location.xml") << kLocation;
        computeDisplayGlobals({1280, 800}, "En");
        nextScene = "fuzz_location";
        auto* made = new Location();
        made->layer = HXLayer::createWithName("fuzz_location");
        made->hud = HXHUDLayer::create();
        made->layer->hud = made->hud.get();
        made->hud->onEnter();
        made->layer->onEnter();
        hx::AutoreleasePool::shared().drain();
        return made;
    }();
    return *built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    HXLayer& layer = *location().layer;
    const std::string text(reinterpret_cast<const char*>(data), size);

    layer.runScript(checkScript(removeTabs(text)));
    layer.runCommand(reduce(removeTabs(text)));
    (void)layer.evaluate(reduce(text));
    for (int frame = 0; frame < kFrames; ++frame) {
        hx::Scheduler::shared().update(kFrameSeconds);
    }

    // Blocks still waiting belong to this input only.
    hx::ActionManager::shared().removeAllActions();
    hx::MessageBox::clearShownBoxes();
    hx::AutoreleasePool::shared().drain();
    return 0;
}
