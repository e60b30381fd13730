#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// How the saved documents write and read their values, and how documents go to and from bytes
// and are read from the data files.
class HXXmlValues {
public:
    // Values as text: floats "%g", integers "%d", booleans "true" / "false".
    static std::string formatFloat(float value);
    static std::string formatInt(int32_t value);
    static std::string formatBool(bool value);

    // One decimal integer at `position` (leading white space and a sign allowed); on success
    // `position` moves past it. Nothing (position unchanged) when no digits follow or the number
    // does not fit 32 bits.
    static std::optional<int32_t> readDecimal(std::string_view text, std::size_t& position);
    // The integer the text starts with, 0 when it does not start with one.
    static int32_t leadingDecimal(std::string_view text);

    // The element's text content becomes `text` (no text node at all when it is empty).
    static void replaceText(pugi::xml_node element, const std::string& text);

    // Parses the bytes with the default options; an empty buffer gives an empty document, and so
    // does one nested deeper than 100 levels (logged).
    static pugi::xml_parse_result parse(pugi::xml_document& document, const std::vector<uint8_t>& bytes);
    // Reads the data file `file` (resolved by the file utilities) as `parse` does and logs the
    // outcome as "<full path>: <description>". A damaged document keeps what parsed before the
    // damage, so every reader of one file (a location's builder and the location map) sees the
    // same elements; a missing file reads as empty.
    static pugi::xml_parse_result readFile(pugi::xml_document& document, const std::string& file);
    // Whether a node under `root` lies deeper than 100 levels (found without recursion).
    [[nodiscard]] static bool nestsTooDeep(pugi::xml_node root);
    // The document as the library writes it by default, one tab per level.
    static std::string serialize(const pugi::xml_document& document);
};
