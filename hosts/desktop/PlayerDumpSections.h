#pragma once

#include <string>
#include <vector>

class HXRecordingPlatformHost;

namespace hx::desktop {

class DumpRegistry;
class FrameStats;

// The dump keys the player itself can fill: time, frame, perf, log, messageBoxes, scene, objects,
// globals, render, audio and host. Each is only a fallback: a section registered by the game
// under the same key wins.
class PlayerDumpSections {
public:
    // Returns the keys it added that refer to `stats` or `host` (they must go with them).
    static std::vector<std::string> addDefaults(DumpRegistry& registry, FrameStats& stats,
                                                const HXRecordingPlatformHost& host);
};

}  // namespace hx::desktop
