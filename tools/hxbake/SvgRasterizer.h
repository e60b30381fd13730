#pragma once

#include <string>

#include "tools/hxbake/Bitmap.h"

namespace hx::bake {

// Draws SVG documents with librsvg and cairo. The document's width and height (in pixels) give the
// picture's size at scale 1; `scale` 0.5 gives the half-size set, rounded up to whole pixels.
class SvgRasterizer {
public:
    // Throws BakeError naming `source` when the text is not a drawable SVG or has no size.
    static Bitmap rasterize(const std::string& svgText, const std::string& source, double scale);
};

}  // namespace hx::bake
