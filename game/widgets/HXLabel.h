#pragma once

#include <string>

#include "engine/nodes/Label.h"
#include "game/widgets/HXObject.h"

// A location's text: a bitmap-font label in the interface font with the scene-object record.
class HXLabel : public hx::Label, public HXObject {
public:
    // Autoreleased. `width` is the line width in points to wrap at (0: no wrap).
    static HXLabel* create(const std::string& text, float width, hx::TextAlignment alignment);

    using hx::Label::init;
    // Black text in `interfaceFontName`, aligned and wrapped as asked, in the initial object state.
    bool init(const std::string& text, float width, hx::TextAlignment alignment);
};
