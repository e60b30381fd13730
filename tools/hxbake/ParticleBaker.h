#pragma once

#include <string>

#include "tools/hxbake/Manifest.h"

namespace hx::bake {

// Checks a particle property list (a <dict> with the emitter keys the engine needs: maxParticles, duration,
// emitterType, particleLifespan, startParticleSize, the start colour and the blend functions) and writes it
// to Effects/<name>.plist. With a texture drawing, the picture is written beside it as Effects/<name>.png,
// named in textureFileName and embedded as textureImageData (base64 of the gzip-compressed PNG).
class ParticleBaker {
public:
    static void bake(const ParticleEntry& particle, const std::string& dataDir);
};

// Base64 of bytes (standard alphabet, with padding).
std::string encodeBase64(const std::string& bytes);
// gzip stream of bytes (deterministic: no time stamp, no file name).
std::string gzipBytes(const std::string& bytes);

}  // namespace hx::bake
