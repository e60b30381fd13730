/*
 * Converts single values and whole documents between the game's types and XML text. The integer
 * readers share readDecimal, which takes a run of digits and reports failure without touching the
 * caller's position. Bytes become documents in parse, which readFile uses for data files and which
 * clears a tree that nestsTooDeep rejects.
 */
#include "game/state/HXXmlValues.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// No document the game writes or ships comes near; a deeper one is damaged, and saving it with
// one tab per level would take space that grows with the square of its depth.
constexpr int kMaxDepth = 100;

// Walks the tree (without recursion) and stops at the first node deeper than kMaxDepth.
class DepthProbe : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& /*node*/) override {
        // The first level under the root has depth 0, so depth 99 is the hundredth level and
        // passes, while depth 100 ends the walk. No node is visited after false is returned, so
        // the result stands.
        tooDeep = depth() >= kMaxDepth;
        return !tooDeep;
    }
    bool tooDeep = false;
};

}  // namespace

std::string HXXmlValues::formatFloat(float value) {
    char text[64];
    // The format keeps six significant digits: 0.1f becomes "0.1", and 1234567.0f becomes
    // "1.23457e+06", which is not exact.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string HXXmlValues::formatInt(int32_t value) {
    return std::to_string(value);
}

std::string HXXmlValues::formatBool(bool value) {
    return value ? "true" : "false";
}

std::optional<int32_t> HXXmlValues::readDecimal(std::string_view text, std::size_t& position) {
    std::size_t at = position;
    // The character tests are defined only for unsigned char values, so bytes of UTF-8 text, which
    // may be negative as char, are cast first.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    int64_t magnitude = 0;
    // This is 2147483648, one more than the largest int32_t, because the negative range reaches
    // one further than the positive one.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        magnitude = magnitude * 10 + (text[at] - '0');
        // Checking after each digit keeps the magnitude at 2147483648 or less between rounds, so
        // the multiplication by ten cannot overflow 64 bits however long the number is.
        if (magnitude > kLimit) {
            return std::nullopt;
        }
        ++at;
    }
    // A lone sign has no digits and fails here, as does "2147483648", while "-2147483648" is
    // accepted.
    if (at == firstDigit || (!negative && magnitude == kLimit)) {
        return std::nullopt;
    }
    // The position stops right after the last digit. From 0 in " 12,-7" it moves to 3, the comma,
    // which the caller must step over before reading the next number.
    position = at;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int32_t HXXmlValues::leadingDecimal(std::string_view text) {
    std::size_t position = 0;
    // A number that does not fit also gives 0: "12px" reads as 12, "99999999999" as 0.
    return readDecimal(text, position).value_or(0);
}

void HXXmlValues::replaceText(pugi::xml_node element, const std::string& text) {
    for (pugi::xml_node child = element.first_child(); child;) {
        // The sibling is fetched first, because removing the child also ends the use of its links.
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            element.remove_child(child);
        }
        child = next;
    }
    if (!text.empty()) {
        // Child elements and comments are kept, and the new text goes in front of them.
        element.prepend_child(pugi::node_pcdata).set_value(text.c_str());
    }
}

pugi::xml_parse_result HXXmlValues::parse(pugi::xml_document& document, const std::vector<uint8_t>& bytes) {
    static const char kEmpty = 0;
    // The data pointer of an empty vector may be null, so a real address is passed with the size
    // 0.
    const void* data = bytes.empty() ? static_cast<const void*>(&kEmpty) : static_cast<const void*>(bytes.data());
    const pugi::xml_parse_result result = document.load_buffer(data, bytes.size());
    if (nestsTooDeep(document)) {
        hx::logWarning("XML document nests deeper than %d levels; read as empty", kMaxDepth);
        // Only the document is cleared. The returned result is still the library's own, so it can
        // report success for a document that was emptied here.
        document.reset();
    }
    return result;
}

pugi::xml_parse_result HXXmlValues::readFile(pugi::xml_document& document, const std::string& file) {
    hx::FileUtils& files = hx::FileUtils::shared();
    const std::string path = files.fullPathForFilename(file);
    const std::vector<uint8_t> bytes = files.getDataFromFile(path);
    const pugi::xml_parse_result result = parse(document, bytes);
    // A missing file is logged by the file utilities; a damaged one is worth a warning.
    if (!result && !bytes.empty()) {
        hx::logWarning("%s: %s at offset %td", path.c_str(), result.description(), result.offset);
    } else {
        hx::log("%s: %s", path.c_str(), result.description());
    }
    return result;
}

bool HXXmlValues::nestsTooDeep(pugi::xml_node root) {
    DepthProbe probe;
    root.traverse(probe);
    return probe.tooDeep;
}

std::string HXXmlValues::serialize(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "\t");
    return text.str();
}
