#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace hx {
class Scene;
}

namespace hx::showcase {

// Builds the showcase from the data folder set on FileUtils: a batch of interface sprites, a
// row of item sprites, a label in each font region, a particle system, a nine-slice and a
// progress bar, laid out for a window of `size` points with the hd or sd texture set.
Scene* createShowcaseScene(Size size);

// The texture set for a window: "sd" below 400 points on a side, else "hd".
std::string textureSuffixFor(Size size);

}  // namespace hx::showcase
