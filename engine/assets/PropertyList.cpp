/*
 * Reads XML property lists into a tree of typed values and answers lookups on that tree. File text
 * comes from FileUtils, pugixml parses it, and PlistReader walks the elements recursively,
 * building the values through the make functions, set and append. Scalars are stored with their
 * numeric forms worked out in advance, so the number getters just return a field. Malformed
 * documents and unknown elements give a default-constructed value and a warning instead of an
 * exception, so callers need to allow for missing data.
 */
#include "engine/assets/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

// Deeper documents are refused rather than risking the stack.
constexpr int kMaxDepth = 200;

// Converting a double outside the int64_t range is undefined, so the limit sits a little below
// 2^63 (about 9.223e18). 1e20 becomes the largest integer, 2.9 becomes 2, and NaN and both
// infinities become 0.
int64_t clampedInteger(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double kLimit = 9.2e18;
    if (value >= kLimit) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Parses a whole number or, failing that, a real; false when the text is no number.
bool parseNumber(const std::string& text, double& real, int64_t& integer) {
    const std::string number = trimmed(text);
    if (number.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long whole = std::strtoll(number.c_str(), &end, 10);
    // The whole text must be consumed: "12" ends here, while "1.5" stops at the point and goes on
    // to strtod. A number too large for long long sets errno and takes that path as well.
    if (errno == 0 && end != nullptr && *end == '\0') {
        integer = whole;
        real = static_cast<double>(whole);
        return true;
    }
    end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // Some leading part must be numeric, not the whole text, so "12px" reads as 12. When nothing
    // is, the outputs keep the values the caller gave them.
    if (end == number.c_str()) {
        return false;
    }
    real = value;
    integer = clampedInteger(value);
    return true;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    // Both the standard and the URL-safe spellings of the last two digits are accepted.
    if (c == '+' || c == '-') {
        return 62;
    }
    if (c == '/' || c == '_') {
        return 63;
    }
    return -1;
}

// Decodes base64, skipping white space and stopping at padding or the first stray character.
std::vector<uint8_t> decodeBase64(const char* text) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int bitCount = 0;
    for (const char* p = text; *p != '\0' && *p != '='; ++p) {
        const int digit = base64Digit(*p);
        if (digit < 0) {
            if (std::strchr(" \t\r\n", *p) != nullptr) {
                continue;
            }
            break;
        }
        // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. For "TWFu" the
        // digits 19 and 22 make 1238 in 12 bits; shifting right by 4 gives 77, 'M', and 4 bits
        // wait for the next digit. Older bits shift out harmlessly, since at most 12 are ever
        // needed.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    // Fewer than 8 bits left over at the end are dropped.
    return out;
}

// One reader serves one document, which keeps the depth warning to a single line however many
// branches go too deep.
class PlistReader {
public:
    explicit PlistReader(const std::string& source) : source_(source) {}

    PropertyList read(const pugi::xml_node& element, int depth) {
        // The top value has depth 0 and each array or dictionary adds one, so depth 200 is still
        // read and 201 is not.
        if (depth > kMaxDepth) {
            if (!tooDeepLogged_) {
                logWarning("PropertyList: %s nests deeper than %d levels; the rest is ignored", source_.c_str(),
                           kMaxDepth);
                tooDeepLogged_ = true;
            }
            return {};
        }
        const char* name = element.name();
        if (std::strcmp(name, "dict") == 0) {
            return readDictionary(element, depth);
        }
        if (std::strcmp(name, "array") == 0) {
            PropertyList array = PropertyList::makeArray();
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
                if (child.type() == pugi::node_element) {
                    // An unreadable child still takes up a slot as a default value, so the
                    // elements after it keep their positions.
                    array.append(read(child, depth + 1));
                }
            }
            return array;
        }
        if (std::strcmp(name, "string") == 0) {
            return PropertyList::makeString(element.text().get());
        }
        if (std::strcmp(name, "date") == 0) {
            return PropertyList::makeString(element.text().get(), PropertyList::Type::Date);
        }
        if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
            return readNumber(element);
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            return PropertyList::makeBoolean(name[0] == 't');
        }
        if (std::strcmp(name, "data") == 0) {
            return PropertyList::makeData(decodeBase64(element.text().get()));
        }
        logWarning("PropertyList: %s has an unknown element <%s>", source_.c_str(), name);
        return {};
    }

private:
    PropertyList readDictionary(const pugi::xml_node& element, int depth) {
        PropertyList dictionary = PropertyList::makeDictionary();
        std::string key;
        bool haveKey = false;
        // A key waits for the next value element and is used up by it. With two keys in a row the
        // later one replaces the earlier, so "a", "b", 1 stores just b = 1.
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) {
                key = child.text().get();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                logWarning("PropertyList: %s has a <%s> without a key", source_.c_str(), child.name());
                continue;
            }
            dictionary.set(key, read(child, depth + 1));
            haveKey = false;
        }
        return dictionary;
    }

    PropertyList readNumber(const pugi::xml_node& element) {
        double real = 0;
        int64_t integer = 0;
        if (!parseNumber(element.text().get(), real, integer)) {
            logWarning("PropertyList: %s has a <%s> that is no number: \"%s\"", source_.c_str(), element.name(),
                       element.text().get());
        }
        // The caller passes only "real" or "integer", so the first letter decides. Text that is no
        // number leaves both zeros in place; "2.9" in an integer element gives 2.
        return element.name()[0] == 'r' ? PropertyList::makeReal(real) : PropertyList::makeInteger(integer);
    }

    std::string source_;
    bool tooDeepLogged_ = false;
};

}  // namespace

