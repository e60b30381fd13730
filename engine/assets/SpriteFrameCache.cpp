/*
 * Turns sprite sheets into frames that are looked up by name or alias. Adding a file resolves it
 * to its full path, takes a sheet parsed ahead on a worker or reads it at once, finds the texture,
 * then registers each frame that fits. A file already known is skipped. Frames, aliases and the
 * names per file must stay in step, so removals by file, texture, name or disuse all end in one
 * routine.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <memory>
#include <utility>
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

// Runs on the worker. The read is quiet (no log, no message box off the engine thread); a file
// that cannot be read is left to the add, which reads it again and reports the failure.
std::optional<SpriteSheet> readSheetQuietly(const std::string& plistPath, const std::string& fullPath) {
    const std::optional<std::vector<uint8_t>> bytes = FileUtils::shared().readFile(fullPath);
    if (!bytes) {
        return std::nullopt;
    }
    return SpriteSheet::fromFileContents(std::string(bytes->begin(), bytes->end()), plistPath);
}

// A rotated frame covers its rect with width and height swapped: a 20 x 50 picture at x 100
// reaches x 150 when rotated and fails in a texture 128 wide, while upright it ends at 120 and
// passes. Without a texture there are no bounds to check.
bool fitsInTexture(const SheetFrame& g, const Texture2D* texture) {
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

// Spellings of a path that resolve to the same full path share one key, so the sheet is not loaded
// once for each spelling.
std::string SpriteFrameCache::keyOf(const std::string& plistPath) {
    return FileUtils::shared().fullPathForFilename(plistPath);
}

void SpriteFrameCache::prepareSheetAsync(const std::string& plistPath) {
    if (plistPath.empty()) {
        return;
    }
    std::string key = keyOf(plistPath);
    if (namesByFile_.count(key) != 0 || prepared_.count(key) != 0) {
        return;
    }
    // The job owns the promise, so a cache reset or a dropped entry leaves it nothing dead to touch.
    auto parsed = std::make_shared<std::promise<std::optional<SpriteSheet>>>();
    // Must come before the post, which moves the key away. An add right after this call finds the
    // entry and waits for the worker instead of starting a read of its own.
    prepared_.emplace(key, parsed->get_future());
    sheetReader_.post(
        [parsed, plistPath, key = std::move(key)] { parsed->set_value(readSheetQuietly(plistPath, key)); });
}

void SpriteFrameCache::waitForPreparedSheets() {
    sheetReader_.waitUntilIdle();
}

// Empty means nothing to add: the file is already known, or it could not be read. An unreadable
// file is not recorded as known, so a later add tries it again.
std::optional<SpriteSheet> SpriteFrameCache::takeSheet(const std::string& plistPath, const std::string& plistKey) {
    if (namesByFile_.count(plistKey) != 0) {
        return std::nullopt;
    }
    std::optional<SpriteSheet> sheet;
    if (const auto found = prepared_.find(plistKey); found != prepared_.end()) {
        PreparedSheet prepared = std::move(found->second);
        prepared_.erase(found);
        sheet = prepared.get();  // at once, unless the worker is still on it
    }
    if (!sheet) {
        sheet = SpriteSheet::readFile(plistPath);
    }
    if (!sheet->readable) {
        return std::nullopt;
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

void SpriteFrameCache::addSheetFile(const std::string& plistPath,
                                    const std::function<Texture2D*(const SpriteSheet&)>& textureFor) {
    const std::string key = keyOf(plistPath);
    // textureFor runs only when there is a sheet to add, so a known file loads no texture.
    if (const std::optional<SpriteSheet> sheet = takeSheet(plistPath, key)) {
        addSheet(*sheet, textureFor(*sheet), key);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    addSheetFile(plistPath,
                 [&plistPath](const SpriteSheet& sheet) { return textureOfSheet(sheet.textureFile, plistPath); });
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture) {
    addSheetFile(plistPath, [texture](const SpriteSheet&) { return texture; });
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile) {
    addSheetFile(plistPath,
                 [&plistPath, &textureFile](const SpriteSheet&) { return textureOfSheet(textureFile, plistPath); });
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const PropertyList& sheet, Texture2D* texture,
                                                     const std::string& plistPath) {
    // Does not go through takeSheet, so frames of a known path are registered again and replace
    // those of the same name. With an empty path the names belong to no file, and
    // removeSpriteFramesFromFile cannot reach them.
    addSheet(SpriteSheet::fromPropertyList(sheet, plistPath), texture,
             plistPath.empty() ? std::string() : keyOf(plistPath));
}

void SpriteFrameCache::addSheet(const SpriteSheet& sheet, Texture2D* texture, const std::string& plistKey) {
    if (!sheet.readable) {
        return;
    }
    if (!plistKey.empty()) {
        namesByFile_[plistKey];     // known even when every frame is faulty, so it is not read again
        prepared_.erase(plistKey);  // a parse of it ahead is of no use any more
    }
    for (const SheetFrame& frame : sheet.frames) {
        addFrameFromSheet(frame, texture, plistKey);
    }
}

void SpriteFrameCache::addFrameFromSheet(const SheetFrame& frame, Texture2D* texture, const std::string& plistKey) {
    const std::string& name = frame.name;
    const Rect& rect = frame.rect;
    // Such a frame would be drawn from texels that do not exist (a renderer may even try to make
    // room for them): it is damaged like any other and left out.
    if (!fitsInTexture(frame, texture)) {
        const Size textureSize = texture->getContentSize();
        logWarning(
            "SpriteFrameCache: frame \"%s\" {{%g,%g},{%g,%g}}%s reaches outside its texture %s of %g x %g; "
            "left out",
            name.c_str(), static_cast<double>(rect.origin.x), static_cast<double>(rect.origin.y),
            static_cast<double>(rect.size.width), static_cast<double>(rect.size.height),
            frame.rotated ? " (rotated)" : "", texture->getPath().c_str(), static_cast<double>(textureSize.width),
            static_cast<double>(textureSize.height));
        return;
    }
    // Held by the cache alone (not autoreleased), so "unused" is exact from the start.
    auto* spriteFrame = new SpriteFrame(texture, rect, frame.rotated, frame.offset, frame.originalSize);
    // The new frame starts with one reference, the map adds a second and the release below drops
    // it back to one, the count that removeUnusedSpriteFrames looks for.
    addSpriteFrame(spriteFrame, name);
    spriteFrame->release();
    std::set<std::string>* fileNames = plistKey.empty() ? nullptr : &namesByFile_[plistKey];
    if (fileNames != nullptr) {
        fileNames->insert(name);
    }
    // An alias stores the frame's name, not the frame, so it follows a later frame registered
    // under that name. A taken alias is redirected after the warning.
    for (const std::string& aliasName : frame.aliases) {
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
    // A frame keeps the first name it got, even when cached again under another; lookups go by the
    // map key, not by getName.
    if (frame->getName().empty()) {
        frame->setName(name);
    }
    frames_[name] = frame;
}

// A real frame name wins over an alias of the same spelling. An unknown name comes back unchanged,
// so the lookup that follows finds nothing.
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
    // Removing {a} drops a file whose list was {a} and leaves {b} of {a, b}. A list that was
    // already empty stays, since it marks a sheet that is known but gave no usable frame.
    for (auto file = namesByFile_.begin(); file != namesByFile_.end();) {
        const bool touched =
            std::erase_if(file->second, [&names](const std::string& n) { return names.count(n) != 0; }) > 0;
        file = touched && file->second.empty() ? namesByFile_.erase(file) : std::next(file);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    const std::string key = keyOf(plistPath);
    prepared_.erase(key);
    const auto file = namesByFile_.find(key);
    if (file == namesByFile_.end()) {
        return;
    }
    // Moved out first: removeFrameNames edits the lists in namesByFile_, so its argument must not
    // be one of them.
    const std::set<std::string> names = std::move(file->second);
    namesByFile_.erase(file);
    removeFrameNames(names);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Names are gathered first because erasing from frames_ inside the loop would invalidate its
    // iterator. A null texture selects the frames that have none.
    std::set<std::string> names;
    for (const auto& [name, frame] : frames_) {
        if (frame->getTexture() == texture) {
            names.insert(name);
        }
    }
    removeFrameNames(names);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // An alias removes the frame it stands for, together with that frame's other aliases.
    removeFrameNames({resolvedName(name)});
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::set<std::string> names;
    for (const auto& [name, frame] : frames_) {
        // One reference is the cache's own. A frame cached under two names counts two and stays,
        // even if nothing else holds it.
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
    prepared_.clear();
}

}  // namespace hx
