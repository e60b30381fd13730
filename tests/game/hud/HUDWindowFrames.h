#pragma once

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "game/app/HXGlobals.h"

// The interface frames of the journal and dialog windows that the common HUD fixture leaves out,
// added to the interface atlas the fixture registered. Call after useScreen, before makeHUD.
inline void addWindowFrames() {
    struct Frame {
        const char* name;
        float width;
        float height;
    };
    static const std::vector<Frame> frames = {
        {"journal.png", 600, 400},   {"exit.png", 500, 300},       {"button-6-1.png", 60, 60},
        {"button-6-2.png", 50, 50},  {"sliderTrack.png", 300, 20}, {"sliderProgress.png", 300, 20},
        {"sliderThumb.png", 30, 40},
    };
    hx::Texture2D* texture =
        hx::TextureCache::shared().textureForKey(hx::FileUtils::shared().fullPathForFilename(interfaceTextureName));
    for (const Frame& frame : frames) {
        hx::SpriteFrameCache::shared().addSpriteFrame(
            hx::SpriteFrame::create(texture, hx::Rect(0, 0, frame.width, frame.height)), frame.name);
    }
}
