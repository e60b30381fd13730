#pragma once

#include <string>
#include <vector>

namespace hx::bake {

inline constexpr int kSampleRate = 22050;

// 16-bit mono PCM WAV bytes of samples in -1..1 (clipped).
std::string encodeWav(const std::vector<float>& samples, int sampleRate);
// Mono MP3 bytes through LAME at a constant bit rate, without tags (the same input gives the same bytes).
// Throws BakeError naming `where` when LAME fails.
std::string encodeMp3(const std::vector<float>& samples, int sampleRate, int kilobitsPerSecond,
                      const std::string& where);

}  // namespace hx::bake
