#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hx {

// A value of an XML property list: a dictionary (keys in document order), an array, a string,
// a real, an integer, a boolean, data (base64 in the file) or a date (kept as its text).
// Reading is forgiving: numbers convert between real and integer, strings parse as numbers,
// and a missing key or a value of another kind reads as 0, false or the empty string.
class PropertyList {
public:
    enum class Type { None, Dictionary, Array, String, Real, Integer, Boolean, Data, Date };

    // The root value of an XML plist document; None (and logged with `source`) when malformed.
    static PropertyList parse(const std::string& xml, const std::string& source = "plist");
    // Reads the file through FileUtils; None when missing or malformed.
    static PropertyList readFile(const std::string& path);
    // The text of the file at `path` as read: None, silently, when empty (an unread file is
    // logged by the read), else as `parse`.
    static PropertyList parseFileContents(const std::string& text, const std::string& path);

    PropertyList() = default;
    static PropertyList makeString(std::string text, Type type = Type::String);
    static PropertyList makeReal(double value);
    static PropertyList makeInteger(int64_t value);
    static PropertyList makeBoolean(bool value);
    static PropertyList makeData(std::vector<uint8_t> bytes);
    static PropertyList makeDictionary();
    static PropertyList makeArray();

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] bool isNone() const { return type_ == Type::None; }
    [[nodiscard]] bool isDictionary() const { return type_ == Type::Dictionary; }
    [[nodiscard]] bool isArray() const { return type_ == Type::Array; }

    [[nodiscard]] std::string asString() const;
    [[nodiscard]] double asDouble() const;
    [[nodiscard]] float asFloat() const { return static_cast<float>(asDouble()); }
    [[nodiscard]] int64_t asInteger() const;
    [[nodiscard]] int asInt() const { return static_cast<int>(asInteger()); }
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] const std::vector<uint8_t>& asData() const { return data_; }

    // Dictionary: the value under `key`, or nullptr.
    [[nodiscard]] const PropertyList* find(const std::string& key) const;
    // Dictionary: the value under `key`, or an empty value.
    [[nodiscard]] const PropertyList& operator[](const std::string& key) const;
    [[nodiscard]] bool has(const std::string& key) const { return find(key) != nullptr; }
    // Dictionary keys in document order, matching `values()`.
    [[nodiscard]] const std::vector<std::string>& keys() const { return keys_; }
    // Dictionary values or array elements.
    [[nodiscard]] const std::vector<PropertyList>& values() const { return values_; }
    [[nodiscard]] std::size_t size() const { return values_.size(); }

    // Building: a later key replaces an earlier one.
    void set(const std::string& key, PropertyList value);
    void append(PropertyList value);

private:
    Type type_ = Type::None;
    std::string text_;
    double real_ = 0;
    int64_t integer_ = 0;
    std::vector<uint8_t> data_;
    std::vector<std::string> keys_;
    std::vector<PropertyList> values_;
    std::map<std::string, std::size_t> index_;  // dictionary key -> position
};

}  // namespace hx
