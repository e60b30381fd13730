/*
 * Builds short sound effects from formulas as float samples at kSampleRate, with no recorded
 * input. SoundSynth::synthesize wraps the sound entry in Params, looks its synth name up in
 * recipes(), runs the recipe with a seeded Noise, and scales the result to the wanted peak.
 * Recipes start from a silent buffer and layer chimes, sweeps, tones and filtered noise into it
 * with mix(), so partial sums may exceed 1 until the final scaling. The noise generator is shared
 * through one run, so the order of draws is part of the sound. Bad parameters end in a BakeError.
 */
#include "tools/hxbake/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "tools/hxbake/AudioFile.h"
#include "tools/hxbake/BakeError.h"

namespace hx::bake {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Typed reading of a sound's parameters. It keeps only a reference, so the SoundEntry must outlive
// it.
class Params {
public:
    explicit Params(const SoundEntry& sound) : sound_(sound) {}

    [[nodiscard]] double number(const std::string& name, double fallback) const {
        const auto found = sound_.params.find(name);
        if (found == sound_.params.end()) {
            return fallback;
        }
        char* end = nullptr;
        const double value = std::strtod(found->second.c_str(), &end);
        // The whole text must be one finite number: an empty value, "12x" and "inf" all fail. Only
        // a missing parameter gets the fallback.
        if (end == found->second.c_str() || *end != '\0' || !std::isfinite(value)) {
            fail("the parameter " + name + "=\"" + found->second + "\" is not a number");
        }
        return value;
    }

    // The range check covers the fallback too, so a recipe's default must itself lie within its
    // limit. Zero is refused, which lets recipes divide by the result.
    [[nodiscard]] double positive(const std::string& name, double fallback, double limit) const {
        const double value = number(name, fallback);
        if (value <= 0 || value > limit) {
            fail("the parameter " + name + " must lie in (0, " + std::to_string(limit) + "]");
        }
        return value;
    }

    // A missing parameter and an empty one look the same to the caller: both give an empty string.
    [[nodiscard]] std::string text(const std::string& name) const {
        const auto found = sound_.params.find(name);
        return found == sound_.params.end() ? std::string() : found->second;
    }

    [[nodiscard]] std::string where() const { return sound_.where.text(); }

    [[noreturn]] void fail(const std::string& what) const { throw BakeError(where(), sound_.out + ": " + what); }

private:
    const SoundEntry& sound_;
};

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. They give 0 to just under 2 before the shift, so -1
        // can occur but 1 cannot.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass filter.
class LowPass {
public:
    // The output moves towards the input by the share k_ at each sample. A higher cutoff brings k_
    // nearer to 1, which lets faster changes through.
    explicit LowPass(double cutoff) : k_(1.0 - std::exp(-kTwoPi * cutoff / kSampleRate)) {}
    float step(float x) {
        y_ += static_cast<float>(k_) * (x - y_);
        return y_;
    }

private:
    double k_;
    float y_ = 0;
};

// A fraction of a sample is cut off, so a buffer may be slightly shorter than asked. The length
// must not be negative.
std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate));
}

double timeAt(size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// Adds `source` into `target` starting at `seconds`; with `wrap` the overhang continues at the start (loops).
void mix(std::vector<float>& target, const std::vector<float>& source, double seconds, float gain, bool wrap) {
    const auto start = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < source.size(); ++i) {
        size_t at = start + i;
        // With a target of 10 samples, a start of 8 and a source of 5, wrapping writes to 8, 9, 0,
        // 1 and 2; without it, mixing stops after 8 and 9. The remainder also handles a source
        // longer than the whole target.
        if (at >= target.size()) {
            if (!wrap || target.empty()) {
                return;
            }
            at %= target.size();
        }
        target[at] += gain * source[i];
    }
}

void normalise(std::vector<float>& samples, double peak) {
    float loudest = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // An all-zero buffer stays as it is, since scaling it would divide by zero. Otherwise quiet
    // sounds are raised as well as loud ones lowered: a loudest sample of 2 with a peak of 0.8
    // scales everything by 0.4.
    if (loudest > 0) {
        for (float& s : samples) {
            s = static_cast<float>(s * peak / loudest);
        }
    }
}

