#pragma once

#include <pugixml.hpp>
#include <string>
#include <utility>

// The numbers of a scene description's attributes, read as the XML library reads them (a value
// that is no number keeps reading as it always did), and logged with the file, the element and
// the attribute when the text is not a number of that kind or not a finite one.
class HXAttributeNumbers {
public:
    // `file` names the description in the log lines.
    explicit HXAttributeNumbers(std::string file) : file_(std::move(file)) {}

    // `fallback` when the attribute is missing.
    [[nodiscard]] int wholeNumber(const pugi::xml_node& element, const char* name, int fallback) const;
    [[nodiscard]] float number(const pugi::xml_node& element, const char* name, float fallback) const;

private:
    void logIfWrong(const pugi::xml_node& element, const pugi::xml_attribute& attribute, bool isRight, const char* kind,
                    double readAs) const;

    std::string file_;
};
