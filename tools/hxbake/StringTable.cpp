/*
 * Reads a string table from XML and keeps its texts in file order, with a map from each key to its
 * line for lookups. Loading from a path only reads the file and hands the text to the parser,
 * which stops at the first fault by throwing with the place of the offending element. The code
 * point collector serves callers and also acts as the UTF-8 check for each text.
 */
#include "tools/hxbake/StringTable.h"

#include <utf8.h>

#include <pugixml.hpp>

#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/LineNumber.h"
#include "tools/hxbake/OutputFile.h"

namespace hx::bake {
StringTable StringTable::load(const std::string& path) {
    return parse(readSourceFile(path), path);
}

StringTable StringTable::parse(const std::string& text, const std::string& path) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // pugixml also reports an error for a document without any element, so an empty file fails
    // here rather than giving an empty table.
    if (!parsed) {
        throw BakeError(locationAt(text, path, parsed.offset),
                        std::string("malformed string table: ") + parsed.description());
    }
    StringTable table;
    std::set<std::string> seen;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        const std::string where = locationAt(text, path, node.offset_debug());
        if (std::string(node.name()) != "string") {
            throw BakeError(where, std::string("<") + node.name() + "> is not a top-level <string> element");
        }
        const std::string key = node.attribute("name").as_string();
        if (key.empty()) {
            throw BakeError(where, "a <string> without a name");
        }
        if (!seen.insert(key).second) {
            throw BakeError(where, "the key \"" + key + "\" is defined twice");
        }
        // The text accessor below reads only the first text child, so "a<b/>c" would come out as
        // "a".
        if (node.find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; })) {
            throw BakeError(where, "markup inside the text of \"" + key + "\" (write a line break as &lt;br&gt;)");
        }
        const std::string value = node.text().as_string();
        // Called only for its throw on malformed UTF-8; the set it returns is dropped.
        codePointsOf(value, where);
        table.entries_.emplace_back(key, value);
        table.lines_.emplace(key, lineAtOffset(text, node.offset_debug()));
    }
    return table;
}

bool StringTable::has(const std::string& key) const {
    return lines_.contains(key);
}

int StringTable::lineOf(const std::string& key) const {
    const auto found = lines_.find(key);
    return found == lines_.end() ? 0 : found->second;
}

std::set<std::string> StringTable::keys() const {
    std::set<std::string> result;
    for (const auto& entry : entries_) {
        result.insert(entry.first);
    }
    return result;
}

std::set<char32_t> codePointsOf(const std::string& text, const std::string& source) {
    if (!utf8::is_valid(text.begin(), text.end())) {
        throw BakeError(source, "text is not valid UTF-8");
    }
    std::set<char32_t> result;
    // The loop has no step of its own because utf8::next moves the iterator past a whole code
    // point.
    for (auto it = text.begin(); it != text.end();) {
        result.insert(static_cast<char32_t>(utf8::next(it, text.end())));
    }
    return result;
}

}  // namespace hx::bake
