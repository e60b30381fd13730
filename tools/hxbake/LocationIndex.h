#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hx::bake {

class BakeReport;

// What one location's description holds, read in the order the game builds it (batches, aux,
// close-ups; in each, sprites with their nested objects, then labels), each part with its line: the
// bake checks the description and its scripts against it, and against the other locations'.
class LocationIndex {
public:
    struct Object {
        std::string name;
        bool label = false;
        std::string frame;    // a sprite's frame, with ".png"
        std::string atlas;    // the atlas the frame must be in
        std::string closeup;  // the close-up it belongs to, "" in the main view
        std::string type;     // "lens", "arrow" or ""
        std::string link;
        std::string target;
        std::string stringKey;  // a label's text
        bool selectable = false;
        bool hiddenAtStart = false;  // neither shown nor active: nothing reaches it until a script shows it
        int line = 0;
    };
    // A close-up (file: its batch's atlas), a particle system (file: its effect) or a batch.
    struct Part {
        std::string name;
        std::string file;
        int line = 0;
    };
    struct Script {
        std::string owner;   // the object whose tap script it is, "" for a named script
        std::string origin;  // as HXScriptOrigin names it at run time
        std::string text;    // as written, before the game removes tabs and line breaks
        int line = 0;        // where the text starts
    };
    // A list of names (save, a task's sprites or targets) or string keys (a task item's labels).
    struct Words {
        std::string text;
        int line = 0;
    };
    struct TaskItem {
        Words strings;
        Words targets;
    };

    // Reads the description `text` of the location `name` from `path`; a malformed one is an error of
    // the report and gives nothing.
    [[nodiscard]] static std::optional<LocationIndex> read(const std::string& name, const std::string& path,
                                                           const std::string& text, BakeReport& report);

    [[nodiscard]] const Object* object(const std::string& name) const;
    [[nodiscard]] const Part* closeup(const std::string& name) const;
    [[nodiscard]] bool hasParticleSystem(const std::string& name) const;
    [[nodiscard]] bool hasScript(const std::string& name) const;
    // The names scripts can reach, and the names of parts (for suggestions).
    [[nodiscard]] std::vector<std::string> objectNames() const;
    [[nodiscard]] static std::vector<std::string> namesOf(const std::vector<Part>& parts);
    // "file:line".
    [[nodiscard]] std::string at(int line) const;

    std::string name;
    std::string path;
    std::string sceneType;                      // the "scene" element's type: "minigame", "hog", "start_scene", ...
    std::vector<Object> objects;                // in build order
    std::map<std::string, std::size_t> byName;  // the object a name reaches: the last one built
    std::vector<Part> batches;                  // every batch, the close-ups' too
    std::vector<Part> closeups;
    std::vector<Part> particleSystems;
    std::vector<Part> namedScripts;
    std::vector<Script> scripts;          // every script: tap scripts in build order, then the named ones
    std::vector<std::string> routeLinks;  // the links the game's location map reads
    std::optional<Words> save;
    std::optional<Words> goal;  // a simple task's goal key
    std::optional<Words> taskSprites;
    std::vector<TaskItem> taskItems;
    std::vector<int> tooDeep;  // lines of sprites whose children the game leaves out
};

}  // namespace hx::bake
