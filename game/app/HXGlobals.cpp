/*
 * Turns one window size and a language code into the shared values that layout code reads.
 * computeDisplayGlobals has to run before compactFactor, which works from the screenSize and
 * scaleFactor it leaves behind. The atlas names, texturesLoaded and nextScene are not computed
 * here, only cleared by the reset.
 */
#include "game/app/HXGlobals.h"

#include <algorithm>

hx::Size screenSize;
float scaleFactor = 0;
float spriteScale = 0;
std::string textureSuffix;
std::string languageSuffix;
std::string interfaceFontName;
std::string interfaceFontPngName;
int maxHogItems = 0;
std::string interfaceTextureName;
std::string interfaceTexturePlist;
std::string itemsTextureName;
std::string itemsTexturePlist;
std::vector<std::string> texturesLoaded;
std::string nextScene;

namespace {

std::string fontRegion(const std::string& language) {
    if (language == "Ja") {
        return "jp";
    }
    if (language == "Ko") {
        return "ko";
    }
    return "europe";
}

// Later tests override earlier ones, so the 320 test must follow the 600 one: height 768 gives 12
// slots, 600 gives 6, 320 gives 3.
int taskListSlots(float width, float height) {
    int slots = 12;
    if (height <= 600) {
        slots = 6;
    }
    if (height <= 320) {
        slots = 3;
    }
    // These two phone sizes are taller than 600 points but only fit six slots.
    if ((width == 960 || width == 1136) && height == 640) {
        slots = 6;
    }
    return slots;
}

}  // namespace

void computeDisplayGlobals(hx::Size size, const std::string& language) {
    languageSuffix = language;
    const std::string region = fontRegion(language);
    interfaceFontName = "Fonts/" + region + ".fnt";
    interfaceFontPngName = "Fonts/" + region + ".png";

    screenSize = size;
    // One short side is enough: 480 x 320 takes the "sd" set with sprite scale 2.
    const bool smallScreen = size.height < 400 || size.width < 400;
    spriteScale = smallScreen ? 2.0f : 1.0f;
    textureSuffix = smallScreen ? "sd" : "hd";
    // The larger ratio wins, so the scaled 1200 x 800 area covers the window on both axes: 1136 x
    // 640 gives max(0.947, 0.8) = 0.947.
    scaleFactor = std::max(size.width / 1200.0f, size.height / 800.0f);
    maxHogItems = taskListSlots(size.width, size.height);
}

void resetDisplayGlobals() {
    screenSize = {};
    scaleFactor = 0;
    spriteScale = 0;
    textureSuffix.clear();
    languageSuffix.clear();
    interfaceFontName.clear();
    interfaceFontPngName.clear();
    maxHogItems = 0;
    interfaceTextureName.clear();
    interfaceTexturePlist.clear();
    itemsTextureName.clear();
    itemsTexturePlist.clear();
    texturesLoaded.clear();
    nextScene.clear();
}

float compactFactor() {
    // At 1136 x 640, about 568 exceeds 480 and the result is 0.75; at 1200 x 800, 600 is not above
    // 600, so it stays 1.
    return scaleFactor * 600 > 0.75f * screenSize.height ? 0.75f : 1.0f;
}
