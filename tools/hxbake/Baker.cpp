/*
 * Runs a whole bake from a loaded manifest into the data folder. Each kind of content has a step
 * that walks its manifest entries and wraps each one in report_.collect, so a BakeError ends that
 * entry but not the run. The string step comes first because it fills tables_ and
 * failedLanguages_, which fonts and scenes read later. Scenes are also checked against the names
 * and outputs the manifest declares. When the steps are through, any collected error makes bakeAll
 * throw.
 */
#include "tools/hxbake/Baker.h"

#include <algorithm>

#include "game/state/HXLocationMap.h"
#include "game/state/HXLocationName.h"
#include "tools/hxbake/AtlasBaker.h"
#include "tools/hxbake/AudioFile.h"
#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/FontBaker.h"
#include "tools/hxbake/LocationGraph.h"
#include "tools/hxbake/LocationIndex.h"
#include "tools/hxbake/OutputFile.h"
#include "tools/hxbake/ParticleBaker.h"
#include "tools/hxbake/SceneChecker.h"
#include "tools/hxbake/ScriptChecker.h"
#include "tools/hxbake/SoundSynth.h"
#include "tools/hxbake/StringTable.h"
#include "tools/hxbake/TextureSet.h"

namespace hx::bake {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first, since the unsigned subtraction would wrap for a text shorter than
    // the tail. Upper and lower case differ.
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
    // Looked at after the last step, so one run reports the faults of all of them. Warnings alone
    // let the bake succeed, and files written by entries that went well stay in place even when
    // this throws.
    if (report_.hasErrors()) {
        throw BakeError(report_.errorText());
    }
}

void Baker::bakeAtlases() {
    for (const AtlasEntry& atlas : manifest_.atlases) {
        // withSourceLine is the inner call, so it has the entry's place at hand before collect
        // takes the error into the report.
        report_.collect([&] { withSourceLine(atlas.where, [&] { AtlasBaker::bake(atlas, dataDir_); }); });
    }
}

void Baker::bakeImages() {
    for (const ImageEntry& image : manifest_.images) {
        report_.collect([&] { withSourceLine(image.where, [&] { bakeImage(image); }); });
    }
}

void Baker::bakeImage(const ImageEntry& image) const {
    const std::vector<std::string> outputs = imageOutputs(image);
    for (std::size_t set = 0; set < outputs.size(); ++set) {
        // A single output has no set to follow and is drawn at scale 1. Otherwise output number
        // `set` belongs to kTextureSets[set], which holds because imageOutputs walks the same
        // table in the same order.
        const float scale = outputs.size() == 1 ? 1.0f : kTextureSets[set].scale;
        drawSvgFile(image.svg, image.vars, scale).writePng(dataDir_ + "/" + outputs[set]);
    }
}

// Gives the paths an image is written to, relative to the data folder. Without "{set}" that is the
// path as it stands; with it there is one path per texture set. It is also used by sceneContext,
// so the paths scenes are checked against match those bakeImage writes.
std::vector<std::string> Baker::imageOutputs(const ImageEntry& image) {
    const auto placeholder = image.out.find("{set}");
    if (placeholder == std::string::npos) {
        return {image.out};
    }
    std::vector<std::string> outputs;
    for (const TextureSet& set : kTextureSets) {
        std::string out = image.out;
        // The 5 is the length of "{set}". Each round starts from a fresh copy of image.out, so the
        // position found once stays right for all sets.
        out.replace(placeholder, 5, set.suffix);
        outputs.push_back(out);
    }
    return outputs;
}

// A table that does not load is an error; keys that differ from the first table's are warnings.
void Baker::bakeStrings() {
    // Points into manifest_.strings, which does not change during the loop. It is the first table
    // that loaded, not necessarily the first one listed.
    const StringsEntry* first = nullptr;
    for (const StringsEntry& entry : manifest_.strings) {
        const bool loaded = report_.collect([&] {
            withSourceLine(entry.where, [&] {
                // A second table for a language counts as failed: the first one stays in tables_,
                // but the language also enters failedLanguages_, so its fonts are skipped.
                if (tables_.count(entry.language) != 0) {
                    throw BakeError("the language \"" + entry.language + "\" has two string tables");
                }
                // Loading comes before writing, so a table that does not parse never reaches the
                // data folder. The file is then copied as it is, not rebuilt from the parsed
                // table.
                StringTable table = StringTable::load(entry.source);
                writeOutputFile(dataDir_ + "/Localized/" + entry.language + "/strings.xml",
                                readSourceFile(entry.source));
                // Entered last, so a table whose copy could not be written is missing here and is
                // not compared.
                tables_.emplace(entry.language, std::move(table));
            });
        });
        if (!loaded) {
            failedLanguages_.insert(entry.language);
        } else if (first == nullptr) {
            first = &entry;
        } else {
            compareKeys(*first, entry);
        }
    }
}

