#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hx::bake {

// A localised string table: top-level <string name="key">text</string> elements, no root element;
// "&lt;br&gt;" in a text stands for a line break.
class StringTable {
public:
    // Throws BakeError naming the file and line for malformed XML, another top-level element, a missing or
    // repeated name, markup inside a text (which the game would cut off) or text that is not UTF-8.
    static StringTable load(const std::string& path);
    static StringTable parse(const std::string& text, const std::string& path);

    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    [[nodiscard]] bool has(const std::string& key) const;
    [[nodiscard]] std::set<std::string> keys() const;
    // The line that defines `key`, 0 when the table lacks it.
    [[nodiscard]] int lineOf(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;  // (key, text) in file order
    std::map<std::string, int> lines_;
};

// The code points of UTF-8 text; throws BakeError naming `source` for malformed text.
std::set<char32_t> codePointsOf(const std::string& text, const std::string& source);

}  // namespace hx::bake
