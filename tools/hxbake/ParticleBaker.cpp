/*
 * Bakes a particle property list into the Effects folder. The bake step parses the source, checks
 * that the needed keys hold numbers, and, when the entry names a texture, draws it, writes it as a
 * PNG and embeds the same bytes in the list. For the embedding, gzipBytes compresses the PNG and
 * encodeBase64 makes it text. The list is saved last, so a fault before that leaves no new list
 * behind.
 */
#include "tools/hxbake/ParticleBaker.h"

#include <zlib.h>

#include <pugixml.hpp>
#include <sstream>

#include "tools/hxbake/AtlasBaker.h"
#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/OutputFile.h"

namespace hx::bake {
namespace {

// Keys a source list must hold as a real or integer value.
const char* const kRequiredKeys[] = {"maxParticles",     "duration",          "emitterType",
                                     "particleLifespan", "startParticleSize", "finishParticleSize",
                                     "startColorRed",    "startColorGreen",   "startColorBlue",
                                     "startColorAlpha",  "blendFuncSource",   "blendFuncDestination"};

// In a property list's dict, the value is the element right after its key. Gives a null node when
// the key is absent.
pugi::xml_node findValue(const pugi::xml_node& dict, const std::string& key) {
    for (pugi::xml_node node = dict.child("key"); node; node = node.next_sibling("key")) {
        if (key == node.text().as_string()) {
            return node.next_sibling();
        }
    }
    return {};
}

void removeKey(pugi::xml_node& dict, const std::string& key) {
    for (pugi::xml_node node = dict.child("key"); node; node = node.next_sibling("key")) {
        if (key == node.text().as_string()) {
            // The value goes first, because it is found through the key. After both are removed
            // the node can no longer lead to a next one, so the method returns; it takes out one
            // pair per call.
            dict.remove_child(node.next_sibling());
            dict.remove_child(node);
            return;
        }
    }
}

// The kind is the element name of the value. The key must be appended just before it, as the
// pairing rests on their order.
void appendString(pugi::xml_node& dict, const std::string& key, const char* kind, const std::string& value) {
    dict.append_child("key").text().set(key.c_str());
    dict.append_child(kind).text().set(value.c_str());
}

}  // namespace

std::string encodeBase64(const std::string& bytes) {
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four letters for every three bytes begun: 5 bytes give (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned keeps a byte of 128 or more from spreading its sign over the higher
        // bits. A lone "A" (65) makes the chunk 0x410000, whose top two groups are both 16, so the
        // result is "QQ==".
        uint32_t chunk = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            chunk |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            chunk |= static_cast<uint8_t>(bytes[i + 2]);
        }
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[chunk & 63] : '=';
    }
    return out;
}

std::string gzipBytes(const std::string& bytes) {
    z_stream stream{};
    // Window bits of 15 ask for the largest window, and the added 16 for a gzip header and trailer
    // instead of zlib's.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw BakeError("cannot start zlib");
    }
    // The whole input is compressed by a single call, so the buffer must hold the worst case from
    // the start.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked only after deflateEnd, so zlib's memory is released on failure too. Any other result
    // means the stream was not finished.
    if (result != Z_STREAM_END) {
        throw BakeError("gzip compression failed");
    }
    return out;
}

void ParticleBaker::bake(const ParticleEntry& particle, const std::string& dataDir) {
    const std::string text = readSourceFile(particle.source);
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        throw BakeError(particle.source, "malformed particle property list");
    }
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        throw BakeError(particle.source, "a particle list needs <plist><dict>");
    }
    for (const char* key : kRequiredKeys) {
        const pugi::xml_node value = findValue(dict, key);
        // An absent key gives a null node with an empty name, so it fails the same test as a value
        // of another kind.
        const std::string kind = value.name();
        if (kind != "real" && kind != "integer") {
            throw BakeError(particle.source, std::string("the key \"") + key + "\" is missing or not a number");
        }
    }
    if (!particle.texture.empty()) {
        const std::string png = [&] {
            const std::vector<uint8_t> bytes = drawSvgFile(particle.texture, {}, 1.0).encodePng();
            return std::string(bytes.begin(), bytes.end());
        }();
        writeOutputFile(dataDir + "/Effects/" + particle.name + ".png", png);
        // Texture keys from the source are dropped first; otherwise the dict would hold them
        // twice, and a search from the front would find the old ones.
        removeKey(dict, "textureFileName");
        removeKey(dict, "textureImageData");
        // A bare file name, as the PNG is written into the same folder as the list.
        appendString(dict, "textureFileName", "string", particle.name + ".png");
        appendString(dict, "textureImageData", "string", encodeBase64(gzipBytes(png)));
    } else if (!findValue(dict, "textureFileName") && !findValue(dict, "textureImageData")) {
        // Without a drawing, either texture key in the source is enough, and the list keeps it as
        // it is.
        throw BakeError(particle.source, "no texture: give the manifest entry a texture drawing");
    }
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    writeOutputFile(dataDir + "/Effects/" + particle.name + ".plist", out.str());
}

}  // namespace hx::bake