// Compares the keys in both directions and reports differences as warnings. Both languages must be
// in tables_, since at() throws for one that is not; bakeStrings therefore calls this just for
// tables that loaded.
void Baker::compareKeys(const StringsEntry& reference, const StringsEntry& entry) {
    const StringTable& expected = tables_.at(reference.language);
    const StringTable& table = tables_.at(entry.language);
    for (const auto& [key, text] : expected.entries()) {
        if (!table.has(key)) {
            // A missing key has no line in its own file, so the warning names that file alone and
            // quotes the line in the reference table.
            report_.warning(entry.source, "the key \"" + key + "\" (" + reference.source + ":" +
                                              std::to_string(expected.lineOf(key)) + ") is missing: the " +
                                              entry.language + " text is empty");
        }
    }
    for (const auto& [key, text] : table.entries()) {
        if (!expected.has(key)) {
            report_.warning(entry.source + ":" + std::to_string(table.lineOf(key)),
                            "the key \"" + key + "\" is not in " + reference.source + ": the " + reference.language +
                                " text is empty");
        }
    }
}

void Baker::bakeFonts() {
    for (const FontEntry& font : manifest_.fonts) {
        // A table that did not load is reported already; the font would only repeat it.
        if (std::any_of(font.languages.begin(), font.languages.end(),
                        [this](const std::string& language) { return failedLanguages_.contains(language); })) {
            continue;
        }
        report_.collect([&] {
            withSourceLine(font.where, [&] {
                // The glyph set is gathered from the tables of all the font's languages, inside
                // collect, so a fault found there is reported like one of the font itself.
                FontBaker::bake(font, glyphSetFor(font.languages, tables_, font.where.text()), dataDir_);
            });
        });
    }
}

void Baker::bakeParticles() {
    for (const ParticleEntry& particle : manifest_.particles) {
        report_.collect([&] { withSourceLine(particle.where, [&] { ParticleBaker::bake(particle, dataDir_); }); });
    }
}

void Baker::bakeSounds() {
    for (const SoundEntry& sound : manifest_.sounds) {
        report_.collect([&] { withSourceLine(sound.where, [&] { bakeSound(sound); }); });
    }
}

// Synthesizes first and then lets the ending of the output path choose the format. A bad recipe is
// therefore reported before an unknown ending.
void Baker::bakeSound(const SoundEntry& sound) const {
    const std::vector<float> samples = SoundSynth::synthesize(sound);
    const std::string path = dataDir_ + "/" + sound.out;
    if (endsWith(sound.out, ".wav")) {
        writeOutputFile(path, encodeWav(samples, kSampleRate));
    } else if (endsWith(sound.out, ".mp3") || endsWith(sound.out, ".MP3")) {
        const auto bitrate = sound.params.find("kbps");
        // Without a "kbps" parameter an MP3 gets 48 kbit/s. A rate that LAME rejects comes back as
        // a BakeError from encodeMp3.
        const int kbps = bitrate == sound.params.end() ? 48 : std::atoi(bitrate->second.c_str());
        writeOutputFile(path, encodeMp3(samples, kSampleRate, kbps, sound.where.text()));
    } else {
        throw BakeError(sound.out + ": a sound file ends in .wav, .mp3 or .MP3");
    }
}

