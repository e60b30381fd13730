/*
 * Loads the string table of one language and looks texts up in it by key. The table stays as
 * parsed: each lookup passes the text through replaceHTML and then, for Japanese, through
 * separateChars. The spacing works on decoded code points, so a multi-byte character is never
 * split.
 */
#include "game/state/HXLocalizedStrings.h"

#include <utf8.h>

#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "game/scene/ScriptText.h"
#include "game/state/HXXmlValues.h"

namespace {

constexpr utf8::uint32_t kReplacementCharacter = 0xFFFD;

// The code point at `at`, moving past it; an invalid byte gives U+FFFD and moves past that byte.
utf8::uint32_t nextCodePoint(std::string::const_iterator& at, std::string::const_iterator end) {
    // Decoding moves a copy, so `at` still stands on the bad byte if utf8::next throws. Stepping
    // over that one byte guarantees progress and lets a valid character right after it be read
    // normally.
    std::string::const_iterator probe = at;
    try {
        const utf8::uint32_t codePoint = utf8::next(probe, end);
        at = probe;
        return codePoint;
    } catch (const utf8::exception&) {
        ++at;
        return kReplacementCharacter;
    }
}

}  // namespace

void HXLocalizedStrings::load(const std::string& languageSuffix) {
    const std::string path =
        hx::FileUtils::shared().fullPathForFilename("Localized/" + languageSuffix + "/strings.xml");
    const std::vector<uint8_t> bytes = hx::FileUtils::shared().getDataFromFile(path);
    hx::log("%s", HXXmlValues::parse(table_, bytes).description());
}

bool HXLocalizedStrings::has(const std::string& key) const {
    return table_.find_child_by_attribute("string", "name", key.c_str());
}

std::string HXLocalizedStrings::stringByName(const std::string& key, const std::string& languageSuffix) const {
    // The first element with this name wins; a missing one gives an empty node whose text reads as
    // "".
    const pugi::xml_node entry = table_.find_child_by_attribute("string", "name", key.c_str());
    std::string text = replaceHTML(entry.text().get());
    if (languageSuffix == "Ja") {
        text = separateChars(text);
    }
    return text;
}

std::string separateChars(const std::string& text) {
    std::string separated;
    auto at = text.cbegin();
    while (at != text.cend()) {
        const utf8::uint32_t codePoint = nextCodePoint(at, text.cend());
        if (codePoint == 0) {
            break;
        }
        utf8::append(codePoint, std::back_inserter(separated));
        // The last character gets its space too: "ab" becomes "a b ".
        separated += ' ';
    }
    return separated;
}
