#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hx::bake {

// A value to write into an XML property list. Dictionaries keep their keys in insertion order so the
// written file is the same on every run.
class PlistValue {
public:
    enum class Kind { String, Integer, Real, Boolean, Data, Dictionary, Array };

    static PlistValue string(std::string text);
    static PlistValue integer(long long value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    static PlistValue data(std::string base64);  // already base64 encoded
    static PlistValue dictionary();
    static PlistValue array();

    PlistValue& set(const std::string& key, PlistValue value);  // dictionaries; a later key replaces
    PlistValue& append(PlistValue value);                       // arrays

    [[nodiscard]] Kind kind() const { return kind_; }
    // The whole document: XML declaration, DOCTYPE and <plist version="1.0">.
    [[nodiscard]] std::string toDocument() const;

private:
    explicit PlistValue(Kind kind) : kind_(kind) {}
    void write(std::string& out, int depth) const;

    Kind kind_;
    std::string text_;
    std::vector<std::pair<std::string, PlistValue>> entries_;  // dictionary (key, value) or array ("", value)
};

// Escapes &, <, > and quotes for XML text and attributes.
std::string escapeXml(const std::string& text);

}  // namespace hx::bake
