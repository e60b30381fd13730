#pragma once

#include <string>
#include <vector>

#include "tools/hxbake/Manifest.h"

namespace hx::bake {

// Small procedural sounds: the recipe of a manifest <sound> entry and its parameters give mono samples
// at kSampleRate in -1..1. Recipes: chime, sparkle, pop, page, match, thunder, ratchet, clunk, buzz, ping,
// organ (one note), tune (a looping melody) and ambience (a looping garden background).
// Deterministic: the noise comes from a seeded generator of its own.
class SoundSynth {
public:
    // Throws BakeError naming the entry for an unknown recipe or a bad parameter.
    static std::vector<float> synthesize(const SoundEntry& sound);

    // Frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb5"; 0 for "-" (a rest).
    // Throws BakeError naming `where` for anything else.
    static double noteFrequency(const std::string& note, const std::string& where);
};

}  // namespace hx::bake
