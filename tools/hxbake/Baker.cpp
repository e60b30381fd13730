#include "tools/hxbake/Baker.h"

#include "tools/hxbake/AtlasBaker.h"
#include "tools/hxbake/AudioFile.h"
#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/FontBaker.h"
#include "tools/hxbake/OutputFile.h"
#include "tools/hxbake/ParticleBaker.h"
#include "tools/hxbake/SceneChecker.h"
#include "tools/hxbake/SoundSynth.h"
#include "tools/hxbake/StringTable.h"
#include "tools/hxbake/TextureSet.h"

namespace hx::bake {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Baker::Baker(Manifest manifest, std::string dataDir) : manifest_(std::move(manifest)), dataDir_(std::move(dataDir)) {}

void Baker::bakeAll() {
    bakeStrings();  // the fonts need the tables
    bakeAtlases();
    bakeImages();
    bakeFonts();
    bakeParticles();
    bakeSounds();
    bakeScenes();
    bakeCopies();
}

void Baker::bakeAtlases() {
    for (const AtlasEntry& atlas : manifest_.atlases) {
        withSourceLine(atlas.where, [&] { AtlasBaker::bake(atlas, dataDir_); });
    }
}

void Baker::bakeImages() {
    for (const ImageEntry& image : manifest_.images) {
        withSourceLine(image.where, [&] { bakeImage(image); });
    }
}

void Baker::bakeImage(const ImageEntry& image) const {
    const auto placeholder = image.out.find("{set}");
    if (placeholder == std::string::npos) {
        drawSvgFile(image.svg, image.vars, 1.0).writePng(dataDir_ + "/" + image.out);
        return;
    }
    for (const TextureSet& set : kTextureSets) {
        std::string out = image.out;
        out.replace(placeholder, 5, set.suffix);
        drawSvgFile(image.svg, image.vars, set.scale).writePng(dataDir_ + "/" + out);
    }
}

// Every table must define the same keys as the first one, so no language shows an empty text.
void Baker::bakeStrings() {
    const StringsEntry* first = nullptr;
    for (const StringsEntry& entry : manifest_.strings) {
        withSourceLine(entry.where, [&] {
            if (tables_.count(entry.language) != 0) {
                throw BakeError("the language \"" + entry.language + "\" has two string tables");
            }
            StringTable table = StringTable::load(entry.source);
            if (first != nullptr) {
                const std::set<std::string> expected = tables_.at(first->language).keys();
                for (const std::string& key : expected) {
                    if (!table.has(key)) {
                        throw BakeError(entry.source, "the key \"" + key + "\" of " + first->source + " is missing");
                    }
                }
                for (const std::string& key : table.keys()) {
                    if (expected.count(key) == 0) {
                        throw BakeError(entry.source, "the key \"" + key + "\" is not in " + first->source);
                    }
                }
            } else {
                first = &entry;
            }
            writeOutputFile(dataDir_ + "/Localized/" + entry.language + "/strings.xml", readSourceFile(entry.source));
            tables_.emplace(entry.language, std::move(table));
        });
    }
}

void Baker::bakeFonts() {
    for (const FontEntry& font : manifest_.fonts) {
        withSourceLine(font.where, [&] {
            FontBaker::bake(font, glyphSetFor(font.languages, tables_, font.where.text()), dataDir_);
        });
    }
}

void Baker::bakeParticles() {
    for (const ParticleEntry& particle : manifest_.particles) {
        withSourceLine(particle.where, [&] { ParticleBaker::bake(particle, dataDir_); });
    }
}

void Baker::bakeSounds() {
    for (const SoundEntry& sound : manifest_.sounds) {
        withSourceLine(sound.where, [&] { bakeSound(sound); });
    }
}

void Baker::bakeSound(const SoundEntry& sound) const {
    const std::vector<float> samples = SoundSynth::synthesize(sound);
    const std::string path = dataDir_ + "/" + sound.out;
    if (endsWith(sound.out, ".wav")) {
        writeOutputFile(path, encodeWav(samples, kSampleRate));
    } else if (endsWith(sound.out, ".mp3") || endsWith(sound.out, ".MP3")) {
        const auto bitrate = sound.params.find("kbps");
        const int kbps = bitrate == sound.params.end() ? 48 : std::atoi(bitrate->second.c_str());
        writeOutputFile(path, encodeMp3(samples, kSampleRate, kbps, sound.where.text()));
    } else {
        throw BakeError(sound.out + ": a sound file ends in .wav, .mp3 or .MP3");
    }
}

void Baker::bakeScenes() {
    if (manifest_.scenes.empty()) {
        return;
    }
    SceneContext context;
    for (const AtlasEntry& atlas : manifest_.atlases) {
        for (const FrameEntry& frame : atlas.frames) {
            context.atlasFrames[atlas.name].insert(frame.name);
        }
    }
    if (!tables_.empty()) {
        context.stringKeys = tables_.begin()->second.keys();
    }
    for (const ParticleEntry& particle : manifest_.particles) {
        context.particles.insert(particle.name);
    }
    std::string list;
    for (const SceneEntry& scene : manifest_.scenes) {
        withSourceLine(scene.where, [&] {
            const std::string text = readSourceFile(scene.source);
            checkScene(text, scene.source, context);
            writeOutputFile(dataDir_ + "/Scenes/" + scene.name + ".xml", text);
        });
        list += scene.name + ".xml\n";
    }
    writeOutputFile(dataDir_ + "/Scenes/scene_list.txt", list);
}

void Baker::bakeCopies() {
    for (const CopyEntry& copy : manifest_.copies) {
        withSourceLine(copy.where, [&] { writeOutputFile(dataDir_ + "/" + copy.out, readSourceFile(copy.source)); });
    }
}

}  // namespace hx::bake
