#include "tools/hxbake/SceneChecker.h"

#include <pugixml.hpp>
#include <sstream>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/LineNumber.h"

namespace hx::bake {
namespace {

class Checker {
public:
    Checker(const std::string& text, const std::string& path, const SceneContext& context)
        : text_(text), path_(path), context_(context) {}

    void run() {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(text_.data(), text_.size());
        if (!parsed) {
            throw BakeError(at(parsed.offset), std::string("malformed scene: ") + parsed.description());
        }
        for (const pugi::xml_node& node : document.children()) {
            const std::string kind = node.name();
            if (kind == "batch") {
                checkObjects(node, atlasOf(node));
            } else if (kind == "aux") {
                checkObjects(node, "interface");
            } else if (kind == "closeup") {
                checkObjects(node, atlasOf(node.child("batch")));
            } else if (kind == "particle_system") {
                expect(context_.particles, node, "file", "particle system");
            } else if (kind == "hog") {
                checkTask(node);
            }
        }
    }

private:
    std::string atlasOf(const pugi::xml_node& batch) const {
        const std::string file = batch.attribute("file").as_string();
        if (!batch || context_.atlasFrames.find(file) == context_.atlasFrames.end()) {
            throw BakeError(at(batch.offset_debug()), "the batch names no atlas of the manifest (\"" + file + "\")");
        }
        return file;
    }

    void checkObjects(const pugi::xml_node& parent, const std::string& atlas) const {
        for (const pugi::xml_node& sprite : parent.children("sprite")) {
            const std::string type = sprite.attribute("type").as_string();
            const std::string frame = type == "lens"    ? "lupa-1.png"
                                      : type == "arrow" ? "arrow.png"
                                                        : std::string(sprite.attribute("frame").as_string()) + ".png";
            const std::string& frameAtlas = type == "lens" || type == "arrow" ? kInterface : atlas;
            if (context_.atlasFrames.at(frameAtlas).count(frame) == 0) {
                throw BakeError(at(sprite.offset_debug()),
                                "the frame \"" + frame + "\" is not in the atlas \"" + frameAtlas + "\"");
            }
            checkObjects(sprite, atlas);
        }
        for (const pugi::xml_node& label : parent.children("label")) {
            expect(context_.stringKeys, label, "string", "string key");
        }
    }

    void checkTask(const pugi::xml_node& hog) const {
        if (hog.attribute("goal")) {
            expect(context_.stringKeys, hog, "goal", "string key");
        }
        for (const pugi::xml_node& item : hog.children("item")) {
            std::istringstream words(item.attribute("strings").as_string());
            for (std::string word; words >> word;) {
                if (context_.stringKeys.count(word) == 0) {
                    throw BakeError(at(item.offset_debug()), "unknown string key \"" + word + "\"");
                }
            }
        }
    }

    void expect(const std::set<std::string>& known, const pugi::xml_node& node, const char* attribute,
                const std::string& what) const {
        const std::string value = node.attribute(attribute).as_string();
        if (known.count(value) == 0) {
            throw BakeError(at(node.offset_debug()), "unknown " + what + " \"" + value + "\"");
        }
    }

    std::string at(ptrdiff_t offset) const { return locationAt(text_, path_, offset); }

    inline static const std::string kInterface = "interface";
    const std::string& text_;
    const std::string& path_;
    const SceneContext& context_;
};

}  // namespace

void checkScene(const std::string& text, const std::string& path, const SceneContext& context) {
    if (context.atlasFrames.find("interface") == context.atlasFrames.end()) {
        throw BakeError(path, "scenes need the atlas \"interface\"");
    }
    Checker(text, path, context).run();
}

}  // namespace hx::bake
