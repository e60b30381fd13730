#pragma once

#include <string_view>

namespace hx {

// Whether the number text of a data file is what its reader takes it for: the whole text (white
// space around it allowed) one decimal number that fits the type it is read as. The readers keep
// reading such text as they always did; this only tells them when to say so in the log.
class NumberText {
public:
    // An optional sign and decimal digits, within 32 bits.
    [[nodiscard]] static bool isWholeNumber(std::string_view text);
    // A decimal number (exponents allowed) that is finite as a float: not "nan", "inf" or 1e308.
    [[nodiscard]] static bool isFiniteFloat(std::string_view text);
    // Whether a number already read is finite as a float.
    [[nodiscard]] static bool fitsFloat(double value);
};

}  // namespace hx
