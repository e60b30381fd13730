#pragma once

#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/SpriteSheet.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/BackgroundQueue.h"

namespace hx {

class PropertyList;
class SpriteFrame;
class Texture2D;

// The sprite frames of the loaded atlases, by frame name. Atlases are sprite-sheet property
// lists of formats 0 to 3 (see the project's notes on formats); their texture is the one named
// by the metadata's textureFileName, next to the plist, or the plist's name with ".png".
//
// A sheet may be read and parsed ahead on the cache's own worker thread (`prepareSheetAsync`),
// so adding it later on the engine thread only makes its frames.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();
    static void resetShared();

    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds the frames of `plistPath` (logged and ignored when missing or malformed). A plist
    // already added is not read again; a prepared one is taken as prepared (waiting for its parse
    // if need be). Frames replace earlier frames of the same name.
    void addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture);
    void addSpriteFramesWithFile(const std::string& plistPath, const std::string& textureFile);
    // Frames from an already parsed sprite sheet; `plistPath` only names them for removal.
    void addSpriteFramesWithDictionary(const PropertyList& sheet, Texture2D* texture,
                                       const std::string& plistPath = "");
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Starts reading and parsing `plistPath` on the worker, unless it is added or being prepared
    // already. Parse warnings are logged there; a file the worker cannot read is read again, and
    // reported, when it is added. Removing the file's frames, or all frames, drops a prepared sheet.
    void prepareSheetAsync(const std::string& plistPath);
    // Blocks until every sheet asked for so far is parsed (a headless host waits between frames).
    void waitForPreparedSheets();

    // The frame, or nullptr (logged) when no atlas has it.
    [[nodiscard]] SpriteFrame* spriteFrameByName(const std::string& name) const;
    // The frame, or nullptr, silently.
    [[nodiscard]] SpriteFrame* findSpriteFrame(const std::string& name) const;

    // Removes the frames the file defines (and their aliases), and the sheet if it is prepared.
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }

private:
    // Parsed on the worker; nothing when the file could not be read there.
    using PreparedSheet = std::future<std::optional<SpriteSheet>>;

    [[nodiscard]] static std::string keyOf(const std::string& plistPath);
    // Adds the sheet of `plistPath` with the texture `textureFor` gives it, unless it is added already.
    void addSheetFile(const std::string& plistPath, const std::function<Texture2D*(const SpriteSheet&)>& textureFor);
    // The sheet, prepared or read now; nothing when it was added already or cannot be used (logged).
    [[nodiscard]] std::optional<SpriteSheet> takeSheet(const std::string& plistPath, const std::string& plistKey);
    static Texture2D* textureOfSheet(const std::string& textureFile, const std::string& plistPath);
    void addSheet(const SpriteSheet& sheet, Texture2D* texture, const std::string& plistKey);
    void addFrameFromSheet(const SheetFrame& frame, Texture2D* texture, const std::string& plistKey);
    void removeFrameNames(const std::set<std::string>& names);
    [[nodiscard]] std::string resolvedName(const std::string& name) const;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::string> aliases_;                // alias -> frame name
    std::map<std::string, std::set<std::string>> namesByFile_;  // plist key -> frame and alias names
    std::map<std::string, PreparedSheet> prepared_;             // plist key -> its parse
    // Last, so its worker has stopped before the rest goes. Its jobs touch no member.
    BackgroundQueue sheetReader_;
};

}  // namespace hx
