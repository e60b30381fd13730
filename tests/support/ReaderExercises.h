#pragma once

// What the game does with each kind of engine data file, run on whatever bytes it is given:
// read it through the engine's own entry point, use everything that was read, draw it through
// the null renderer. Shared by the fuzz targets (which only need it not to crash) and the
// damaged-data tests (which check the reports against the documented fallbacks).

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/render/NullRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "engine/runtime/Scheduler.h"

namespace hx::test {

// A temporary folder that is the data root while it lives; removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hx_damaged_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
        FileUtils::shared().setPopupNotify(false);
        FileUtils::shared().setDataRoot(path_.string());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes `bytes` to `name` under the folder; returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Forgets every texture, frame and font read so far, so the next file is read afresh.
inline void resetReaderCaches() {
    AutoreleasePool::shared().drain();
    SpriteFrameCache::resetShared();
    TextureCache::resetShared();
    BitmapFont::purgeCache();
    ActionManager::resetShared();
    Scheduler::resetShared();
    AutoreleasePool::shared().drain();
    Random::shared().seed(1);
}

// A small opaque texture made in memory (autoreleased).
inline Texture2D* tinyTexture(int side = 8) {
    return Texture2D::createWithPixels(side, side,
                                       std::vector<uint8_t>(static_cast<std::size_t>(side * side * 4), 255));
}

// What one frame of `root` draws.
struct DrawCounts {
    std::size_t drawCalls = 0;
    std::size_t quads = 0;
};

inline DrawCounts drawOnce(Node& root) {
    NullRenderer renderer;
    renderer.beginFrame({1280, 800}, {0, 0, 0, 255});
    root.visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    return {renderer.drawCallsLastFrame(), renderer.quadsLastFrame()};
}

inline bool isFiniteRect(const Rect& rect) {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height) && rect.size.width >= 0 && rect.size.height >= 0;
}

// --- property lists ---

struct PropertyListReport {
    bool read = false;             // the root is a value
    std::size_t values = 0;        // values in the tree, the root included
    std::size_t inconsistent = 0;  // dictionaries whose keys do not find their own values
};

inline void walkPropertyList(const PropertyList& value, PropertyListReport& report) {
    ++report.values;
    (void)value.asString();
    (void)value.asDouble();
    (void)value.asInteger();
    (void)value.asInt();
    (void)value.asBool();
    (void)value.asData().size();
    if (value.isDictionary()) {
        const bool sameLength = value.keys().size() == value.values().size();
        for (std::size_t i = 0; sameLength && i < value.keys().size(); ++i) {
            if (value.find(value.keys()[i]) != &value.values()[i]) {
                ++report.inconsistent;
            }
        }
        report.inconsistent += sameLength ? 0 : 1;
    }
    for (const PropertyList& child : value.values()) {
        walkPropertyList(child, report);
    }
}

// Reads the plist file and touches every value as every type.
inline PropertyListReport exercisePropertyList(const std::string& path) {
    PropertyListReport report;
    const PropertyList root = PropertyList::readFile(path);
    report.read = !root.isNone();
    if (report.read) {
        walkPropertyList(root, report);
    }
    return report;
}

// --- sprite sheets ---

struct SpriteSheetReport {
    std::size_t frames = 0;              // frames the cache holds after reading the sheet
    std::size_t names = 0;               // frame names and aliases the sheet lists
    std::size_t spritesWithPicture = 0;  // sprites made from those names that have something to draw
    std::size_t badGeometry = 0;         // frames whose rect is not finite or has a negative size
    DrawCounts drawn;                    // the sprites on their own, then in a batch
};

// The names a sheet lists: its frame names and their aliases.
inline std::vector<std::string> sheetNames(const PropertyList& sheet) {
    std::vector<std::string> names;
    const PropertyList& frames = sheet["frames"];
    for (std::size_t i = 0; frames.isDictionary() && i < frames.size(); ++i) {
        names.push_back(frames.keys()[i]);
        for (const PropertyList& alias : frames.values()[i]["aliases"].values()) {
            names.push_back(alias.asString());
        }
    }
    return names;
}

// Adds the sheet with `texture`, makes a sprite of every name it lists (and of one it does not),
// and draws them on their own and in a batch of the texture.
inline SpriteSheetReport exerciseSpriteSheet(const std::string& plistPath, Texture2D* texture) {
    SpriteSheetReport report;
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile(plistPath, texture);
    report.frames = cache.frameCount();
    std::vector<std::string> names = sheetNames(PropertyList::readFile(plistPath));
    report.names = names.size();
    names.emplace_back("no frame of this name.png");

    RefPtr<Node> root(Node::create());
    SpriteBatch* batch = SpriteBatch::createWithTexture(texture);
    root->addChild(batch);
    for (const std::string& name : names) {
        if (const SpriteFrame* frame = cache.findSpriteFrame(name);
            frame != nullptr && !isFiniteRect(frame->getRect())) {
            ++report.badGeometry;
        }
        Sprite* alone = Sprite::createWithSpriteFrameName(name);
        report.spritesWithPicture += alone->hasPicture() ? 1 : 0;
        alone->setPosition({100, 100});
        root->addChild(alone);
        Sprite* batched = Sprite::createWithSpriteFrameName(name);
        if (batch->accepts(batched)) {
            batch->addChild(batched);
        }
    }
    report.drawn = drawOnce(*root);
    cache.removeSpriteFramesFromFile(plistPath);
    cache.removeUnusedSpriteFrames();
    return report;
}