PropertyList PropertyList::parse(const std::string& xml, const std::string& source) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        logWarning("PropertyList: %s is malformed: %s at offset %td", source.c_str(), result.description(),
                   result.offset);
        return {};
    }
    pugi::xml_node root = document.child("plist");
    if (!root) {
        logWarning("PropertyList: %s has no <plist> element", source.c_str());
        return {};
    }
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            // Just the first element under <plist> is read. The texts are copied into the values,
            // so the result outlives the XML document.
            return PlistReader(source).read(child, 0);
        }
    }
    logWarning("PropertyList: %s is empty", source.c_str());
    return {};
}

PropertyList PropertyList::readFile(const std::string& path) {
    return parseFileContents(FileUtils::shared().getStringFromFile(path), path);
}

PropertyList PropertyList::parseFileContents(const std::string& text, const std::string& path) {
    // FileUtils has already logged a failed read, so empty text returns quietly instead of adding
    // a parse warning.
    if (text.empty()) {
        return {};
    }
    return parse(text, path);
}

PropertyList PropertyList::makeString(std::string text, Type type) {
    PropertyList value;
    value.type_ = type;
    value.text_ = std::move(text);
    if (type == Type::String) {
        // Plain strings get numeric values too, so "42" answers asInteger with 42. Dates are left
        // out, as their text would otherwise read as its leading year.
        parseNumber(value.text_, value.real_, value.integer_);
    }
    return value;
}

PropertyList PropertyList::makeReal(double value) {
    PropertyList out;
    out.type_ = Type::Real;
    out.real_ = value;
    out.integer_ = clampedInteger(value);
    return out;
}

PropertyList PropertyList::makeInteger(int64_t value) {
    PropertyList out;
    out.type_ = Type::Integer;
    out.integer_ = value;
    // Beyond 2^53 the double may be rounded; the integer field keeps the exact value.
    out.real_ = static_cast<double>(value);
    return out;
}

PropertyList PropertyList::makeBoolean(bool value) {
    PropertyList out;
    out.type_ = Type::Boolean;
    out.integer_ = value ? 1 : 0;
    out.real_ = value ? 1 : 0;
    return out;
}

PropertyList PropertyList::makeData(std::vector<uint8_t> bytes) {
    PropertyList out;
    out.type_ = Type::Data;
    out.data_ = std::move(bytes);
    return out;
}

PropertyList PropertyList::makeDictionary() {
    PropertyList out;
    out.type_ = Type::Dictionary;
    return out;
}

PropertyList PropertyList::makeArray() {
    PropertyList out;
    out.type_ = Type::Array;
    return out;
}

std::string PropertyList::asString() const {
    switch (type_) {
        case Type::String:
        case Type::Date:
            return text_;
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real: {
            char buffer[32];
            // %g keeps six significant digits, so 1234567.0 comes out as "1.23457e+06" and the
            // text may not restore the number.
            std::snprintf(buffer, sizeof buffer, "%g", real_);
            return buffer;
        }
        case Type::Boolean:
            return integer_ != 0 ? "true" : "false";
        default:
            return {};
    }
}

double PropertyList::asDouble() const {
    return real_;
}

int64_t PropertyList::asInteger() const {
    return integer_;
}

bool PropertyList::asBool() const {
    if (type_ == Type::String) {
        const std::string text = trimmed(text_);
        // The words must match exactly, including case; other text is true only if it reads as a
        // non-zero number, such as "2".
        return text == "true" || text == "YES" || text == "yes" || real_ != 0;
    }
    return real_ != 0;
}

const PropertyList* PropertyList::find(const std::string& key) const {
    if (type_ != Type::Dictionary) {
        return nullptr;
    }
    const auto found = index_.find(key);
    // The pointer leads into this value's own storage, so do not keep it across a later set or
    // append.
    return found != index_.end() ? &values_[found->second] : nullptr;
}

const PropertyList& PropertyList::operator[](const std::string& key) const {
    // A missing key yields this shared default, so lookups can be chained: if "a" is absent,
    // list["a"]["b"] gives the same default again.
    static const PropertyList none;
    const PropertyList* value = find(key);
    return value != nullptr ? *value : none;
}

void PropertyList::set(const std::string& key, PropertyList value) {
    if (type_ != Type::Dictionary) {
        return;
    }
    // The index stores the position the value is about to take: with two entries present, a new
    // key maps to 2 and its value is pushed there. Key and value must therefore be pushed
    // together.
    const auto [found, added] = index_.emplace(key, values_.size());
    if (!added) {
        // A repeated key takes the new value but keeps its first position, so the key order does
        // not change.
        values_[found->second] = std::move(value);
        return;
    }
    keys_.push_back(key);
    values_.push_back(std::move(value));
}

// On anything but an array the value is dropped silently, just as set ignores values that are not
// dictionaries.
void PropertyList::append(PropertyList value) {
    if (type_ == Type::Array) {
        values_.push_back(std::move(value));
    }
}

}  // namespace hx
