#pragma once

// Damaged copies of a valid data file, for tests that feed the readers broken data: emptied,
// truncated, random bytes, flipped bytes, numbers replaced by text, huge or negated numbers, and
// deep nesting. Every variant is made from a fixed seed, so a failure repeats.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace hx::test {

enum class Damage {
    Emptied,
    Truncated,
    RandomBytes,
    RandomTail,
    FlippedBytes,
    TextForNumbers,
    HugeNumbers,
    Negated,
    Nested
};

struct DamagedVariant {
    std::string name;
    Damage damage = Damage::Emptied;
    std::string bytes;
};

inline std::ostream& operator<<(std::ostream& out, const DamagedVariant& variant) {
    return out << variant.name << " (" << variant.bytes.size() << " bytes)";
}

constexpr uint32_t kDamageSeed = 20261223;

// `size` bytes drawn from `seed`.
inline std::string randomBytes(std::size_t size, uint32_t seed) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(engine() & 0xFF);
    }
    return bytes;
}

// `sample` with every `every`-th byte replaced by a random one.
inline std::string flippedBytes(std::string sample, std::size_t every, uint32_t seed) {
    std::mt19937 engine(seed);
    for (std::size_t i = every / 2; i < sample.size(); i += every) {
        sample[i] = static_cast<char>(engine() & 0xFF);
    }
    return sample;
}

// Where the body of a text file starts: after an XML declaration and a DOCTYPE, which are
// left alone so that a variant stays a document of the same kind.
inline std::size_t bodyStart(const std::string& text) {
    std::size_t at = 0;
    for (const char* opening : {"<?", "<!DOCTYPE"}) {
        const std::size_t begin = text.find_first_not_of(" \t\r\n", at);
        if (begin != std::string::npos && text.compare(begin, std::char_traits<char>::length(opening), opening) == 0) {
            const std::size_t end = text.find('>', begin);
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    return at;
}

inline bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
}

// `text` with every number that stands alone as a value (in element text, attribute values,
// key=value pairs and "{x,y}" lists, not inside names such as "button-6-1") replaced.
inline std::string withNumbersReplaced(const std::string& text,
                                       const std::function<std::string(const std::string&)>& replace) {
    std::string out = text.substr(0, bodyStart(text));
    std::size_t i = out.size();
    while (i < text.size()) {
        const bool standsAlone = i == 0 || !isWordCharacter(text[i - 1]);
        std::size_t end = i;
        if (standsAlone && (text[end] == '-' || text[end] == '+')) {
            ++end;
        }
        const std::size_t digits = end;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 || text[end] == '.')) {
            ++end;
        }
        const bool isNumber = standsAlone && end > digits && std::isdigit(static_cast<unsigned char>(text[digits])) &&
                              (end == text.size() || !isWordCharacter(text[end]));
        if (isNumber) {
            out += replace(text.substr(i, end - i));
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// `depth` copies of `open`, then `inner`, then `depth` copies of `close`.
inline std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner = "") {
    std::string text;
    text.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + inner.size());
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

inline DamagedVariant truncatedVariant(const std::string& sample, std::size_t length) {
    return {"truncated at " + std::to_string(length) + " of " + std::to_string(sample.size()), Damage::Truncated,
            sample.substr(0, length)};
}

// Damage that fits any file: emptied, truncated at several lengths, random bytes, a valid start
// with a random tail, and flipped bytes.
inline std::vector<DamagedVariant> byteVariants(const std::string& sample, uint32_t seed = kDamageSeed) {
    std::vector<DamagedVariant> variants;
    variants.push_back({"emptied", Damage::Emptied, {}});
    const std::size_t n = sample.size();
    for (const std::size_t length : {std::size_t{1}, n / 8, n / 4, n / 2, 3 * n / 4, n - 1}) {
        if (length > 0 && length < n) {
            variants.push_back(truncatedVariant(sample, length));
        }
    }
    variants.push_back({"random bytes", Damage::RandomBytes, randomBytes(n, seed)});
    variants.push_back({"random tail", Damage::RandomTail, sample.substr(0, n / 2) + randomBytes(n - n / 2, seed + 1)});
    variants.push_back({"every 13th byte flipped", Damage::FlippedBytes, flippedBytes(sample, 13, seed + 2)});
    variants.push_back({"every 101st byte flipped", Damage::FlippedBytes, flippedBytes(sample, 101, seed + 3)});
    return variants;
}

// Wrong values where a text file holds numbers: words, huge numbers, negated numbers.
inline std::vector<DamagedVariant> numberVariants(const std::string& sample) {
    const auto always = [](const char* text) { return [text](const std::string&) { return std::string(text); }; };
    const auto negated = [](const std::string& number) {
        return number.front() == '-' ? number.substr(1) : "-" + (number.front() == '+' ? number.substr(1) : number);
    };
    return {
        {"numbers as words", Damage::TextForNumbers, withNumbersReplaced(sample, always("abc"))},
        {"numbers emptied", Damage::TextForNumbers, withNumbersReplaced(sample, always(""))},
        {"numbers as NaN", Damage::TextForNumbers, withNumbersReplaced(sample, always("nan"))},
        {"huge numbers", Damage::HugeNumbers, withNumbersReplaced(sample, always("99999999999999999999"))},
        {"huge reals", Damage::HugeNumbers, withNumbersReplaced(sample, always("1e39"))},
        {"infinite numbers", Damage::HugeNumbers, withNumbersReplaced(sample, always("inf"))},
        {"largest 32-bit numbers", Damage::HugeNumbers, withNumbersReplaced(sample, always("2147483647"))},
        {"negated numbers", Damage::Negated, withNumbersReplaced(sample, negated)},
        {"numbers -1", Damage::Negated, withNumbersReplaced(sample, always("-1"))},
    };
}

// Both sets: what any damaged text file may look like.
inline std::vector<DamagedVariant> textVariants(const std::string& sample, uint32_t seed = kDamageSeed) {
    std::vector<DamagedVariant> variants = byteVariants(sample, seed);
    for (DamagedVariant& variant : numberVariants(sample)) {
        variants.push_back(std::move(variant));
    }
    return variants;
}

}  // namespace hx::test
