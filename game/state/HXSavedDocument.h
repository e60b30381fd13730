#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

// Reading one of the game's saved documents (the common state, a profile) from the writable
// directory. A file that is there but does not load whole (unreadable, empty, not the XML the
// game writes, nested too deep) would be overwritten by the next save and the player's progress
// lost for good: before anything can overwrite it, it is moved aside to "<file>.damaged"
// (replacing an older one), and a warning names both. The document keeps whatever the XML
// library read of it.
class HXSavedDocument {
public:
    enum class State { missing, whole, damaged };

    struct Outcome {
        State state = State::missing;
        bool empty = false;       // the file was missing or held no bytes
        std::string description;  // the parse outcome, for the log
    };

    [[nodiscard]] static Outcome read(const std::string& path, pugi::xml_document& document);
    [[nodiscard]] static std::string damagedPath(const std::string& path) { return path + ".damaged"; }
    // What keeps `bytes` from being a document as the game writes them (well formed, no text
    // between the top-level elements, not nested too deep; never empty); empty when nothing does.
    [[nodiscard]] static std::string damageOf(const std::vector<uint8_t>& bytes);

private:
    static void keepAside(const std::string& path, const std::string& damage);
};
