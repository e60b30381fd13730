/*
 * Turns the XML description of one location into an index that the bake can query by name and
 * report by line. LocationIndex::read parses the text, sets the index's name and path, then lets a
 * Reader walk the document once and fill the lists. The walk appends in build order, which decides
 * both the order of the lists and which of several objects with one name can be found. The lookups
 * at the end only read those lists and byName, so they make sense once the walk is done.
 */
#include "tools/hxbake/LocationIndex.h"

#include <pugixml.hpp>

#include "game/scene/HXSceneBuilder.h"
#include "game/scene/HXScriptOrigin.h"
#include "game/state/HXLocationMap.h"
#include "tools/hxbake/BakeReport.h"
#include "tools/hxbake/LineNumber.h"

namespace hx::bake {
namespace {

// The atlas of everything under aux, and of lens and arrow sprites wherever they stand.
constexpr const char* kInterfaceAtlas = "interface";

// Walks a description as HXSceneBuilder builds it.
class Reader {
public:
    // Both references are kept, so they must outlive the reader. The text must be the one the
    // document was parsed from, because node offsets are turned into line numbers in it.
    Reader(const std::string& text, LocationIndex& index) : text_(text), index_(index) {}

    // The order of the steps matters: a later object takes over the name of an earlier one, so
    // moving a loop can change what a script's name refers to.
    void read(const pugi::xml_document& document) {
        index_.sceneType = document.child("scene").attribute("type").as_string();
        for (const pugi::xml_node& batch : document.children("batch")) {
            addBatch(batch);
            addObjects(batch, batch.attribute("file").as_string(), "");
        }
        for (const pugi::xml_node& system : document.children("particle_system")) {
            const std::string file = system.attribute("file").as_string();
            const std::string name = system.attribute("name").as_string();
            // A system without a name is known by its effect file.
            index_.particleSystems.push_back({name.empty() ? file : name, file, lineOf(system)});
        }
        // Without an aux element this is a null node, which has no children, so nothing is added.
        addObjects(document.child("aux"), kInterfaceAtlas, "");
        for (const pugi::xml_node& closeup : document.children("closeup")) {
            const pugi::xml_node batch = closeup.child("batch");
            // A close-up without a batch still gets a batch entry, read from the close-up element
            // itself, so there is a line to report.
            addBatch(batch ? batch : closeup);
            const std::string name = closeup.attribute("name").as_string();
            index_.closeups.push_back({name, batch.attribute("file").as_string(), lineOf(closeup)});
            // A close-up's sprites are children of the close-up, while those of the main view are
            // children of their batch.
            addObjects(closeup, batch.attribute("file").as_string(), name);
        }
        readLists(document);
        for (const pugi::xml_node& script : document.children("script")) {
            const std::string name = script.attribute("name").as_string();
            index_.namedScripts.push_back({name, "", lineOf(script)});
            // Runs after all objects were walked, which puts the named scripts behind the tap
            // scripts. The list namedScripts serves lookups by name, this one holds the text.
            index_.scripts.push_back({"", HXScriptOrigin::named(name), script.text().as_string(), textLine(script)});
        }
        index_.routeLinks = HXLocationMap::linksOf(document, index_.name + ".xml");
    }

private:
    void addBatch(const pugi::xml_node& batch) {
        index_.batches.push_back({"", batch.attribute("file").as_string(), lineOf(batch)});
    }

    // Adds one level: each sprite with its whole subtree, then the labels. A label therefore takes
    // over a name it shares with a sprite of the same parent.
    void addObjects(const pugi::xml_node& parent, const std::string& atlas, const std::string& closeup, int depth = 0) {
        for (const pugi::xml_node& sprite : parent.children("sprite")) {
            addSprite(sprite, atlas, closeup, depth);
        }
        for (const pugi::xml_node& label : parent.children("label")) {
            LocationIndex::Object object;
            object.label = true;
            object.stringKey = label.attribute("string").as_string();
            const std::string name = label.attribute("name").as_string();
            // A label without a name is reached by its string key.
            object.name = name.empty() ? object.stringKey : name;
            object.closeup = closeup;
            object.line = lineOf(label);
            add(std::move(object));
        }
    }

    void addSprite(const pugi::xml_node& sprite, const std::string& atlas, const std::string& closeup, int depth) {
        LocationIndex::Object object;
        object.type = sprite.attribute("type").as_string();
        const std::string frame = sprite.attribute("frame").as_string();
        const std::string name = sprite.attribute("name").as_string();
        // The fallback name is the frame without its extension: frame="key" alone gives the name
        // "key" and the frame "key.png".
        object.name = name.empty() ? frame : name;
        const bool interfacePiece = object.type == "lens" || object.type == "arrow";
        // A lens or an arrow has a fixed picture, so its frame attribute can only serve as its
        // name.
        object.frame = object.type == "lens" ? "lupa-1.png" : (object.type == "arrow" ? "arrow.png" : frame + ".png");
        object.atlas = interfacePiece ? kInterfaceAtlas : atlas;
        object.closeup = closeup;
        object.link = sprite.attribute("link").as_string();
        object.target = sprite.attribute("target").as_string();
        // The presence of the attribute decides, not its value.
        object.selectable = static_cast<bool>(sprite.attribute("selectable"));
        // A missing shown counts as shown. With shown="0" the sprite is hidden only if it is
        // neither active nor selectable.
        object.hiddenAtStart = !sprite.attribute("shown").as_bool(true) && !sprite.attribute("active").as_bool(false) &&
                               !object.selectable;
        object.line = lineOf(sprite);
        // Copied because the object is moved away on the next line, and the tap script still needs
        // the name.
        const std::string objectName = object.name;
        add(std::move(object));
        addTapScript(sprite, objectName);
        // A sprite at the deepest level is still indexed, but its children are not. Its line is
        // noted only when there are children to leave out.
        if (depth >= HXSceneBuilder::kMaxNesting) {
            if (sprite.child("sprite") || sprite.child("label")) {
                index_.tooDeep.push_back(lineOf(sprite));
            }
            return;
        }
        // Children get the atlas passed in, not the object's own, so a sprite nested in a lens
        // still belongs to the surrounding batch's atlas.
        addObjects(sprite, atlas, closeup, depth + 1);
    }

