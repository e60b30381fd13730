/*
 * Decides whether a location name may become a file path. The tests in problemWith come first and
 * the rest builds on them: descriptionFile adds the folder and extension only to a name that
 * passed, hasDescription looks that file up, and knownOrFirst falls back when the lookup fails.
 */
#include "game/state/HXLocationName.h"

#include <utf8.h>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

std::string HXLocationName::problemWith(std::string_view name) {
    if (name.empty()) {
        return "it is empty";
    }
    if (name == "." || name == "..") {
        return "it names a folder";
    }
    // Both slashes are refused on every platform, so "a/b" and "a\b" fail alike.
    if (name.find_first_of("/\\") != std::string_view::npos) {
        return "it holds a path separator";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "it holds a NUL character";
    }
    if (!utf8::is_valid(name.begin(), name.end())) {
        return "it is not valid UTF-8";
    }
    return {};
}

std::optional<std::string> HXLocationName::descriptionFile(const std::string& name) {
    if (const std::string problem = problemWith(name); !problem.empty()) {
        hx::logWarning("The location name \"%s\" is refused: %s", name.c_str(), problem.c_str());
        return std::nullopt;
    }
    return "Scenes/" + name + ".xml";
}

bool HXLocationName::hasDescription(const std::string& name) {
    const std::optional<std::string> file = descriptionFile(name);
    hx::FileUtils& files = hx::FileUtils::shared();
    return file && files.isFileExist(files.fullPathForFilename(*file));
}

std::string HXLocationName::knownOrFirst(const std::string& name) {
    // The first location is accepted without a lookup, so asking for it by name never logs the
    // fallback warning.
    if (name == kFirstLocation || hasDescription(name)) {
        return name;
    }
    hx::logWarning("There is no location \"%s\"; going to %s instead", name.c_str(), kFirstLocation);
    return kFirstLocation;
}
