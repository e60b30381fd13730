#pragma once

#include <array>
#include <string>

namespace hx::bake {

// The two texture sets the game picks from at launch: full size and half size for small screens.
struct TextureSet {
    const char* suffix;
    double scale;
};

inline constexpr std::array<TextureSet, 2> kTextureSets{{{"hd", 1.0}, {"sd", 0.5}}};

// "Textures/hd/interface-hd" for the atlas "interface" in the set "hd".
inline std::string atlasBaseName(const std::string& atlas, const TextureSet& set) {
    return std::string("Textures/") + set.suffix + "/" + atlas + "-" + set.suffix;
}

}  // namespace hx::bake
