#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/RectPacker.h"
#include "tools/hxbake/SvgTemplate.h"

namespace hx::bake {

// Where an entry was written: "content/demo/manifest.xml:12".
struct SourceLine {
    std::string file;
    int line = 0;
    [[nodiscard]] std::string text() const { return file + ":" + std::to_string(line); }
};

// Runs one entry's step; a fault whose message does not yet name the manifest gets the entry's line in front.
template <typename Step>
void withSourceLine(const SourceLine& where, Step&& step) {
    try {
        step();
    } catch (const BakeError& error) {
        const std::string message = error.what();
        if (message.rfind(where.file, 0) == 0) {
            throw;
        }
        throw BakeError(where.text(), message);
    }
}

struct FrameEntry {
    std::string name;  // sprite-frame name, "panel.png"
    std::string svg;   // full path of the drawing
    TemplateVars vars;
    SourceLine where;
};

struct AtlasEntry {
    std::string name;  // "interface" -> Textures/hd/interface-hd.png and .plist
    PackOptions packing;
    std::vector<FrameEntry> frames;
    SourceLine where;
};

// A picture outside any atlas. An output path holding "{set}" is baked once per texture set
// (hd at full size, sd at half size); any other path once at full size.
struct ImageEntry {
    std::string svg;
    std::string out;
    TemplateVars vars;
    SourceLine where;
};

struct StringsEntry {
    std::string language;  // "En" -> Localized/En/strings.xml
    std::string source;
    SourceLine where;
};

struct FontEntry {
    std::string region;  // "europe" -> Fonts/europe.fnt and .png
    std::string face;    // font file
    int faceIndex = 0;   // face inside a collection (.ttc)
    int pixelSize = 48;
    int outline = 2;                     // dark rim around each glyph, in pixels
    std::vector<std::string> languages;  // string tables whose characters it must hold
    SourceLine where;
};

struct ParticleEntry {
    std::string name;     // "hog_click" -> Effects/hog_click.plist
    std::string source;   // the particle property list
    std::string texture;  // drawing of the particle, embedded into the list; may be empty
    SourceLine where;
};

struct SoundEntry {
    std::string out;    // "SFX/Sounds/pick_obj.wav"; ".mp3" and ".MP3" are encoded with LAME
    std::string synth;  // recipe name
    std::map<std::string, std::string> params;
    SourceLine where;
};

struct SceneEntry {
    std::string name;  // location name; "Scenes/" + name + ".xml"
    std::string source;
    SourceLine where;
};

struct CopyEntry {
    std::string source;
    std::string out;
    SourceLine where;
};

struct Manifest {
    std::string path;
    std::vector<AtlasEntry> atlases;
    std::vector<ImageEntry> images;
    std::vector<StringsEntry> strings;
    std::vector<FontEntry> fonts;
    std::vector<ParticleEntry> particles;
    std::vector<SoundEntry> sounds;
    std::vector<SceneEntry> scenes;
    std::vector<CopyEntry> copies;

    // Reads a manifest file; paths inside are relative to its folder. Throws BakeError naming the file and
    // line for a malformed manifest, an unknown element, a missing attribute or a frame name used twice.
    static Manifest load(const std::string& path);
    static Manifest parse(const std::string& text, const std::string& path);
};

}  // namespace hx::bake