// Every description is read first, so that scripts can be checked against the other locations too.
void Baker::bakeScenes() {
    // Without scenes neither the checks nor the scene list file are needed, and a missing
    // "interface" atlas is no fault.
    if (manifest_.scenes.empty()) {
        return;
    }
    SceneContext context = sceneContext();
    if (!context.atlasFrames.contains("interface")) {
        // Reported without stopping, so the scenes' own faults still show in the same run.
        report_.error(manifest_.path, "scenes need the atlas \"interface\"");
    }
    std::vector<LocationIndex> locations;
    locations.reserve(manifest_.scenes.size());
    std::string list;
    for (const SceneEntry& scene : manifest_.scenes) {
        report_.collect([&] {
            withSourceLine(scene.where, [&] {
                const std::string text = readSourceFile(scene.source);
                // The report is passed in so that reading can add faults of its own. Without an
                // index the scene is neither copied nor checked.
                if (std::optional<LocationIndex> index = LocationIndex::read(scene.name, scene.source, text, report_)) {
                    locations.push_back(std::move(*index));
                    writeOutputFile(dataDir_ + "/Scenes/" + scene.name + ".xml", text);
                }
            });
        });
        // Stands outside collect, so the list has each scene of the manifest in its order, even
        // one that could not be read. Scenes a and b give "a.xml", then "b.xml", each with a line
        // break.
        list += scene.name + ".xml\n";
    }
    for (const LocationIndex& location : locations) {
        // Stores addresses of vector elements, so it has to wait until the vector is complete and
        // must not be followed by another push_back: moved elements would leave the pointers
        // dangling.
        context.indexes[location.name] = &location;
    }
    // Made after the indexes are filled, so that a script can be checked against a location that
    // comes later in the manifest.
    ScriptChecker scripts(context, report_);
    for (const LocationIndex& location : locations) {
        checkScene(location, context, report_);
        scripts.check(location);
    }
    // Runs once after the last location and before sceneChanges() is used for the reachability
    // check.
    scripts.finish();
    checkReachable(locations, scripts.sceneChanges());
    writeOutputFile(dataDir_ + "/" + HXLocationMap::kSceneListFile, list);
}

// Every location but the title should be reachable from the first location of a new game.
void Baker::checkReachable(const std::vector<LocationIndex>& locations,
                           const std::map<std::string, std::vector<std::string>>& sceneChanges) {
    const LocationGraph graph = LocationGraph::of(locations, sceneChanges);
    const std::string start = HXLocationName::kFirstLocation;
    // Without a start each location would count as unreachable, so one warning stands for them
    // all.
    if (!graph.has(start)) {
        report_.warning(manifest_.path, "no scene is the first location \"" + start + "\", where a new game starts");
        return;
    }
    for (const std::string& name : graph.unreachableFrom(start)) {
        // Looks up the manifest entry for its source line. The result is used without a test for
        // end(), so the names in the graph must be those of manifest scenes.
        const auto entry = std::find_if(manifest_.scenes.begin(), manifest_.scenes.end(),
                                        [&name](const SceneEntry& scene) { return scene.name == name; });
        report_.warning(entry->where.text(), "no arrow, link or goto_scene leads from \"" + start + "\" to \"" + name +
                                                 "\": the player never gets there");
    }
}

// Collects the names a scene may refer to. They come from the manifest and the loaded tables, not
// from the data folder: copies are baked after the scenes, so a look at the disk could miss them.
// It must run after bakeStrings, or the string keys would be empty.
SceneContext Baker::sceneContext() const {
    SceneContext context;
    for (const AtlasEntry& atlas : manifest_.atlases) {
        for (const FrameEntry& frame : atlas.frames) {
            // The atlas gets its entry with its first frame, so an atlas without frames counts as
            // absent when bakeScenes looks for "interface".
            context.atlasFrames[atlas.name].insert(frame.name);
        }
    }
    // A key counts when any table defines it (the tables' differences are warnings of their own);
    // while a table failed to load, keys are not checked, since its fault would show as many.
    context.checkStringKeys = failedLanguages_.empty();
    for (const auto& [language, table] : tables_) {
        const std::set<std::string> keys = table.keys();
        context.stringKeys.insert(keys.begin(), keys.end());
    }
    for (const ParticleEntry& particle : manifest_.particles) {
        context.particles.insert(particle.name);
    }
    for (const ImageEntry& image : manifest_.images) {
        // Adds the expanded paths, so a path still holding "{set}" is not among the outputs.
        for (const std::string& out : imageOutputs(image)) {
            context.outputs.insert(out);
        }
    }
    for (const SoundEntry& sound : manifest_.sounds) {
        context.outputs.insert(sound.out);
    }
    for (const CopyEntry& copy : manifest_.copies) {
        context.outputs.insert(copy.out);
    }
    for (const SceneEntry& scene : manifest_.scenes) {
        context.locations.push_back(scene.name);
    }
    return context;
}

void Baker::bakeCopies() {
    for (const CopyEntry& copy : manifest_.copies) {
        report_.collect([&] {
            // Reads the source whole and writes it unchanged; a failed copy is reported and the
            // next one still runs.
            withSourceLine(copy.where,
                           [&] { writeOutputFile(dataDir_ + "/" + copy.out, readSourceFile(copy.source)); });
        });
    }
}

}  // namespace hx::bake
