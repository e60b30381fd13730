#pragma once

#include <pugixml.hpp>
#include <string>

// The localised texts of one language: "Localized/" + language code + "/strings.xml", whose
// top-level "string" elements carry the key in "name" and the text as content.
class HXLocalizedStrings {
public:
    // Reads the table of `languageSuffix` ("En", "De", "Ja", ...); a missing file leaves it empty.
    void load(const std::string& languageSuffix);

    // The text for `key` with "<br>" as line breaks; in Japanese ("Ja") every character is
    // followed by a space. The empty string for a missing key.
    [[nodiscard]] std::string stringByName(const std::string& key, const std::string& languageSuffix) const;
    // Whether the table defines `key` (an empty text counts).
    [[nodiscard]] bool has(const std::string& key) const;

    [[nodiscard]] const pugi::xml_document& table() const { return table_; }

private:
    pugi::xml_document table_;
};

// `text` with a space after every character (UTF-8 code point). Bytes that are not valid UTF-8
// become U+FFFD each; the text ends at its first zero.
std::string separateChars(const std::string& text);
