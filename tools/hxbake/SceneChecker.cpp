/*
 * Compares one location's index with the names the bake knows and reports each mismatch at its
 * line in the description. The walk covers the batches, then the objects in build order, then
 * particle systems and nesting, and last the lists and script names, which may refer to objects
 * anywhere in the location. What would break in the game is an error and what is only suspicious
 * is a warning; nothing is changed apart from the report.
 */
#include "tools/hxbake/SceneChecker.h"

#include <algorithm>

#include "game/scene/HXSceneBuilder.h"
#include "tools/hxbake/BakeReport.h"
#include "tools/hxbake/LocationIndex.h"
#include "tools/hxbake/NameSuggestion.h"

namespace hx::bake {
namespace {

// Lives for one checkScene call and holds only references, so the index, the context and the
// report must outlive it.
class Checker {
public:
    Checker(const LocationIndex& location, const SceneContext& context, BakeReport& report)
        : location_(location), context_(context), report_(report) {}

    void run() {
        for (const LocationIndex::Part& batch : location_.batches) {
            if (context_.atlasFrames.find(batch.file) == context_.atlasFrames.end()) {
                error(batch.line, "the batch names no atlas of the manifest (\"" + batch.file + "\")");
            }
        }
        std::map<std::string, int> built;  // name -> line, in build order
        for (const LocationIndex::Object& object : location_.objects) {
            // Checked before its own name enters built, so an object that targets itself, or one
            // further down, is reported.
            checkObject(object, built);
            // Objects without a name stay out of the map; otherwise two unnamed ones would count
            // as sharing a name.
            if (!object.name.empty()) {
                if (const auto earlier = built.find(object.name); earlier != built.end()) {
                    warning(object.line, "a second object is called \"" + object.name + "\" (the first at line " +
                                             std::to_string(earlier->second) +
                                             "): scripts and lists reach only the last one");
                }
                built[object.name] = object.line;
            }
        }
        for (const LocationIndex::Part& system : location_.particleSystems) {
            if (!context_.particles.contains(system.file)) {
                error(system.line, "unknown particle system \"" + system.file + "\"");
            }
        }
        for (const int line : location_.tooDeep) {
            warning(line, "nested deeper than " + std::to_string(HXSceneBuilder::kMaxNesting) +
                              " sprites: the game leaves its children out");
        }
        checkLists();
        checkScriptNames();
    }

private:
    void checkObject(const LocationIndex::Object& object, const std::map<std::string, int>& built) {
        // A label has only its text to check; the frame, target and link rules below are for the
        // other objects.
        if (object.label) {
            expectKey(object.stringKey, object.line);
            return;
        }
        // The frame is looked up only when the atlas is known. A batch with an unknown atlas is
        // reported once in run, and without this test each of its sprites would add an error of
        // its own. The test also guards framesOf, whose at() throws for an unknown atlas.
        if (context_.atlasFrames.contains(object.atlas) && !context_.hasFrame(object.atlas, object.frame)) {
            error(object.line, "the frame \"" + object.frame + "\" is not in the atlas \"" + object.atlas + "\"" +
                                   suggestionFor(object.frame, framesOf(object.atlas)));
        }
        if (!object.target.empty() && !built.contains(object.target)) {
            error(object.line, "the target \"" + object.target + "\" is no earlier sprite");
        }
        checkLink(object);
    }

    // An arrow goes to its link; other links guide the hints to a location or a close-up.
    void checkLink(const LocationIndex::Object& object) {
        if (object.type == "arrow") {
            if (!context_.isLocation(object.link)) {
                // A hidden arrow may wait for a location still to come.
                const std::string message = "the arrow leads to \"" + object.link +
                                            "\", no location of the scene list" +
                                            suggestionFor(object.link, context_.locations);
                if (object.hiddenAtStart) {
                    warning(object.line, message + " (it stays hidden until a script shows it)");
                } else {
                    error(object.line, message);
                }
            }
            return;
        }
        // A link may name either a close-up or a location, but a lens needs a close-up, so a lens
        // that links to a location is still warned about. The lens test ignores hiddenAtStart; the
        // general one passes over empty links and hidden objects.
        const bool namesSomething = location_.closeup(object.link) != nullptr || context_.isLocation(object.link);
        if (object.type == "lens" && location_.closeup(object.link) == nullptr) {
            warning(object.line, "the lens links to \"" + object.link +
                                     "\", no close-up of the location: hints cannot lead to its close-up");
        } else if (!object.link.empty() && !namesSomething && !object.hiddenAtStart) {
            warning(object.line, "the link \"" + object.link +
                                     "\" names no close-up of the location and no location: hints cannot use it");
        }
    }