// A bell-like tone: inharmonic partials, each decaying faster than the last.
std::vector<float> chime(double frequency, double length, double decay) {
    std::vector<float> out = silence(length);
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.01, 0.25}, {4.2, 0.12}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        double value = 0;
        for (int p = 0; p < 4; ++p) {
            // Partial p decays at (1 + p) times the given rate: a decay of 6 gives 6, 12, 18 and
            // 24, so the tone grows purer as it fades.
            value +=
                partials[p][1] * std::sin(kTwoPi * frequency * partials[p][0] * t) * std::exp(-t * decay * (1 + p));
        }
        // Ramps up over the first 2.5 ms so the tone doesn't start with a click. There is no
        // matching release: the decay must have done its work by the end of the length.
        out[i] = static_cast<float>(value * std::min(1.0, t * 400));
    }
    return out;
}

// Organ pipe: harmonic additive tone with a soft attack and release.
std::vector<float> organTone(double frequency, double length) {
    std::vector<float> out = silence(length);
    // Weight h belongs to harmonic h + 1, so the fifth and seventh harmonics are silent.
    const double weights[] = {1.0, 0.6, 0.35, 0.25, 0.0, 0.12, 0.0, 0.08};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        double value = 0;
        for (int h = 0; h < 8; ++h) {
            value += weights[h] * std::sin(kTwoPi * frequency * (h + 1) * t);
        }
        // Rises over 30 ms, falls over the last 0.2 s, and sinks from full level towards 0.85 in
        // between. The ramps multiply, so a tone shorter than 0.2 s never reaches full level.
        const double envelope =
            std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.2) * (0.85 + 0.15 * std::exp(-t * 3));
        out[i] = static_cast<float>(value * std::max(0.0, envelope));
    }
    return out;
}

// The filter starts afresh for each burst, but the noise carries on from the caller's generator,
// so two bursts with equal settings still differ.
std::vector<float> noiseBurst(Noise& noise, double length, double cutoff, double decay) {
    std::vector<float> out = silence(length);
    LowPass filter(cutoff);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = filter.step(noise.next()) * static_cast<float>(std::exp(-timeAt(i) * decay));
    }
    return out;
}

std::vector<float> sweep(double from, double to, double length, double decay) {
    std::vector<float> out = silence(length);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        // The phase is summed sample by sample because the frequency changes. Using sin(2 * pi *
        // f(t) * t) instead would overshoot, ending at 2 * to - from rather than at to.
        phase += kTwoPi * (from + (to - from) * t / length) / kSampleRate;
        out[i] = static_cast<float>(std::sin(phase) * std::exp(-t * decay) * std::min(1.0, t * 300));
    }
    return out;
}

using Recipe = std::function<std::vector<float>(const Params&, Noise&)>;

std::vector<float> sparkle(const Params& p, Noise&) {
    const double base = p.positive("freq", 880, 8000);
    std::vector<float> out = silence(p.positive("length", 0.9, 10));
    const double steps[] = {1.0, 1.26, 1.5, 2.0};
    for (int i = 0; i < 4; ++i) {
        // The four chimes start at 0, 0.07, 0.14 and 0.21 s with falling gain. The last ends at
        // 0.81 s, inside the default 0.9 s; a shorter length cuts the tails.
        mix(out, chime(base * steps[i], 0.6, 6), i * 0.07, 1.0f - 0.15f * i, false);
    }
    return out;
}

std::vector<float> page(const Params& p, Noise& noise) {
    std::vector<float> out = silence(p.positive("length", 0.45, 10));
    for (int rustle = 0; rustle < 2; ++rustle) {
        std::vector<float> burst = noiseBurst(noise, 0.22, 3500, 4);
        LowPass body(500);
        for (size_t i = 0; i < burst.size(); ++i) {
            const double t = timeAt(i);
            // Subtracting the low-passed signal leaves what lies above about 500 Hz. The half sine
            // opens and closes the burst at zero.
            burst[i] = (burst[i] - body.step(burst[i])) * static_cast<float>(std::sin(3.14159 * t / 0.22));
        }
        mix(out, burst, rustle * 0.16, rustle == 0 ? 1.0f : 0.6f, false);
    }
    return out;
}

std::vector<float> match(const Params& p, Noise& noise) {
    std::vector<float> out = silence(p.positive("length", 0.6, 10));
    mix(out, noiseBurst(noise, 0.06, 6000, 30), 0, 1.0f, false);
    std::vector<float> flare = noiseBurst(noise, 0.5, 1800, 5);
    for (size_t i = 0; i < flare.size(); ++i) {
        flare[i] *= static_cast<float>(std::min(1.0, timeAt(i) * 40));
    }
    mix(out, flare, 0.04, 0.7f, false);
    return out;
}

