/*
 * Reads a bake manifest and the manifests it includes into one Manifest, whose lists keep the
 * entries in the order they were met. A ManifestReader handles a single file: it dispatches each
 * child of the root to a method that checks the attributes, resolves the paths and appends an
 * entry with its source line. For an include, a nested reader takes over the lists, names and
 * outputs gathered so far and hands them back. The first fault throws a BakeError and ends the
 * whole read.
 */
#include "tools/hxbake/Manifest.h"

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <set>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/LineNumber.h"
#include "tools/hxbake/OutputFile.h"

namespace hx::bake {
namespace {

// Splits at blanks, line breaks and commas, and gives no empty words. The added space flushes the
// last word: in "En, Fr" the comma ends "En", the blank finds nothing to add, and the added space
// ends "Fr".
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// Reader of one file. It keeps a reference to the text, so the caller must hold the string until
// reading is done.
class ManifestReader {
public:
    ManifestReader(const std::string& text, const std::string& path) : text_(text), path_(path) {
        baseDir_ = std::filesystem::path(path).parent_path().string();
        // The file itself opens the chain, so one that includes itself directly is refused too.
        includeChain_.insert(std::filesystem::weakly_canonical(path).string());
    }

    // Entry point for the outermost file only; nested readers go through readDocument, so the
    // manifest keeps the outermost path. The result is moved out, so call it once per reader.
    Manifest read() {
        manifest_.path = path_;
        readDocument();
        return std::move(manifest_);
    }

private:
    // Reads the entries of the current file, `<include>`d files in their place.
    void readDocument() {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(text_.data(), text_.size());
        if (!parsed) {
            // No node exists after a failed parse, so the line comes from the parser's offset.
            throw BakeError(path_ + ":" + std::to_string(lineAtOffset(text_, parsed.offset)),
                            std::string("malformed manifest: ") + parsed.description());
        }
        const pugi::xml_node root = document.child("bake");
        if (!root) {
            throw BakeError(path_, "the manifest has no <bake> element");
        }
        for (const pugi::xml_node& node : root.children()) {
            // Text between the entries is skipped.
            if (node.type() == pugi::node_element) {
                readEntry(node);
            }
        }
    }

    // <include src="puzzles/rock.xml"/>: another manifest whose paths are relative to itself.
    void readInclude(const pugi::xml_node& node) {
        const std::string included = source(node, "src");
        // The canonical form makes two spellings of one path, such as "a/../b.xml" and "b.xml",
        // count as the same file.
        if (!includeChain_.insert(std::filesystem::weakly_canonical(included).string()).second) {
            fail(node, "\"" + included + "\" includes itself");
        }
        // Must stay alive until the nested reader is done, since that holds only a reference to
        // it.
        const std::string includedText = readSourceFile(included);
        ManifestReader nested(includedText, included);
        // Replaces the nested reader's own chain; the included file is already in this one,
        // inserted by the check above.
        nested.includeChain_ = includeChain_;
        // Handing over the names and outputs lets a duplicate be found across files. They must all
        // be moved back below, or the entries after the include would start from empty state. If
        // the nested read throws, they are lost, but so is the whole read.
        nested.frameNames_ = std::move(frameNames_);
        nested.outputs_ = std::move(outputs_);
        nested.manifest_ = std::move(manifest_);
        nested.readDocument();
        frameNames_ = std::move(nested.frameNames_);
        outputs_ = std::move(nested.outputs_);
        manifest_ = std::move(nested.manifest_);
        // The chain holds just the files being read now. Without this, two manifests that both
        // include a third would be refused as a cycle.
        includeChain_.erase(std::filesystem::weakly_canonical(included).string());
    }

