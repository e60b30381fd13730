/*
 * Turns a sprite-sheet property list into plain SheetFrame records. The two file entry points
 * check that the root is a dictionary and pass it to `fromPropertyList`, which checks the frames
 * and the format, settles the texture path and reads each frame by the field names of its format.
 * Damage inside a frame costs only the damaged value, while a wrong root, a missing frames
 * dictionary or an unknown format yields a default sheet whose `readable` is false.
 */
#include "engine/assets/SpriteSheet.h"

#include <cmath>
#include <cstdlib>

#include "engine/assets/PropertyList.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

// The numbers of a text such as "{{1,2},{3,4}}" or "{5, 6}", in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        char* end = nullptr;
        // strtof moves `end` only past a number, so braces and commas are stepped over one
        // character at a time: "{5, 6}" skips the brace, takes 5, skips the comma, and takes 6
        // with its leading space.
        const float value = std::strtof(p, &end);
        if (end != p && std::isfinite(value)) {
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

// Reads "{x,y}" (points and sizes) or "{{x,y},{w,h}}" (rects): `count` numbers, zeros when the text is malformed.
std::vector<float> readNumbers(const PropertyList& value, std::size_t count, const std::string& what,
                               const std::string& frameName) {
    std::vector<float> numbers = numbersIn(value.asString());
    // A wrong count discards even the numbers that were read, so "{7}" for a point gives 0,0
    // rather than 7,0. The callers index the result without checking, and so depend on getting
    // exactly `count` entries.
    if (numbers.size() != count) {
        // An absent value is normal, for instance in a sheet without source sizes, and gets its
        // zeros without a warning.
        if (!value.isNone()) {
            logWarning("SpriteFrameCache: frame \"%s\" has a malformed %s: \"%s\"", frameName.c_str(), what.c_str(),
                       value.asString().c_str());
        }
        numbers.assign(count, 0);
    }
    return numbers;
}

// A number of a format-0 frame; infinities and NaN read as 0, as in the text formats.
float finiteNumber(const PropertyList& value) {
    const float number = value.asFloat();
    return std::isfinite(number) ? number : 0;
}

Vec2 readPoint(const PropertyList& value, const std::string& what, const std::string& frameName) {
    const std::vector<float> n = readNumbers(value, 2, what, frameName);
    return {n[0], n[1]};
}

Size readSize(const PropertyList& value, const std::string& what, const std::string& frameName) {
    const std::vector<float> n = readNumbers(value, 2, what, frameName);
    // Sizes lose their sign here, while points such as offsets keep theirs.
    return {std::fabs(n[0]), std::fabs(n[1])};
}

Rect readRect(const PropertyList& value, const std::string& what, const std::string& frameName) {
    const std::vector<float> n = readNumbers(value, 4, what, frameName);
    return {n[0], n[1], std::fabs(n[2]), std::fabs(n[3])};
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // Keeps the slash so a file name can be appended directly: "ui/hero.plist" gives "ui/", and
    // "hero.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture a sheet names, next to the plist; else the plist's own name with ".png" (nothing
// for a sheet without a file).
std::string textureFileFor(const PropertyList& sheet, const std::string& plistPath) {
    const PropertyList& metadata = sheet["metadata"];
    std::string name = metadata["textureFileName"].asString();
    if (name.empty()) {
        name = metadata["realTextureFileName"].asString();
    }
    if (!name.empty()) {
        return name.front() == '/' ? name : directoryOf(plistPath) + name;
    }
    if (plistPath.empty()) {
        return {};
    }
    const auto dot = plistPath.find_last_of('.');
    const auto slash = plistPath.find_last_of('/');
    // A dot counts only after the last slash: "atlas.v2/hero" has its dot at 5 and its slash at 8,
    // so it becomes "atlas.v2/hero.png" instead of losing part of its directory.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
}

// Expects `f.name` to be set already, since warnings quote it.
void readGeometry(const PropertyList& frame, int format, SheetFrame& f) {
    const std::string& name = f.name;
    switch (format) {
        case 0:
            f.rect = Rect(finiteNumber(frame["x"]), finiteNumber(frame["y"]), std::fabs(finiteNumber(frame["width"])),
                          std::fabs(finiteNumber(frame["height"])));
            f.offset = Vec2(finiteNumber(frame["offsetX"]), finiteNumber(frame["offsetY"]));
            f.originalSize =
                Size(std::fabs(finiteNumber(frame["originalWidth"])), std::fabs(finiteNumber(frame["originalHeight"])));
            break;
        case 1:
        case 2:
            f.rect = readRect(frame["frame"], "frame", name);
            // Format 1 shares the keys of format 2 but is never treated as rotated.
            f.rotated = format == 2 && frame["rotated"].asBool();
            f.offset = readPoint(frame["offset"], "offset", name);
            f.originalSize = readSize(frame["sourceSize"], "sourceSize", name);
            break;
        // Only format 3 gets here, because `fromPropertyList` turns away anything outside 0 to 3.
        default: {
            const Size size = readSize(frame["spriteSize"], "spriteSize", name);
            // The size comes from spriteSize; only the origin of textureRect is used, though all
            // four of its numbers must be present for it to be read.
            f.rect = Rect(readRect(frame["textureRect"], "textureRect", name).origin, size);
            f.rotated = frame["textureRotated"].asBool();
            f.offset = readPoint(frame["spriteOffset"], "spriteOffset", name);
            f.originalSize = readSize(frame["spriteSourceSize"], "spriteSourceSize", name);
            break;
        }
    }
    // Both sides must be 0 for this fallback; a source size of 0 by 20 is kept.
    if (f.originalSize.width == 0 && f.originalSize.height == 0) {
        f.originalSize = f.rect.size;  // untrimmed when the sheet gives no source size
    }
}

SheetFrame readFrame(const std::string& name, const PropertyList& frame, int format) {
    SheetFrame f;
    f.name = name;
    readGeometry(frame, format, f);
    for (const PropertyList& alias : frame["aliases"].values()) {
        std::string aliasName = alias.asString();
        if (!aliasName.empty()) {
            f.aliases.push_back(std::move(aliasName));
        }
    }
    return f;
}

// A sheet file's root must be a dictionary.
SpriteSheet fromFileRoot(const PropertyList& root, const std::string& plistPath) {
    if (!root.isDictionary()) {
        logWarning("SpriteFrameCache: cannot read the sprite sheet %s", plistPath.c_str());
        return {};
    }
    return SpriteSheet::fromPropertyList(root, plistPath);
}

}  // namespace

SpriteSheet SpriteSheet::readFile(const std::string& plistPath) {
    return fromFileRoot(PropertyList::readFile(plistPath), plistPath);
}

SpriteSheet SpriteSheet::fromFileContents(const std::string& text, const std::string& plistPath) {
    return fromFileRoot(PropertyList::parseFileContents(text, plistPath), plistPath);
}

SpriteSheet SpriteSheet::fromPropertyList(const PropertyList& sheet, const std::string& plistPath) {
    const std::string source = plistPath.empty() ? std::string("a sprite sheet") : plistPath;
    const PropertyList* frames = sheet.find("frames");
    if (frames == nullptr || !frames->isDictionary()) {
        logWarning("SpriteFrameCache: %s has no frames", source.c_str());
        return {};
    }
    SpriteSheet result;
    result.format = sheet["metadata"]["format"].asInt();
    if (result.format < 0 || result.format > 3) {
        logWarning("SpriteFrameCache: %s has the unsupported format %d", source.c_str(), result.format);
        return {};
    }
    // Set only after the checks above, so each early return leaves it false.
    result.readable = true;
    result.textureFile = textureFileFor(sheet, plistPath);
    result.frames.reserve(frames->size());
    for (std::size_t i = 0; i < frames->size(); ++i) {
        const std::string& name = frames->keys()[i];
        if (!frames->values()[i].isDictionary()) {
            logWarning("SpriteFrameCache: frame \"%s\" of %s is not a dictionary", name.c_str(), source.c_str());
            continue;
        }
        result.frames.push_back(readFrame(name, frames->values()[i], result.format));
    }
    return result;
}

}  // namespace hx
