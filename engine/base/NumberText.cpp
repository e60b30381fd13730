/*
 * Checks number text by trimming white space, dropping an allowed plus sign and requiring the
 * parser to consume all that remains.
 */
#include "engine/base/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace hx {
namespace {

std::string_view trimmed(std::string_view text) {
    // The cast keeps bytes above 127 from reaching `isspace` as negative values, which is
    // undefined.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars takes no leading '+', which data files write now and then.
std::string_view withoutPlus(std::string_view text) {
    // "+-5" keeps its plus so that parsing fails; stripping it would let "-5" through.
    return text.size() > 1 && text.front() == '+' && text[1] != '-' ? text.substr(1) : text;
}

template <typename Number>
bool readsWhole(std::string_view text, Number& value) {
    const std::string_view number = withoutPlus(trimmed(text));
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // `stop == end` refuses "12px", and the error code refuses 2147483648 as an int32_t.
    return !number.empty() && error == std::errc() && stop == end;
}

}  // namespace

bool NumberText::isWholeNumber(std::string_view text) {
    int32_t value = 0;
    return readsWhole(text, value);
}

bool NumberText::isFiniteFloat(std::string_view text) {
    // Parsed as a double, so 1e-50 passes although it is too small for a float.
    double value = 0;
    return readsWhole(text, value) && fitsFloat(value);
}

bool NumberText::fitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

}  // namespace hx