std::vector<float> thunder(const Params& p, Noise& noise) {
    std::vector<float> out = silence(p.positive("length", 1.8, 10));
    mix(out, noiseBurst(noise, 0.15, 8000, 25), 0, 1.0f, false);
    // As long as the whole sound but mixed in 0.05 s late, so mix() drops its last 0.05 s. The
    // high gain makes up for how little noise passes a 120 Hz filter.
    std::vector<float> rumble = noiseBurst(noise, out.size() / double(kSampleRate), 120, 1.6);
    mix(out, rumble, 0.05, 6.0f, false);
    return out;
}

std::vector<float> ratchet(const Params& p, Noise& noise) {
    // The fraction is dropped, so 4.7 makes 4 clicks. With the defaults the buffer lasts 4 * 0.05
    // + 0.1 = 0.3 s, leaving room after the last click at 0.15 s.
    const int clicks = static_cast<int>(p.positive("clicks", 4, 64));
    const double gap = p.positive("gap", 0.05, 2);
    std::vector<float> out = silence(clicks * gap + 0.1);
    for (int i = 0; i < clicks; ++i) {
        mix(out, noiseBurst(noise, 0.02, 5000, 200), i * gap, 0.6f, false);
        mix(out, chime(p.positive("freq", 1400, 8000), 0.04, 90), i * gap, 0.5f, false);
    }
    return out;
}

std::vector<float> clunk(const Params& p, Noise& noise) {
    std::vector<float> out = silence(p.positive("length", 0.5, 10));
    mix(out, sweep(140, 70, 0.35, 10), 0, 1.0f, false);
    mix(out, chime(p.positive("freq", 620, 8000), 0.3, 18), 0, 0.35f, false);
    mix(out, noiseBurst(noise, 0.03, 3000, 120), 0, 0.5f, false);
    return out;
}

std::vector<float> buzz(const Params& p, Noise&) {
    std::vector<float> out = silence(p.positive("length", 0.4, 10));
    const double frequency = p.positive("freq", 110, 8000);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        // tanh flattens the sine's peaks into a nearly square wave with rounded edges.
        const double square = std::tanh(4 * std::sin(kTwoPi * frequency * t));
        out[i] = static_cast<float>(square * std::min(1.0, t * 200) * std::min(1.0, (timeAt(out.size()) - t) * 30));
    }
    return out;
}

std::vector<float> ping(const Params& p, Noise&) {
    std::vector<float> out = chime(p.positive("freq", 1800, 8000), p.positive("length", 0.5, 10), 9);
    // Converting samples to seconds and back may lose one sample to rounding; mix() accepts the
    // shorter source.
    std::vector<float> hum = silence(timeAt(out.size()));
    for (size_t i = 0; i < hum.size(); ++i) {
        hum[i] = static_cast<float>(0.15 * std::sin(kTwoPi * 100 * timeAt(i)) * std::exp(-timeAt(i) * 4));
    }
    mix(out, hum, 0, 1.0f, false);
    return out;
}

// A looping melody: a music-box voice over a soft organ drone of the first note an octave down.
std::vector<float> tune(const Params& p, Noise&) {
    std::istringstream words(p.text("notes"));
    std::vector<std::string> notes;
    for (std::string note; words >> note;) {
        notes.push_back(note);
    }
    if (notes.empty()) {
        p.fail("a tune needs notes=\"C4 E4 G4 ...\"");
    }
    const double beat = 60.0 / p.positive("bpm", 96, 400);
    std::vector<float> out = silence(beat * static_cast<double>(notes.size()));
    double drone = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const double frequency = SoundSynth::noteFrequency(notes[i], p.where());
        // A rest has frequency 0: it takes up its beat but adds no chime and cannot set the drone.
        if (frequency > 0) {
            // Each note rings for three beats over the following ones. Wrapping carries the last
            // notes' tails into the start, so the loop has no gap there.
            mix(out, chime(frequency, beat * 3, 3.0 / beat), beat * static_cast<double>(i), 0.8f, true);
            drone = drone == 0 ? frequency / 2 : drone;
        }
    }
    if (drone > 0) {
        const double bar = beat * 4;
        // The small margin stops rounding in the summed time from starting one bar too many at the
        // very end. Six notes at 96 bpm last 3.75 s, so the second bar runs from 2.5 to 5 s and
        // wraps over the first 1.25 s.
        for (double at = 0; at < timeAt(out.size()) - 1e-9; at += bar) {
            mix(out, organTone(drone, bar), at, 0.25f, true);
        }
    }
    return out;
}

