/*
 * Checks sound synthesis and both audio encoders in memory, without reading or writing a sound
 * file. One helper wraps a recipe name and its parameters in a manifest entry for
 * SoundSynth::synthesize; the other reads numbers back out of encoded WAV bytes. The encoders are
 * fed hand-picked samples or a synthesized organ note. Repeatability is tested by running the same
 * input twice and comparing the whole results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/hxbake/AudioFile.h"
#include "tools/hxbake/BakeError.h"
#include "tools/hxbake/SoundSynth.h"

namespace hx::bake {
namespace {

SoundEntry sound(const std::string& synth, std::map<std::string, std::string> params = {}) {
    return {"SFX/Sounds/x.wav", synth, std::move(params), {"manifest.xml", 4}};
}

uint32_t littleEndian(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    // Goes from the highest byte down, so each shift makes room for the next lower one: the bytes
    // 08 00 give 0, then 0 << 8 | 8 = 8. The cast to uint8_t keeps a byte of 0x80 or more from
    // being sign-extended over the bits above it.
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

TEST(SoundSynth, NotesHaveEqualTemperament) {
    EXPECT_DOUBLE_EQ(SoundSynth::noteFrequency("A4", "m"), 440.0);
    EXPECT_NEAR(SoundSynth::noteFrequency("C4", "m"), 261.63, 0.01);
    EXPECT_NEAR(SoundSynth::noteFrequency("C#3", "m"), SoundSynth::noteFrequency("Db3", "m"), 1e-9);
    EXPECT_DOUBLE_EQ(SoundSynth::noteFrequency("-", "m"), 0.0);
    for (const char* bad : {"", "H4", "A", "A44", "A#"}) {
        EXPECT_THROW(SoundSynth::noteFrequency(bad, "m"), BakeError) << bad;
    }
}

TEST(SoundSynth, EveryRecipeGivesBoundedSamplesTheSameEachTime) {
    for (const char* recipe : {"chime", "sparkle", "pop", "page", "match", "thunder", "ratchet", "clunk", "buzz",
                               "ping", "organ", "ambience"}) {
        const std::vector<float> first = SoundSynth::synthesize(sound(recipe));
        ASSERT_FALSE(first.empty()) << recipe;
        for (float s : first) {
            ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f) << recipe;
        }
        EXPECT_EQ(first, SoundSynth::synthesize(sound(recipe))) << recipe;
    }
}

TEST(SoundSynth, TuneLastsItsBeats) {
    // At 120 bpm a beat takes 0.5 s; the four entries, the rest "-" included, take 2 s, which is
    // 44100 samples.
    const auto samples = SoundSynth::synthesize(sound("tune", {{"notes", "C4 E4 - G4"}, {"bpm", "120"}}));
    EXPECT_EQ(samples.size(), static_cast<size_t>(2.0 * kSampleRate));
}

TEST(SoundSynth, ReportsBadRecipesAndParameters) {
    EXPECT_THROW(SoundSynth::synthesize(sound("kazoo")), BakeError);
    EXPECT_THROW(SoundSynth::synthesize(sound("chime", {{"freq", "loud"}})), BakeError);
    EXPECT_THROW(SoundSynth::synthesize(sound("chime", {{"length", "-1"}})), BakeError);
    EXPECT_THROW(SoundSynth::synthesize(sound("tune")), BakeError);
}

TEST(AudioFile, WavHeaderDescribesMonoPcm) {
    const std::string wav = encodeWav({0.0f, 1.0f, -1.0f, 2.0f}, kSampleRate);
    // Four samples of two bytes follow the 44 header bytes, so sample 1 lies at byte 46 and sample
    // 3 at byte 50.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(littleEndian(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndian(wav, 22, 2), 1u);  // channels
    EXPECT_EQ(littleEndian(wav, 24, 4), static_cast<uint32_t>(kSampleRate));
    EXPECT_EQ(littleEndian(wav, 40, 4), 8u);
    EXPECT_EQ(static_cast<int16_t>(littleEndian(wav, 46, 2)), 32767);
    EXPECT_EQ(static_cast<int16_t>(littleEndian(wav, 50, 2)), 32767);  // clipped
}

TEST(AudioFile, Mp3StartsWithAFrameAndIsRepeatable) {
    const std::vector<float> samples = SoundSynth::synthesize(sound("organ", {{"note", "A4"}}));
    const std::string mp3 = encodeMp3(samples, kSampleRate, 32, "m");
    ASSERT_GT(mp3.size(), 100u);
    EXPECT_EQ(static_cast<uint8_t>(mp3[0]), 0xff);
    // An MPEG audio frame begins with eleven set bits: the whole first byte and the top three bits
    // of the second. A tag in front would fail here.
    EXPECT_EQ(static_cast<uint8_t>(mp3[1]) & 0xe0, 0xe0);
    EXPECT_EQ(mp3, encodeMp3(samples, kSampleRate, 32, "m"));
}

}  // namespace
}  // namespace hx::bake
