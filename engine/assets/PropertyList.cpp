#include "engine/assets/PropertyList.h"

namespace hx {

PropertyList PropertyList::parse(const std::string& /*xml*/, const std::string& /*source*/) {
    return {};
}
PropertyList PropertyList::readFile(const std::string& /*path*/) {
    return {};
}
std::string PropertyList::asString() const {
    return text_;
}
double PropertyList::asDouble() const {
    return real_;
}
int64_t PropertyList::asInteger() const {
    return integer_;
}
bool PropertyList::asBool() const {
    return false;
}
const PropertyList* PropertyList::find(const std::string& /*key*/) const {
    return nullptr;
}
const PropertyList& PropertyList::operator[](const std::string& /*key*/) const {
    static const PropertyList none;
    return none;
}
PropertyList PropertyList::makeString(std::string text, Type type) {
    PropertyList value;
    value.type_ = type;
    value.text_ = std::move(text);
    return value;
}
PropertyList PropertyList::makeReal(double value) {
    PropertyList out;
    out.type_ = Type::Real;
    out.real_ = value;
    return out;
}
PropertyList PropertyList::makeInteger(int64_t value) {
    PropertyList out;
    out.type_ = Type::Integer;
    out.integer_ = value;
    return out;
}
PropertyList PropertyList::makeBoolean(bool value) {
    PropertyList out;
    out.type_ = Type::Boolean;
    out.integer_ = value ? 1 : 0;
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
void PropertyList::set(const std::string& /*key*/, PropertyList /*value*/) {}
void PropertyList::append(PropertyList value) {
    values_.push_back(std::move(value));
}

}  // namespace hx