// Wind in the leaves with far-off bird calls, seamless when looped.
std::vector<float> ambience(const Params& p, Noise& noise) {
    const double length = p.positive("length", 6, 60);
    std::vector<float> out = silence(length);
    LowPass wind(400);
    for (size_t i = 0; i < out.size(); ++i) {
        // Exactly two swells fit the length, so the level is the same at both ends of the loop. It
        // moves between 0.2 and 1.
        const double swell = 0.6 + 0.4 * std::sin(kTwoPi * timeAt(i) / length * 2);
        out[i] = wind.step(noise.next()) * static_cast<float>(swell * 2.5);
    }
    const int calls = static_cast<int>(p.positive("birds", 3, 50));
    for (int i = 0; i < calls; ++i) {
        // Each call falls at random in the middle 40 percent of its own equal slot, so calls stay
        // apart. With 6 s and 3 calls, the first begins between 0.6 and 1.4 s.
        const double at = length * (i + 0.3 + 0.4 * (noise.next() + 1) / 2) / calls;
        const double pitch = 2600 + 900 * noise.next();
        for (int chirp = 0; chirp < 2; ++chirp) {
            mix(out, sweep(pitch, pitch * 1.35, 0.09, 12), at + chirp * 0.13, 0.18f, true);
        }
    }
    return out;
}

// Maps a synth name to its recipe. Built on the first call and then reused, so a new sound needs
// only an entry here.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table{
        {"chime",
         [](const Params& p, Noise&) { return chime(p.positive("freq", 880, 8000), p.positive("length", 1, 10), 4); }},
        {"sparkle", sparkle},
        {"pop",
         [](const Params& p, Noise&) {
             return sweep(p.positive("freq", 300, 8000), p.positive("to", 900, 8000), p.positive("length", 0.15, 10),
                          14);
         }},
        {"page", page},
        {"match", match},
        {"thunder", thunder},
        {"ratchet", ratchet},
        {"clunk", clunk},
        {"buzz", buzz},
        {"ping", ping},
        {"organ",
         [](const Params& p, Noise&) {
             const std::string note = p.text("note");
             // A note takes precedence over freq, which is then not even read. The rest "-" gives
             // frequency 0 and therefore silence.
             const double frequency =
                 note.empty() ? p.positive("freq", 261.63, 8000) : SoundSynth::noteFrequency(note, p.where());
             return organTone(frequency, p.positive("length", 1.0, 10));
         }},
        {"tune", tune},
        {"ambience", ambience},
    };
    return table;
}

}  // namespace

double SoundSynth::noteFrequency(const std::string& note, const std::string& where) {
    if (note == "-") {
        return 0;
    }
    // Semitones from the A of the same octave. Octaves begin at C, so C to G lie below A and B
    // above it.
    static const std::map<char, int> semitones{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                               {'G', -2}, {'A', 0},  {'B', 2}};
    const auto letter = note.empty() ? semitones.end() : semitones.find(note[0]);
    size_t pos = 1;
    int offset = 0;
    if (letter != semitones.end() && pos < note.size() && (note[pos] == '#' || note[pos] == 'b')) {
        offset = note[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // The order of these tests matters: the size check comes before note[pos] is used, and letter
    // is read only after this has thrown for an unknown one. The octave is one digit from 0 to 8
    // and must end the name.
    if (letter == semitones.end() || pos + 1 != note.size() || note[pos] < '0' || note[pos] > '8') {
        throw BakeError(where, "bad note \"" + note + "\" (expected a name such as A4, C#3 or Bb5, or - for a rest)");
    }
    const int octave = note[pos] - '0';
    // Twelve semitones double the frequency, counted from A4 = 440. C#3 gives -9 + 1 - 12 = -20
    // semitones, about 138.6 Hz.
    return 440.0 * std::pow(2.0, (letter->second + offset + 12 * (octave - 4)) / 12.0);
}

std::vector<float> SoundSynth::synthesize(const SoundEntry& sound) {
    const Params params(sound);
    const auto recipe = recipes().find(sound.synth);
    if (recipe == recipes().end()) {
        // fail() never returns, so the recipe used below is always a found one.
        params.fail("unknown synth \"" + sound.synth + "\"");
    }
    // The same entry and seed give the same samples on each bake, as this generator is the only
    // source of randomness.
    Noise noise(static_cast<uint32_t>(params.number("seed", 1)));
    std::vector<float> samples = recipe->second(params, noise);
    // The volume is the peak of the finished sound, not a gain on the recipe's level. Values
    // outside 0 to 1 are clamped rather than refused, so 5 acts as 1.
    normalise(samples, std::clamp(params.number("volume", 0.8), 0.0, 1.0));
    return samples;
}

}  // namespace hx::bake