// --- bitmap fonts ---

struct BitmapFontReport {
    bool read = false;
    std::size_t glyphs = 0;
    std::size_t placedGlyphs = 0;  // over every layout of every text
    std::size_t badLayouts = 0;    // layouts with a size that is not finite or negative
    DrawCounts drawn;              // labels of every text
};

// Reads the font file (its pages stand in as small textures), lays out fixed texts and the start
// of `extraText` at several widths and alignments, and draws labels of them.
constexpr std::size_t kExtraTextBytes = 256;  // enough to wrap; longer texts only slow fuzzing down

inline BitmapFontReport exerciseBitmapFont(const std::string& fntPath, const std::string& extraText) {
    BitmapFontReport report;
    BitmapFont* font = BitmapFont::createWithFile(fntPath);
    report.read = font != nullptr;
    if (font == nullptr) {
        return report;
    }
    report.glyphs = font->glyphCount();
    for (const auto& [page, file] : font->getPageFiles()) {
        TextureCache::shared().addTexture(tinyTexture(16), file);
    }
    const std::vector<std::string> texts = {
        "Hello, W\xC3\xB6rld!\nA second line\r\n\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x99\x82",
        extraText.substr(0, kExtraTextBytes), "\xC3\x28 broken \xE2\x82 UTF-8 \xFF"};
    RefPtr<Node> root(Node::create());
    for (const std::string& text : texts) {
        // Alignment only shifts lines, so each width gets one of them.
        const std::pair<float, TextAlignment> layouts[] = {{0.0f, TextAlignment::Left},
                                                           {1.0f, TextAlignment::Center},
                                                           {37.5f, TextAlignment::Right},
                                                           {-5.0f, TextAlignment::Center}};
        for (const auto& [width, alignment] : layouts) {
            const TextLayout layout = Label::layoutText(*font, text, width, alignment);
            report.placedGlyphs += layout.glyphs.size();
            const Rect box(0, 0, layout.size.width, layout.size.height);
            report.badLayouts += isFiniteRect(box) ? 0 : 1;
        }
        root->addChild(Label::create(text, fntPath, 120, TextAlignment::Center));
    }
    report.drawn = drawOnce(*root);
    return report;
}

// --- particle systems ---

struct ParticleReport {
    bool active = false;  // emitting right after creation
    int totalParticles = 0;
    std::size_t mostParticles = 0;  // the most alive at once over the frames
    bool hasTexture = false;
    DrawCounts drawn;
};

// Creates the system from the file, runs `frames` updates of 1/60 s and draws it.
inline ParticleReport exerciseParticleSystem(const std::string& plistPath, int frames = 120) {
    ParticleReport report;
    RefPtr<ParticleSystem> system(ParticleSystem::create(plistPath));
    report.active = system->isActive();
    report.totalParticles = system->getTotalParticles();
    report.hasTexture = system->getTexture() != nullptr;
    system->setPosition({640, 400});
    for (int frame = 0; frame < frames; ++frame) {
        system->update(1.0f / 60);
        report.mostParticles = std::max(report.mostParticles, system->getParticleCount());
    }
    RefPtr<Node> root(Node::create());
    root->addChild(system.get());
    report.drawn = drawOnce(*root);
    system->stopSystem();
    system->update(1.0f / 60);
    return report;
}

// --- pictures ---

struct ImageReport {
    bool decoded = false;
    int width = 0;
    int height = 0;
    std::string error;
    bool textureLoaded = false;
    bool spriteHasPicture = false;
    DrawCounts drawn;
};

// Decodes the bytes, then loads the same file as a texture and a sprite and draws it.
inline ImageReport exerciseImage(const std::string& bytes, const std::string& pngPath) {
    ImageReport report;
    Image image;
    report.decoded = image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    report.width = image.getWidth();
    report.height = image.getHeight();
    report.error = image.getError();
    report.textureLoaded = TextureCache::shared().addImage(pngPath) != nullptr;
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::create(pngPath);
    report.spriteHasPicture = sprite->hasPicture();
    root->addChild(sprite);
    report.drawn = drawOnce(*root);
    return report;
}

}  // namespace hx::test