    // Turns one element into one entry. An element that writes a file also claims its output path,
    // so that two entries cannot produce the same one.
    void readEntry(const pugi::xml_node& node) {
        const std::string kind = node.name();
        if (kind == "include") {
            readInclude(node);
        } else if (kind == "atlas") {
            readAtlas(node);
        } else if (kind == "image") {
            manifest_.images.push_back({source(node, "svg"), output(node), vars(node), where(node)});
        } else if (kind == "strings") {
            manifest_.strings.push_back({required(node, "lang"), source(node, "src"), where(node)});
        } else if (kind == "font") {
            readFont(node);
        } else if (kind == "particle") {
            const std::string texture = node.attribute("texture").as_string();
            // The texture is optional, so it does not go through source(). It is resolved only
            // when given, because resolve() looks at the first character.
            manifest_.particles.push_back(
                {required(node, "name"), source(node, "src"), texture.empty() ? "" : resolve(texture), where(node)});
            claimOutput(node, "Effects/" + manifest_.particles.back().name + ".plist");
        } else if (kind == "sound") {
            readSound(node);
        } else if (kind == "scene") {
            manifest_.scenes.push_back({required(node, "name"), source(node, "src"), where(node)});
            // The output path follows from the name, so a second scene of the same name fails
            // here.
            claimOutput(node, "Scenes/" + manifest_.scenes.back().name + ".xml");
        } else if (kind == "copy") {
            manifest_.copies.push_back({source(node, "src"), output(node), where(node)});
        } else {
            fail(node, "unknown element <" + kind + ">");
        }
    }

    void readAtlas(const pugi::xml_node& node) {
        AtlasEntry atlas;
        atlas.name = required(node, "name");
        // Padding, power-of-two sides and the largest side have defaults, so an atlas needs only
        // its name and at least one frame.
        atlas.packing.padding = node.attribute("padding").as_int(2);
        atlas.packing.powerOfTwo = node.attribute("pot").as_bool(true);
        atlas.packing.maxSide = node.attribute("max").as_int(PackOptions::kDeviceMaxSide);
        atlas.where = where(node);
        if (atlas.packing.padding < 0 || atlas.packing.maxSide < 16) {
            fail(node, "bad padding or max size");
        }
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            const std::string kind = child.name();
            if (kind == "frame") {
                addFrame(atlas, child, required(child, "name"), vars(child));
            } else if (kind == "frames") {
                addFrameRange(atlas, child);
            } else {
                fail(child, "unknown element <" + kind + "> in an atlas");
            }
        }
        if (atlas.frames.empty()) {
            fail(node, "atlas \"" + atlas.name + "\" has no frames");
        }
        // Appended only when complete, after all its frames passed their checks.
        manifest_.atlases.push_back(std::move(atlas));
    }

    // <frames pattern="lupa-%d.png" from="1" to="9"/>: one frame per number, the number in the variable i.
    void addFrameRange(AtlasEntry& atlas, const pugi::xml_node& node) {
        const std::string pattern = required(node, "pattern");
        if (pattern.find("%d") == std::string::npos) {
            fail(node, "the pattern \"" + pattern + "\" has no %d");
        }
        // Leaving out "to" gives 0, which is below the default start of 1 and fails the range
        // check.
        const int from = node.attribute("from").as_int(1);
        const int to = node.attribute("to").as_int(0);
        // Allows at most 1000 frames: 1 to 1000 is a difference of 999 and passes.
        if (to < from || to - from > 999) {
            fail(node, "bad frame range");
        }
        for (int i = from; i <= to; ++i) {
            // Each frame starts from the element's own variables; i and count then replace any of
            // the same name. For "lupa-%d.png" from 1 to 9, the third frame has i = 3, count = 9
            // and the name "lupa-3.png".
            TemplateVars frameVars = vars(node);
            frameVars["i"] = std::to_string(i);
            frameVars["count"] = std::to_string(to - from + 1);
            std::string name = pattern;
            // Only the first %d is replaced.
            name.replace(name.find("%d"), 2, std::to_string(i));
            addFrame(atlas, node, name, frameVars);
        }
    }

    // Frame names must be unique over all atlases, included files too. Frames of a range share the
    // element, and so the line, of their <frames>.
    void addFrame(AtlasEntry& atlas, const pugi::xml_node& node, const std::string& name, TemplateVars frameVars) {
        // emplace leaves an existing entry alone, so on a duplicate previous->second still tells
        // where the name was first used.
        const auto [previous, added] = frameNames_.emplace(name, where(node).text());
        if (!added) {
            fail(node, "frame name \"" + name + "\" used twice (first at " + previous->second + ")");
        }
        atlas.frames.push_back({name, source(node, "svg"), std::move(frameVars), where(node)});
    }

