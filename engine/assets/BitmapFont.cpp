#include "engine/assets/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/RefPtr.h"

namespace hx {

namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
// The binary form of the format keeps every position, size and offset in 16 bits: larger numbers
// come from a damaged file.
constexpr double kLargestFontNumber = 65535;

std::map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

// Where the first of `characters` is at or after `pos`, or npos. A plain loop: the library's
// version asks memchr about every character of the line.
std::size_t findFirstOf(std::string_view line, std::size_t pos, std::string_view characters) {
    for (std::size_t i = pos; i < line.size(); ++i) {
        if (characters.find(line[i]) != std::string_view::npos) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The value of an optionally negative run of at most nine digits and nothing else (nearly every
// number of a font), read without the C library; nothing for any other text.
std::optional<long> plainInteger(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    long value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

// The words of one line: the tag, then key=value pairs; values may be quoted and hold spaces.
// Views into the line, which outlives it: a font of thousands of lines reads without allocating.
class FntLine {
public:
    explicit FntLine(std::string_view line) {
        std::size_t pos = skipSpaces(line, 0);
        const std::size_t tagEnd = findFirstOf(line, pos, " \t");
        tag_ = line.substr(pos, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - pos);
        pos = tagEnd;
        while (pos != std::string_view::npos && pos < line.size()) {
            pos = readPair(line, skipSpaces(line, pos));
        }
    }

    [[nodiscard]] std::string_view tag() const { return tag_; }
    [[nodiscard]] bool has(std::string_view key) const { return find(key) != nullptr; }
    [[nodiscard]] std::string text(std::string_view key) const { return std::string(view(key)); }
    // Missing or malformed numbers (infinities and NaN included) read as 0.
    [[nodiscard]] float number(std::string_view key) const {
        const std::string_view text = view(key);
        if (const std::optional<long> whole = plainInteger(text)) {
            const auto magnitude = static_cast<float>(std::labs(*whole));
            return text.front() == '-' ? -magnitude : magnitude;  // "-0" is -0, as strtof reads it
        }
        const float value = std::strtof(Terminated(text).get(), nullptr);
        return std::isfinite(value) ? value : 0;
    }
    [[nodiscard]] long integer(std::string_view key) const {
        const std::string_view text = view(key);
        if (const std::optional<long> whole = plainInteger(text)) {
            return *whole;
        }
        return std::strtol(Terminated(text).get(), nullptr, 10);
    }
    // The keys among `keys` whose value is no finite number or lies beyond what a font holds.
    [[nodiscard]] std::vector<std::string> wildNumbers(std::initializer_list<const char*> keys) const {
        std::vector<std::string> wild;
        for (const char* key : keys) {
            const std::string_view* value = find(key);
            if (value != nullptr && isWild(*value)) {
                wild.emplace_back(std::string(key) + "=" + std::string(*value));
            }
        }
        return wild;
    }

private:
    static bool isWild(std::string_view value) {
        if (const std::optional<long> whole = plainInteger(value)) {
            return std::labs(*whole) > static_cast<long>(kLargestFontNumber);
        }
        return !NumberText::isFiniteFloat(value) ||
               std::fabs(std::strtod(Terminated(value).get(), nullptr)) > kLargestFontNumber;
    }

    // A value with the terminating NUL the C number readers need; short values stay on the stack.
    class Terminated {
    public:
        explicit Terminated(std::string_view text) {
            if (text.size() < sizeof shortText_) {
                text.copy(shortText_, text.size());
                shortText_[text.size()] = '\0';
            } else {
                longText_.assign(text);
            }
        }
        [[nodiscard]] const char* get() const { return longText_.empty() ? shortText_ : longText_.c_str(); }

    private:
        char shortText_[32];
        std::string longText_;
    };

    [[nodiscard]] const std::string_view* find(std::string_view key) const {
        for (const auto& [name, value] : values_) {
            if (name == key) {
                return &value;
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::string_view view(std::string_view key) const {
        const std::string_view* value = find(key);
        return value != nullptr ? *value : std::string_view();
    }

    static std::size_t skipSpaces(std::string_view line, std::size_t pos) {
        const std::size_t next = line.find_first_not_of(" \t\r", pos);
        return next == std::string_view::npos ? line.size() : next;
    }

    // Reads `key=value` at `pos`; returns where the next pair may start. A key given twice keeps
    // its last value.
    std::size_t readPair(std::string_view line, std::size_t pos) {
        const std::size_t equals = line.find('=', pos);
        const std::size_t space = findFirstOf(line, pos, " \t");
        if (equals == std::string_view::npos || (space != std::string_view::npos && space < equals)) {
            return space;  // a word without a value
        }
        const std::string_view key = line.substr(pos, equals - pos);
        std::size_t valueStart = equals + 1;
        std::size_t valueEnd = 0;
        std::size_t next = 0;
        if (valueStart < line.size() && line[valueStart] == '"') {
            ++valueStart;
            valueEnd = line.find('"', valueStart);
            if (valueEnd == std::string_view::npos) {
                valueEnd = line.size();
            }
            next = valueEnd + 1;
        } else {
            valueEnd = findFirstOf(line, valueStart, " \t\r");
            if (valueEnd == std::string_view::npos) {
                valueEnd = line.size();
            }
            next = valueEnd;
        }
        const std::string_view value = line.substr(valueStart, valueEnd - valueStart);
        for (auto& [name, kept] : values_) {
            if (name == key) {
                kept = value;
                return next;
            }
        }
        values_.emplace_back(key, value);
        return next;
    }

    std::string_view tag_;
    std::vector<std::pair<std::string_view, std::string_view>> values_;
};

// Read as always (a bad number as 0), but said in the log with the file and the key.
void logWildNumbers(const FntLine& line, const std::string& source) {
    std::vector<std::string> wild;
    if (line.tag() == "common") {
        wild = line.wildNumbers({"lineHeight", "base"});
    } else if (line.tag() == "page") {
        wild = line.wildNumbers({"id"});
    } else if (line.tag() == "char") {
        wild = line.wildNumbers({"x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page"});
    } else if (line.tag() == "kerning") {
        wild = line.wildNumbers({"amount"});
    }
    for (const std::string& pair : wild) {
        logWarning("BitmapFont: %s has a %s line with %s, no number a font holds", source.c_str(),
                   std::string(line.tag()).c_str(), pair.c_str());
    }
}

uint64_t kerningKey(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A code point id of a char or kerning line; false for negative or out-of-range ids.
bool readCodePoint(const FntLine& line, std::string_view key, uint32_t& id) {
    const long value = line.integer(key);
    if (value < 0 || value > static_cast<long>(kMaxCodePoint)) {
        return false;
    }
    id = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

BitmapFont* BitmapFont::createWithFile(const std::string& path) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    auto& cache = fontCache();
    if (const auto cached = cache.find(fullPath); cached != cache.end()) {
        return cached->second.get();
    }
    const std::string text = FileUtils::shared().getStringFromFile(fullPath);
    if (text.empty()) {
        logWarning("BitmapFont: cannot read %s", path.c_str());
        return nullptr;
    }
    BitmapFont* font = parse(text, path, directoryOf(path));
    if (font != nullptr) {
        cache[fullPath] = font;
    }
    return font;
}

BitmapFont* BitmapFont::parse(const std::string& text, const std::string& source, const std::string& directory) {
    RefPtr<BitmapFont> font(makeAutoreleased<BitmapFont>());
    font->source_ = source;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        font->readLine(std::string_view(text).substr(start, end - start), directory);
        start = end + 1;
    }
    if (!font->hasCommon_) {
        logWarning("BitmapFont: %s has no common line; not a text .fnt font", source.c_str());
        return nullptr;
    }
    return font.get();
}

void BitmapFont::purgeCache() {
    fontCache().clear();
}

void BitmapFont::readLine(std::string_view text, const std::string& directory) {
    const FntLine line(text);
    const std::string_view tag = line.tag();
    logWildNumbers(line, source_);
    if (tag == "info") {
        face_ = line.text("face");
    } else if (tag == "common") {
        hasCommon_ = true;
        lineHeight_ = std::max(0.0f, line.number("lineHeight"));  // a negative height would turn text boxes over
        base_ = line.number("base");
    } else if (tag == "page") {
        pageFiles_[static_cast<int>(line.integer("id"))] = directory + line.text("file");
    } else if (tag == "char") {
        BitmapGlyph glyph;
        if (!readCodePoint(line, "id", glyph.id)) {
            logWarning("BitmapFont: %s has a char of id %s; skipped", source_.c_str(), line.text("id").c_str());
            return;
        }
        glyph.rect = Rect(line.number("x"), line.number("y"), line.number("width"), line.number("height"));
        glyph.xOffset = line.number("xoffset");
        glyph.yOffset = line.number("yoffset");
        glyph.xAdvance = line.number("xadvance");
        glyph.page = static_cast<int>(line.integer("page"));
        glyphs_[glyph.id] = glyph;
    } else if (tag == "kerning") {
        uint32_t first = 0;
        uint32_t second = 0;
        if (readCodePoint(line, "first", first) && readCodePoint(line, "second", second)) {
            kernings_[kerningKey(first, second)] = line.number("amount");
        }
    }
}

const BitmapGlyph* BitmapFont::glyph(uint32_t id) const {
    const auto found = glyphs_.find(id);
    return found != glyphs_.end() ? &found->second : nullptr;
}

float BitmapFont::kerning(uint32_t first, uint32_t second) const {
    if (kernings_.empty()) {
        return 0;
    }
    const auto found = kernings_.find(kerningKey(first, second));
    return found != kernings_.end() ? found->second : 0;
}

Texture2D* BitmapFont::getPageTexture(int page) const {
    const auto found = pageFiles_.find(page);
    if (found == pageFiles_.end()) {
        return nullptr;
    }
    return TextureCache::shared().addImage(found->second);
}

}  // namespace hx
