#include "tools/hxbake/PlistValue.h"

#include <cstdio>

namespace hx::bake {

std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Bytes of UTF-8 sequences pass through unchanged, because none of them equals one of these
    // four ASCII characters. Text that is already escaped is escaped once more: "&lt;" becomes
    // "&amp;lt;".
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

PlistValue PlistValue::string(std::string text) {
    PlistValue value(Kind::String);
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::integer(long long number) {
    PlistValue value(Kind::Integer);
    value.text_ = std::to_string(number);
    return value;
}

PlistValue PlistValue::real(double number) {
    PlistValue value(Kind::Real);
    char buffer[40];
    // Nine significant digits bring any float back exactly, though not every double: 0.5 gives
    // "0.5" and 1234567890.0 gives "1.23456789e+09".
    std::snprintf(buffer, sizeof buffer, "%.9g", number);
    value.text_ = buffer;
    return value;
}

PlistValue PlistValue::boolean(bool flag) {
    PlistValue value(Kind::Boolean);
    value.text_ = flag ? "true" : "false";
    return value;
}

PlistValue PlistValue::data(std::string base64) {
    PlistValue value(Kind::Data);
    value.text_ = std::move(base64);
    return value;
}

PlistValue PlistValue::dictionary() {
    return PlistValue(Kind::Dictionary);
}
PlistValue PlistValue::array() {
    return PlistValue(Kind::Array);
}

PlistValue& PlistValue::set(const std::string& key, PlistValue value) {
    // A replaced key keeps its first position: setting a, b and then a again writes a before b.
    // The search is linear, which the insertion order in a vector asks for.
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(key, std::move(value));
    return *this;
}

PlistValue& PlistValue::append(PlistValue value) {
    entries_.emplace_back(std::string(), std::move(value));
    return *this;
}

std::string PlistValue::toDocument() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

void PlistValue::write(std::string& out, int depth) const {
    const std::string indent(static_cast<size_t>(depth) * 4, ' ');
    switch (kind_) {
        case Kind::String:
            out += indent + "<string>" + escapeXml(text_) + "</string>\n";
            break;
        case Kind::Integer:
            out += indent + "<integer>" + text_ + "</integer>\n";
            break;
        case Kind::Real:
            out += indent + "<real>" + text_ + "</real>\n";
            break;
        case Kind::Boolean:
            // The stored text is itself the tag name, so a true flag becomes <true/>.
            out += indent + "<" + text_ + "/>\n";
            break;
        case Kind::Data:
            // Not escaped, since the base64 alphabet holds none of the characters that escapeXml
            // replaces.
            out += indent + "<data>" + text_ + "</data>\n";
            break;
        case Kind::Dictionary:
            out += indent + "<dict>\n";
            for (const auto& [key, value] : entries_) {
                out += indent + "    <key>" + escapeXml(key) + "</key>\n";
                value.write(out, depth + 1);
            }
            out += indent + "</dict>\n";
            break;
        case Kind::Array:
            out += indent + "<array>\n";
            for (const auto& entry : entries_) {
                entry.second.write(out, depth + 1);
            }
            out += indent + "</array>\n";
            break;
    }
}

}  // namespace hx::bake
