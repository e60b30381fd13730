#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// The display globals: computed once at launch from the window size and the player's language,
// read everywhere. The loader and scene switches rewrite the atlas names and `nextScene`.
extern hx::Size screenSize;
extern float scaleFactor;
extern float spriteScale;
extern std::string textureSuffix;
extern std::string languageSuffix;
extern std::string interfaceFontName;
extern std::string interfaceFontPngName;
extern int maxHogItems;
extern std::string interfaceTextureName;
extern std::string interfaceTexturePlist;
extern std::string itemsTextureName;
extern std::string itemsTexturePlist;
extern std::vector<std::string> texturesLoaded;
extern std::string nextScene;

// The screen-dependent part of the launch: texture set, scale factor and task-list slots for a
// window of `size` points, and the interface font for `language`.
void computeDisplayGlobals(hx::Size size, const std::string& language);

// 0.75 on screens where 600 design points of height would take more than three quarters of the
// screen (boards and animations shrink there), else 1.
[[nodiscard]] float compactFactor();

// Back to the values before launch (tests start fresh with this).
void resetDisplayGlobals();
