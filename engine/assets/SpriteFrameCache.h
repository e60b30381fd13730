#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"

namespace hx {

class PropertyList;
class SpriteFrame;
class Texture2D;

// The sprite frames of the loaded atlases, by frame name. Atlases are sprite-sheet property
// lists of formats 0 to 3 (see the project's notes on formats); their texture is the one named
// by the metadata's textureFileName, next to the plist, or the plist's name with ".png".
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();
    static void resetShared();

    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds the frames of `plistPath` (logged and ignored when missing or malformed). A plist
    // already added is not read again. Frames replace earlier frames of the same name.
    void addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture);
    void addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile);
    // Frames from an already parsed sprite sheet; `plistPath` only names them for removal.
    void addSpriteFramesWithDictionary(const PropertyList& sheet, Texture2D* texture,
                                       const std::string& plistPath = "");
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame, or nullptr (logged) when no atlas has it.
    [[nodiscard]] SpriteFrame* spriteFrameByName(const std::string& name) const;
    // The frame, or nullptr, silently.
    [[nodiscard]] SpriteFrame* findSpriteFrame(const std::string& name) const;

    // Removes the frames the file defines (and their aliases).
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }

private:
    // The sheet's contents; nothing when it was added already or cannot be read (logged).
    [[nodiscard]] PropertyList readSheetOnce(const std::string& plistPath) const;
    static Texture2D* textureOfSheet(const std::string& textureFile, const std::string& plistPath);
    void addFrameFromSheet(const std::string& name, const PropertyList& frame, int format, Texture2D* texture,
                           const std::string& plistKey);
    void removeFrameNames(const std::set<std::string>& names);
    [[nodiscard]] std::string resolvedName(const std::string& name) const;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::string> aliases_;                // alias -> frame name
    std::map<std::string, std::set<std::string>> namesByFile_;  // plist key -> frame and alias names
};

}  // namespace hx
