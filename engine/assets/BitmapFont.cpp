#include "engine/assets/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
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

// The words of one line: the tag, then key=value pairs; values may be quoted and hold spaces.
class FntLine {
public:
    explicit FntLine(const std::string& line) {
        std::size_t pos = skipSpaces(line, 0);
        const std::size_t tagEnd = line.find_first_of(" \t", pos);
        tag_ = line.substr(pos, tagEnd == std::string::npos ? std::string::npos : tagEnd - pos);
        pos = tagEnd;
        while (pos != std::string::npos && pos < line.size()) {
            pos = readPair(line, skipSpaces(line, pos));
        }
    }

    [[nodiscard]] const std::string& tag() const { return tag_; }
    [[nodiscard]] bool has(const std::string& key) const { return values_.count(key) != 0; }
    [[nodiscard]] std::string text(const std::string& key) const {
        const auto found = values_.find(key);
        return found != values_.end() ? found->second : std::string();
    }
    // Missing or malformed numbers (infinities and NaN included) read as 0.
    [[nodiscard]] float number(const std::string& key) const {
        const float value = std::strtof(text(key).c_str(), nullptr);
        return std::isfinite(value) ? value : 0;
    }
    [[nodiscard]] long integer(const std::string& key) const { return std::strtol(text(key).c_str(), nullptr, 10); }
    // The keys among `keys` whose value is no finite number or lies beyond what a font holds.
    [[nodiscard]] std::vector<std::string> wildNumbers(std::initializer_list<const char*> keys) const {
        std::vector<std::string> wild;
        for (const char* key : keys) {
            const std::string value = text(key);
            if (has(key) && (!NumberText::isFiniteFloat(value) ||
                             std::fabs(std::strtod(value.c_str(), nullptr)) > kLargestFontNumber)) {
                wild.emplace_back(std::string(key) + "=" + value);
            }
        }
        return wild;
    }

private:
    static std::size_t skipSpaces(const std::string& line, std::size_t pos) {
        const std::size_t next = line.find_first_not_of(" \t\r", pos);
        return next == std::string::npos ? line.size() : next;
    }

    // Reads `key=value` at `pos`; returns where the next pair may start.
    std::size_t readPair(const std::string& line, std::size_t pos) {
        const std::size_t equals = line.find('=', pos);
        const std::size_t space = line.find_first_of(" \t", pos);
        if (equals == std::string::npos || (space != std::string::npos && space < equals)) {
            return space;  // a word without a value
        }
        const std::string key = line.substr(pos, equals - pos);
        std::size_t valueStart = equals + 1;
        std::size_t valueEnd = 0;
        std::size_t next = 0;
        if (valueStart < line.size() && line[valueStart] == '"') {
            ++valueStart;
            valueEnd = line.find('"', valueStart);
            if (valueEnd == std::string::npos) {
                valueEnd = line.size();
            }
            next = valueEnd + 1;
        } else {
            valueEnd = line.find_first_of(" \t\r", valueStart);
            if (valueEnd == std::string::npos) {
                valueEnd = line.size();
            }
            next = valueEnd;
        }
        values_[key] = line.substr(valueStart, valueEnd - valueStart);
        return next;
    }

    std::string tag_;
    std::map<std::string, std::string> values_;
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
        logWarning("BitmapFont: %s has a %s line with %s, no number a font holds", source.c_str(), line.tag().c_str(),
                   pair.c_str());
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
bool readCodePoint(const FntLine& line, const std::string& key, uint32_t& id) {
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
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        font->readLine(line, directory);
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

void BitmapFont::readLine(const std::string& text, const std::string& directory) {
    const FntLine line(text);
    const std::string& tag = line.tag();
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
