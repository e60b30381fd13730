#include "tools/hxbake/SceneChecker.h"

#include <algorithm>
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
        // In the order the game builds a location, so that a "target" must name an earlier sprite.
        for (const pugi::xml_node& batch : document.children("batch")) {
            checkObjects(batch, atlasOf(batch, batch));
        }
        for (const pugi::xml_node& system : document.children("particle_system")) {
            expect(context_.particles, system, "file", "particle system");
        }
        for (const pugi::xml_node& aux : document.children("aux")) {
            checkObjects(aux, kInterface);
        }
        for (const pugi::xml_node& closeup : document.children("closeup")) {
            checkObjects(closeup, atlasOf(closeup.child("batch"), closeup));
        }
        for (const pugi::xml_node& save : document.children("save")) {
            expectObjects(save.text().as_string(), save);
        }
        for (const pugi::xml_node& hog : document.children("hog")) {
            checkTask(hog);
        }
    }

private:
    std::string atlasOf(const pugi::xml_node& batch, const pugi::xml_node& owner) const {
        const std::string file = batch.attribute("file").as_string();
        if (context_.atlasFrames.find(file) == context_.atlasFrames.end()) {
            throw BakeError(at(owner.offset_debug()), "the batch names no atlas of the manifest (\"" + file + "\")");
        }
        return file;
    }

    void checkObjects(const pugi::xml_node& parent, const std::string& atlas) {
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
            const std::string target = sprite.attribute("target").as_string();
            if (!target.empty() && names_.count(target) == 0) {
                throw BakeError(at(sprite.offset_debug()), "the target \"" + target + "\" is no earlier sprite");
            }
            names_.insert(nameOf(sprite, "name", "frame"));
            checkObjects(sprite, atlas);
        }
        for (const pugi::xml_node& label : parent.children("label")) {
            expect(context_.stringKeys, label, "string", "string key");
            names_.insert(nameOf(label, "name", "string"));
        }
    }

    void checkTask(const pugi::xml_node& hog) const {
        if (hog.attribute("goal")) {
            expect(context_.stringKeys, hog, "goal", "string key");
        }
        expectObjects(hog.child("sprites").text().as_string(), hog.child("sprites"));
        for (const pugi::xml_node& item : hog.children("item")) {
            expectObjects(item.attribute("targets").as_string(), item);
            std::istringstream words(item.attribute("strings").as_string());
            for (std::string word; words >> word;) {
                if (context_.stringKeys.count(word) == 0) {
                    throw BakeError(at(item.offset_debug()), "unknown string key \"" + word + "\"");
                }
            }
        }
    }

    static std::string nameOf(const pugi::xml_node& node, const char* nameAttribute, const char* fallback) {
        const std::string name = node.attribute(nameAttribute).as_string();
        return name.empty() ? node.attribute(fallback).as_string() : name;
    }

    // Every white-space separated word (commas ignored) must name a sprite or label of the scene.
    void expectObjects(const std::string& words, const pugi::xml_node& node) const {
        std::string text = words;
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream list(text);
        for (std::string word; list >> word;) {
            if (names_.count(word) == 0) {
                throw BakeError(at(node.offset_debug()), "\"" + word + "\" names no sprite of the scene");
            }
        }
    }

    void expect(const std::set<std::string>& known, const pugi::xml_node& node, const char* attribute,
                const std::string& what) const {
        if (&known == &context_.stringKeys && !context_.checkStringKeys) {
            return;
        }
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
    std::set<std::string> names_;  // sprites and labels built so far
};

}  // namespace

void checkScene(const std::string& text, const std::string& path, const SceneContext& context) {
    if (context.atlasFrames.find("interface") == context.atlasFrames.end()) {
        throw BakeError(path, "scenes need the atlas \"interface\"");
    }
    Checker(text, path, context).run();
}

}  // namespace hx::bake