    void readFont(const pugi::xml_node& node) {
        FontEntry font;
        font.region = required(node, "region");
        font.face = resolve(required(node, "face"));
        font.faceIndex = node.attribute("index").as_int(0);
        font.pixelSize = node.attribute("size").as_int(48);
        font.outline = node.attribute("outline").as_int(2);
        // An absent list fails in required().
        font.languages = splitWords(required(node, "langs"));
        font.where = where(node);
        if (font.pixelSize < 4 || font.pixelSize > 256 || font.outline < 0 || font.outline > 16) {
            fail(node, "bad font size or outline");
        }
        // Two fonts for one region would write the same file, so the second is refused.
        claimOutput(node, "Fonts/" + font.region + ".fnt");
        manifest_.fonts.push_back(std::move(font));
    }

    void readSound(const pugi::xml_node& node) {
        SoundEntry sound;
        sound.out = output(node);
        sound.synth = required(node, "synth");
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const std::string key = attribute.name();
            // Every other attribute goes to the recipe as text; no name or value is checked here.
            if (key != "out" && key != "synth") {
                sound.params[key] = attribute.value();
            }
        }
        sound.where = where(node);
        manifest_.sounds.push_back(std::move(sound));
    }

    TemplateVars vars(const pugi::xml_node& node) const {
        return parseTemplateVars(node.attribute("vars").as_string(), where(node).text());
    }

    std::string source(const pugi::xml_node& node, const char* attribute) const {
        return resolve(required(node, attribute));
    }

    // Not const, because asking for the output also claims it. Call it once per entry, as a second
    // call would report the entry as its own duplicate.
    std::string output(const pugi::xml_node& node) {
        const std::string out = required(node, "out");
        // The value is not empty after required(), so front() is valid. Two dots are refused
        // anywhere in the path, even inside a file name.
        if (out.front() == '/' || out.find("..") != std::string::npos) {
            fail(node, "output \"" + out + "\" must stay inside the data folder");
        }
        claimOutput(node, out);
        return out;
    }

    void claimOutput(const pugi::xml_node& node, const std::string& out) {
        const auto [previous, added] = outputs_.emplace(out, where(node).text());
        if (!added) {
            fail(node, "output \"" + out + "\" written twice (first at " + previous->second + ")");
        }
    }

    // An empty value counts as missing, so callers may rely on getting at least one character.
    std::string required(const pugi::xml_node& node, const char* attribute) const {
        const std::string value = node.attribute(attribute).as_string();
        if (value.empty()) {
            fail(node, std::string("<") + node.name() + "> needs the attribute \"" + attribute + "\"");
        }
        return value;
    }

    // Needs a non-empty path. In "content/demo/manifest.xml", "art/rock.svg" becomes
    // "content/demo/art/rock.svg"; an absolute path, or one in a manifest named without a folder,
    // stays as written.
    std::string resolve(const std::string& relative) const {
        if (relative.front() == '/' || baseDir_.empty()) {
            return relative;
        }
        return baseDir_ + "/" + relative;
    }

    // The node must come from this reader's own document, since its offset is looked up in text_.
    SourceLine where(const pugi::xml_node& node) const { return {path_, lineAtOffset(text_, node.offset_debug())}; }

    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const {
        throw BakeError(where(node).text(), what);
    }

    const std::string& text_;
    std::string path_;
    std::string baseDir_;
    Manifest manifest_;
    std::map<std::string, std::string> frameNames_;  // frame -> where first named
    // Output path -> where first claimed, shared with included files like the frame names.
    std::map<std::string, std::string> outputs_;
    std::set<std::string> includeChain_;  // files being read, to refuse an include cycle
};

}  // namespace

Manifest Manifest::load(const std::string& path) {
    // The temporary string lives until the full expression ends, which covers the whole read
    // through the reader's reference.
    return parse(readSourceFile(path), path);
}

Manifest Manifest::parse(const std::string& text, const std::string& path) {
    return ManifestReader(text, path).read();
}

}  // namespace hx::bake
