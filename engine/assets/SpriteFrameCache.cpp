#include "engine/assets/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

SpriteFrameCache* sharedFrames = nullptr;

// The numbers of a text such as "{{1,2},{3,4}}" or "{5, 6}", in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p != '\0') {
        char* end = nullptr;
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
    if (numbers.size() != count) {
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
    return {std::fabs(n[0]), std::fabs(n[1])};
}

Rect readRect(const PropertyList& value, const std::string& what, const std::string& frameName) {
    const std::vector<float> n = readNumbers(value, 4, what, frameName);
    return {n[0], n[1], std::fabs(n[2]), std::fabs(n[3])};
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture a sheet names, next to the plist; else the plist's own name with ".png".
std::string textureFileFor(const PropertyList& sheet, const std::string& plistPath) {
    const PropertyList& metadata = sheet["metadata"];
    std::string name = metadata["textureFileName"].asString();
    if (name.empty()) {
        name = metadata["realTextureFileName"].asString();
    }
    if (!name.empty()) {
        return name.front() == '/' ? name : directoryOf(plistPath) + name;
    }
    const auto dot = plistPath.find_last_of('.');
    const auto slash = plistPath.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
}

// Where a frame sits, what it shows, as read from one frame dictionary of a sheet.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

FrameGeometry readGeometry(const PropertyList& frame, int format, const std::string& name) {
    FrameGeometry g;
    switch (format) {
        case 0:
            g.rect = Rect(finiteNumber(frame["x"]), finiteNumber(frame["y"]), std::fabs(finiteNumber(frame["width"])),
                          std::fabs(finiteNumber(frame["height"])));
            g.offset = Vec2(finiteNumber(frame["offsetX"]), finiteNumber(frame["offsetY"]));
            g.originalSize =
                Size(std::fabs(finiteNumber(frame["originalWidth"])), std::fabs(finiteNumber(frame["originalHeight"])));
            break;
        case 1:
        case 2:
            g.rect = readRect(frame["frame"], "frame", name);
            g.rotated = format == 2 && frame["rotated"].asBool();
            g.offset = readPoint(frame["offset"], "offset", name);
            g.originalSize = readSize(frame["sourceSize"], "sourceSize", name);
            break;
        default: {
            const Size size = readSize(frame["spriteSize"], "spriteSize", name);
            g.rect = Rect(readRect(frame["textureRect"], "textureRect", name).origin, size);
            g.rotated = frame["textureRotated"].asBool();
            g.offset = readPoint(frame["spriteOffset"], "spriteOffset", name);
            g.originalSize = readSize(frame["spriteSourceSize"], "spriteSourceSize", name);
            break;
        }
    }
    if (g.originalSize.width == 0 && g.originalSize.height == 0) {
        g.originalSize = g.rect.size;  // untrimmed when the sheet gives no source size
    }
    return g;
}

bool fitsInTexture(const FrameGeometry& g, const Texture2D* texture) {
    if (texture == nullptr) {
        return true;
    }
    const float w = g.rotated ? g.rect.size.height : g.rect.size.width;
    const float h = g.rotated ? g.rect.size.width : g.rect.size.height;
    return g.rect.origin.x >= 0 && g.rect.origin.y >= 0 && g.rect.origin.x + w <= texture->getContentSize().width &&
           g.rect.origin.y + h <= texture->getContentSize().height;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    if (sharedFrames == nullptr) {
        sharedFrames = new SpriteFrameCache();
    }
    return *sharedFrames;
}

void SpriteFrameCache::resetShared() {
    delete sharedFrames;
    sharedFrames = nullptr;
}

PropertyList SpriteFrameCache::readSheetOnce(const std::string& plistPath) const {
    if (namesByFile_.count(FileUtils::shared().fullPathForFilename(plistPath)) != 0) {
        return {};
    }
    PropertyList sheet = PropertyList::readFile(plistPath);
    if (!sheet.isDictionary()) {
        logWarning("SpriteFrameCache: cannot read the sprite sheet %s", plistPath.c_str());
        return {};
    }
    return sheet;
}

Texture2D* SpriteFrameCache::textureOfSheet(const std::string& textureFile, const std::string& plistPath) {
    Texture2D* texture = TextureCache::shared().addImage(textureFile);
    if (texture == nullptr) {
        logWarning("SpriteFrameCache: the texture %s of %s is missing", textureFile.c_str(), plistPath.c_str());
    }
    return texture;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    const PropertyList sheet = readSheetOnce(plistPath);
    if (sheet.isDictionary()) {
        addSpriteFramesWithDictionary(sheet, textureOfSheet(textureFileFor(sheet, plistPath), plistPath), plistPath);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture) {
    const PropertyList sheet = readSheetOnce(plistPath);
    if (sheet.isDictionary()) {
        addSpriteFramesWithDictionary(sheet, texture, plistPath);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile) {
    const PropertyList sheet = readSheetOnce(plistPath);
    if (sheet.isDictionary()) {
        addSpriteFramesWithDictionary(sheet, textureOfSheet(textureFile, plistPath), plistPath);
    }
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const PropertyList& sheet, Texture2D* texture,
                                                     const std::string& plistPath) {
    const std::string source = plistPath.empty() ? std::string("a sprite sheet") : plistPath;
    const PropertyList* frames = sheet.find("frames");
    if (frames == nullptr || !frames->isDictionary()) {
        logWarning("SpriteFrameCache: %s has no frames", source.c_str());
        return;
    }
    const int format = sheet["metadata"]["format"].asInt();
    if (format < 0 || format > 3) {
        logWarning("SpriteFrameCache: %s has the unsupported format %d", source.c_str(), format);
        return;
    }
    const std::string key = plistPath.empty() ? std::string() : FileUtils::shared().fullPathForFilename(plistPath);
    if (!key.empty()) {
        namesByFile_[key];  // known even when every frame is faulty, so it is not read again
    }
    for (std::size_t i = 0; i < frames->size(); ++i) {
        if (!frames->values()[i].isDictionary()) {
            logWarning("SpriteFrameCache: frame \"%s\" of %s is not a dictionary", frames->keys()[i].c_str(),
                       source.c_str());
            continue;
        }
        addFrameFromSheet(frames->keys()[i], frames->values()[i], format, texture, key);
    }
}

void SpriteFrameCache::addFrameFromSheet(const std::string& name, const PropertyList& frame, int format,
                                         Texture2D* texture, const std::string& plistKey) {
    const FrameGeometry g = readGeometry(frame, format, name);
    // Such a frame would be drawn from texels that do not exist (a renderer may even try to make
    // room for them): it is damaged like any other and left out.
    if (!fitsInTexture(g, texture)) {
        const Size textureSize = texture->getContentSize();
        logWarning(
            "SpriteFrameCache: frame \"%s\" {{%g,%g},{%g,%g}}%s reaches outside its texture %s of %g x %g; "
            "left out",
            name.c_str(), static_cast<double>(g.rect.origin.x), static_cast<double>(g.rect.origin.y),
            static_cast<double>(g.rect.size.width), static_cast<double>(g.rect.size.height),
            g.rotated ? " (rotated)" : "", texture->getPath().c_str(), static_cast<double>(textureSize.width),
            static_cast<double>(textureSize.height));
        return;
    }
    // Held by the cache alone (not autoreleased), so "unused" is exact from the start.
    auto* spriteFrame = new SpriteFrame(texture, g.rect, g.rotated, g.offset, g.originalSize);
    addSpriteFrame(spriteFrame, name);
    spriteFrame->release();
    std::set<std::string>* fileNames = plistKey.empty() ? nullptr : &namesByFile_[plistKey];
    if (fileNames != nullptr) {
        fileNames->insert(name);
    }
    for (const PropertyList& alias : frame["aliases"].values()) {
        const std::string aliasName = alias.asString();
        if (aliasName.empty()) {
            continue;
        }
        if (aliases_.count(aliasName) != 0) {
            logWarning("SpriteFrameCache: alias \"%s\" is already taken", aliasName.c_str());
        }
        aliases_[aliasName] = name;
        if (fileNames != nullptr) {
            fileNames->insert(aliasName);
        }
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) {
        return;
    }
    if (frame->getName().empty()) {
        frame->setName(name);
    }
    frames_[name] = frame;
}

std::string SpriteFrameCache::resolvedName(const std::string& name) const {
    if (frames_.count(name) != 0) {
        return name;
    }
    const auto alias = aliases_.find(name);
    return alias != aliases_.end() ? alias->second : name;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    const auto found = frames_.find(resolvedName(name));
    return found != frames_.end() ? found->second.get() : nullptr;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (frame == nullptr) {
        logWarning("SpriteFrameCache: frame \"%s\" not found", name.c_str());
    }
    return frame;
}

void SpriteFrameCache::removeFrameNames(const std::set<std::string>& names) {
    for (const std::string& name : names) {
        frames_.erase(name);
        aliases_.erase(name);
    }
    std::erase_if(aliases_, [&names](const auto& alias) { return names.count(alias.second) != 0; });
    for (auto file = namesByFile_.begin(); file != namesByFile_.end();) {
        const bool touched =
            std::erase_if(file->second, [&names](const std::string& n) { return names.count(n) != 0; }) > 0;
        file = touched && file->second.empty() ? namesByFile_.erase(file) : std::next(file);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    const auto file = namesByFile_.find(FileUtils::shared().fullPathForFilename(plistPath));
    if (file == namesByFile_.end()) {
        return;
    }
    const std::set<std::string> names = std::move(file->second);
    namesByFile_.erase(file);
    removeFrameNames(names);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::set<std::string> names;
    for (const auto& [name, frame] : frames_) {
        if (frame->getTexture() == texture) {
            names.insert(name);
        }
    }
    removeFrameNames(names);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    removeFrameNames({resolvedName(name)});
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::set<std::string> names;
    for (const auto& [name, frame] : frames_) {
        if (frame->referenceCount() == 1) {
            names.insert(name);
        }
    }
    removeFrameNames(names);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    aliases_.clear();
    namesByFile_.clear();
}

}  // namespace hx
