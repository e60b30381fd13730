/*
 * Builds a scene text in two stages, the engine label first and then the reset of its object
 * record.
 */
#include "game/widgets/HXLabel.h"

#include "game/app/HXGlobals.h"

HXLabel* HXLabel::create(const std::string& text, float width, hx::TextAlignment alignment) {
    auto* label = new HXLabel();
    label->init(text, width, alignment);
    label->autorelease();
    return label;
}

bool HXLabel::init(const std::string& text, float width, hx::TextAlignment alignment) {
    // The alignment given here is provisional; setAlignment replaces it right after.
    initWithString(text, interfaceFontName, -1, hx::TextAlignment::Left);
    setAlignment(alignment);
    setWidth(width);
    setColor(hx::Color3B::black());
    setInitialState();
    return true;
}
