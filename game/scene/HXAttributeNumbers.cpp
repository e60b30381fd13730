/*
 * Reads whole and floating-point attributes from XML elements and logs a warning when the text is
 * not of the kind asked for. The conversion and the check of the raw text are separate, so a
 * warning does not alter the number returned.
 */
#include "game/scene/HXAttributeNumbers.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

namespace {

// The element as a reader of the description finds it: its tag and the name it goes by.
std::string describe(const pugi::xml_node& element) {
    // The first key present wins. For pugixml, empty() means the attribute is missing, so one with
    // blank text still counts.
    for (const char* key : {"name", "frame", "string", "file"}) {
        if (const pugi::xml_attribute attribute = element.attribute(key); !attribute.empty()) {
            return std::string(element.name()) + " \"" + attribute.as_string() + "\"";
        }
    }
    return element.name();
}

}  // namespace

int HXAttributeNumbers::wholeNumber(const pugi::xml_node& element, const char* name, int fallback) const {
    const pugi::xml_attribute attribute = element.attribute(name);
    // The fallback covers a missing attribute only: 12px reads as 12 and abc as 0, each with a
    // warning.
    const int value = attribute.as_int(fallback);
    logIfWrong(element, attribute, hx::NumberText::isWholeNumber(attribute.as_string()), "a whole number", value);
    return value;
}

float HXAttributeNumbers::number(const pugi::xml_node& element, const char* name, float fallback) const {
    const pugi::xml_attribute attribute = element.attribute(name);
    const float value = attribute.as_float(fallback);
    logIfWrong(element, attribute, hx::NumberText::isFiniteFloat(attribute.as_string()), "a finite number", value);
    return value;
}

void HXAttributeNumbers::logIfWrong(const pugi::xml_node& element, const pugi::xml_attribute& attribute, bool isRight,
                                    const char* kind, double readAs) const {
    // A missing attribute is allowed, though its blank text may fail the number check.
    if (attribute.empty() || isRight) {
        return;
    }
    hx::logWarning("%s: %s has %s=\"%s\", which is not %s; read as %g", file_.c_str(), describe(element).c_str(),
                   attribute.name(), attribute.value(), kind, readAs);
}
