/*
 * Builds a graph of locations from the scene files and searches it for the next step of a route.
 * read checks each listed file name, parses the description, picks its route links and stores them
 * under the name without extension. findPath walks that graph with its own stack, noting where
 * each location was reached from, and pathFromMap follows those notes back to the first step.
 * Links are kept as written, so they lead further only where they equal a key.
 */
#include "game/state/HXLocationMap.h"

#include <set>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "game/state/HXLocationName.h"
#include "game/state/HXXmlValues.h"

namespace {

constexpr const char* kScenesFolder = "Scenes/";
constexpr std::size_t kExtensionLength = 4;

// Splits at spaces and line breaks alike, so blank lines yield nothing and a listed name cannot
// contain a space.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

std::string readFileText(const std::string& name) {
    hx::FileUtils& files = hx::FileUtils::shared();
    return files.getStringFromFile(files.fullPathForFilename(name));
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

std::string joinedWithSpaces(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + " ";
    }
    return text;
}

}  // namespace

HXLocationMap::Neighbours HXLocationMap::read() {
    Neighbours neighbours;
    pugi::xml_document description;
    for (const std::string& fileName : wordsOf(readFileText(kSceneListFile))) {
        if (const std::string problem = HXLocationName::problemWith(fileName); !problem.empty()) {
            hx::logWarning("%s: the entry \"%s\" is refused: %s", kSceneListFile, fileName.c_str(), problem.c_str());
            // A refused entry gets no key at all, unlike a description without links, which gets
            // an empty list.
            continue;
        }
        // Read as the location's builder reads it: a damaged description leads where its arrows do.
        HXXmlValues::readFile(description, kScenesFolder + fileName);
        std::vector<std::string> links = linksOf(description, fileName);
        const std::string key = locationKey(fileName);
        // The links have to be logged before the move below empties them. An entry listed twice
        // keeps the list read last.
        hx::log("%s %s", key.c_str(), joinedWithSpaces(links).c_str());
        neighbours[key] = std::move(links);
    }
    return neighbours;
}

std::vector<std::string> HXLocationMap::linksOf(const pugi::xml_document& description, const std::string& fileName) {
    std::vector<std::string> links;
    for (const pugi::xml_node sprite : description.child("aux").children("sprite")) {
        const std::string link = sprite.attribute("link").as_string();
        if (isRouteLink(sprite.attribute("type").as_string(), link, fileName)) {
            links.push_back(link);
        }
    }
    return links;
}

bool HXLocationMap::isRouteLink(const std::string& type, const std::string& link, const std::string& fileName) {
    // These are case-sensitive substring tests, so "hog" may stand anywhere in the link.
    return type == "arrow" || contains(link, "hog") || contains(link, "theatre") ||
           (contains(link, "micro") && fileName == "lab2.xml");
}

std::string HXLocationMap::locationKey(const std::string& fileName) {
    // Without this check the unsigned subtraction below would wrap for short names. "lab2.xml"
    // gives "lab2".
    if (fileName.size() < kExtensionLength) {
        return fileName;
    }
    return fileName.substr(0, fileName.size() - kExtensionLength);
}

std::string HXLocationMap::findPath(const Neighbours& neighbours, const std::string& from, const std::string& to) {
    // Without this check the search would stop at once with no parents noted, and pathFromMap
    // would answer the empty string instead of kNoRoute.
    if (from == to) {
        return kNoRoute;
    }
    // With A linking to B and C, and both linking to D, a search from A to D pops C first, notes C
    // as the parent of D and answers C.
    std::vector<std::string> stack{from};
    std::set<std::string> visited;
    Parents parents;
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        // Marked when popped, not when pushed, so a location can wait on the stack twice. When the
        // older copy comes up its links have all been visited, and it adds nothing.
        visited.insert(current);
        if (current == to) {
            return pathFromMap(parents, from, to);
        }
        const auto entry = neighbours.find(current);
        // A location that is linked to but has no entry is a dead end, yet it can still be the
        // target, as that test comes first.
        if (entry == neighbours.end()) {
            continue;
        }
        // A location already waiting on the stack is pushed again and takes the newer parent.
        for (const std::string& next : entry->second) {
            if (!visited.contains(next)) {
                parents[next] = current;
                stack.push_back(next);
            }
        }
    }
    return kNoRoute;
}

std::string pathFromMap(const HXLocationMap::Parents& parents, const std::string& from, const std::string& node) {
    std::set<std::string> walked;
    std::string current = node;
    // insert reports false for a name already walked, which ends the loop on a cycle. A name
    // without a parent leads to the empty name, which normally leads to itself and stops here as
    // well.
    while (walked.insert(current).second) {
        const auto entry = parents.find(current);
        std::string parent = entry == parents.end() ? std::string() : entry->second;
        if (parent == from) {
            return current;
        }
        current = std::move(parent);
    }
    return {};
}