    void checkLists() {
        // The save list, the goal and the task sprites are optional and are skipped when the
        // description has none.
        if (location_.save) {
            expectObjects(*location_.save, "save");
        }
        if (location_.goal) {
            expectKey(location_.goal->text, location_.goal->line);
        }
        if (location_.taskSprites) {
            expectObjects(*location_.taskSprites, "the task");
        }
        for (const LocationIndex::TaskItem& item : location_.taskItems) {
            expectObjects(item.targets, "the task");
            // One task item may carry several string keys, so its text is split into words and
            // each is looked up; the goal above is a single key.
            for (const std::string& key : HXSceneBuilder::wordsOf(item.strings.text)) {
                expectKey(key, item.strings.line);
            }
        }
    }

    // The title runs its first script whatever its name; elsewhere a script runs by its name.
    void checkScriptNames() {
        // Maps each script name to the line where it was last seen, so a repeated name is noticed
        // at the later script.
        std::map<std::string, int> seen;
        for (const LocationIndex::Part& script : location_.namedScripts) {
            if (script.name.empty() && location_.sceneType != "start_scene") {
                warning(script.line, "a script without a name never runs");
            }
            if (const auto earlier = seen.find(script.name); earlier != seen.end()) {
                warning(script.line, "a second script is called \"" + script.name + "\" (the first at line " +
                                         std::to_string(earlier->second) + "): only this one runs");
            }
            seen[script.name] = script.line;
        }
    }

    // Every word (commas ignored) must name an object of the location.
    void expectObjects(const LocationIndex::Words& words, const std::string& list) {
        for (const std::string& word : HXSceneBuilder::wordsOf(words.text)) {
            if (location_.object(word) == nullptr) {
                error(words.line, "\"" + word + "\" in " + list + " names no sprite of the scene" +
                                      suggestionFor(word, location_.objectNames()));
            }
        }
    }

    void expectKey(const std::string& key, int line) {
        // While a table failed to load, the set of keys is incomplete and valid keys would be
        // reported as unknown, so the check is switched off as a whole.
        if (context_.checkStringKeys && !context_.stringKeys.contains(key)) {
            error(line, "unknown string key \"" + key + "\"" +
                            suggestionFor(key, {context_.stringKeys.begin(), context_.stringKeys.end()}));
        }
    }

    // The atlas must be in the context: at() throws std::out_of_range otherwise, so callers test
    // for it first.
    [[nodiscard]] std::vector<std::string> framesOf(const std::string& atlas) const {
        const std::set<std::string>& frames = context_.atlasFrames.at(atlas);
        return {frames.begin(), frames.end()};
    }

    void error(int line, const std::string& message) { report_.error(location_.at(line), message); }
    void warning(int line, const std::string& message) { report_.warning(location_.at(line), message); }

    const LocationIndex& location_;
    const SceneContext& context_;
    BakeReport& report_;
};

}  // namespace

bool SceneContext::isLocation(const std::string& name) const {
    // The scene list is a vector because its order matters, hence the linear search.
    return std::find(locations.begin(), locations.end(), name) != locations.end();
}

bool SceneContext::isItem(const std::string& name) const {
    // For "lamp" this looks for the frame "lamp_item.png". When the manifest has no atlas "items",
    // no name is an item.
    return hasFrame("items", name + "_item.png");
}

// An unknown atlas and a missing frame both give false. A caller that must tell them apart looks
// in atlasFrames first, as checkObject does.
bool SceneContext::hasFrame(const std::string& atlas, const std::string& frame) const {
    const auto found = atlasFrames.find(atlas);
    return found != atlasFrames.end() && found->second.contains(frame);
}

void checkScene(const LocationIndex& location, const SceneContext& context, BakeReport& report) {
    Checker(location, context, report).run();
}

}  // namespace hx::bake