    // The child script wins over the attribute, which runs the named script.
    void addTapScript(const pugi::xml_node& sprite, const std::string& objectName) {
        // An empty script element counts as none, and the attribute is used then.
        const pugi::xml_node child = sprite.child("script");
        const std::string childText = child.text().as_string();
        const std::string scriptName = sprite.attribute("script").as_string();
        if (!childText.empty()) {
            index_.scripts.push_back({objectName, HXScriptOrigin::tapScriptOf(objectName), childText, textLine(child)});
        } else if (!scriptName.empty()) {
            // The attribute is spelled out as the call it stands for, so both kinds of tap script
            // can be handled as script text. Its line is the sprite's, as there is no text of its
            // own.
            index_.scripts.push_back({objectName, HXScriptOrigin::tapScriptOf(objectName),
                                      "run_script(" + scriptName + ");", lineOf(sprite)});
        }
    }

    void readLists(const pugi::xml_document& document) {
        // An absent element leaves the optional unset, while an empty one sets it with empty text,
        // so the two can be told apart.
        if (const pugi::xml_node save = document.child("save")) {
            index_.save = LocationIndex::Words{save.text().as_string(), textLine(save)};
        }
        const pugi::xml_node hog = document.child("hog");
        if (!hog) {
            return;
        }
        if (hog.attribute("goal")) {
            index_.goal = LocationIndex::Words{hog.attribute("goal").as_string(), lineOf(hog)};
        }
        if (const pugi::xml_node sprites = hog.child("sprites")) {
            index_.taskSprites = LocationIndex::Words{sprites.text().as_string(), textLine(sprites)};
        }
        for (const pugi::xml_node& item : hog.children("item")) {
            // Both lists are attributes of the item, so they share its line.
            const int line = lineOf(item);
            index_.taskItems.push_back(
                {{item.attribute("strings").as_string(), line}, {item.attribute("targets").as_string(), line}});
        }
    }

    void add(LocationIndex::Object object) {
        // The size before the push is the index the object is about to get. Assigning overwrites
        // an earlier entry: if objects 3 and 7 are both "key", the name leads to 7, though both
        // stay in the list. An index stays valid when the vector grows, a pointer would not.
        index_.byName[object.name] = index_.objects.size();
        index_.objects.push_back(std::move(object));
    }

    [[nodiscard]] int lineOf(const pugi::xml_node& node) const { return lineAtOffset(text_, node.offset_debug()); }
    // The line where an element's text starts (the element's own line when it has none).
    [[nodiscard]] int textLine(const pugi::xml_node& element) const {
        const pugi::xml_node text = element.text().data();
        return text ? lineOf(text) : lineOf(element);
    }

    const std::string& text_;
    LocationIndex& index_;
};

// Returns the first part with the name, or null. The pointer leads into the vector and holds only
// while that is not changed.
template <typename Part>
const Part* findNamed(const std::vector<Part>& parts, const std::string& name) {
    for (const Part& part : parts) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<LocationIndex> LocationIndex::read(const std::string& name, const std::string& path,
                                                 const std::string& text, BakeReport& report) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        report.error(locationAt(text, path, parsed.offset), std::string("malformed scene: ") + parsed.description());
        return std::nullopt;
    }
    LocationIndex index;
    // Must be set before the walk, which uses the name for the route links.
    index.name = name;
    index.path = path;
    Reader(text, index).read(document);
    return index;
}

// Null for an unknown name. The pointer leads into the index's own list, so it must not outlive
// the index.
const LocationIndex::Object* LocationIndex::object(const std::string& objectName) const {
    const auto found = byName.find(objectName);
    return found == byName.end() ? nullptr : &objects.at(found->second);
}

const LocationIndex::Part* LocationIndex::closeup(const std::string& closeupName) const {
    return findNamed(closeups, closeupName);
}

bool LocationIndex::hasParticleSystem(const std::string& systemName) const {
    return findNamed(particleSystems, systemName) != nullptr;
}

bool LocationIndex::hasScript(const std::string& scriptName) const {
    return findNamed(namedScripts, scriptName) != nullptr;
}

// Taken from the map, so the names come sorted and each appears once, even when several objects
// share it.
std::vector<std::string> LocationIndex::objectNames() const {
    std::vector<std::string> names;
    names.reserve(byName.size());
    for (const auto& entry : byName) {
        names.push_back(entry.first);
    }
    return names;
}

// Keeps the order and any duplicates; a part without a name gives an empty string.
std::vector<std::string> LocationIndex::namesOf(const std::vector<Part>& parts) {
    std::vector<std::string> names;
    names.reserve(parts.size());
    for (const Part& part : parts) {
        names.push_back(part.name);
    }
    return names;
}

std::string LocationIndex::at(int line) const {
    return path + ":" + std::to_string(line);
}

}  // namespace hx::bake
