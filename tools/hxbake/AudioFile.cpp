/*
 * Encodes float samples as WAV or MP3 bytes and returns them as a string for the caller to store.
 * Both encoders first go through the same conversion to 16-bit PCM, so clipping is the same in
 * both. WAV is a fixed header written field by field and then the samples; MP3 goes through a LAME
 * handle that is set up, fed once and flushed.
 */
#include "tools/hxbake/AudioFile.h"

#include <lame.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "tools/hxbake/BakeError.h"

namespace hx::bake {
namespace {

std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    // Clamping comes before the cast, since a float outside the int16_t range has no defined
    // result. Scaling by 32767 keeps both ends symmetric: 1 gives 32767, -1 gives -32767, and 0.5
    // gives 16383 because the cast cuts off the fraction.
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
    return pcm;
}

void appendLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Shifts the wanted byte to the bottom, lowest first: 22050 is 0x5622, so four bytes come
        // out as 22 56 00 00.
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::string encodeWav(const std::vector<float>& samples, int sampleRate) {
    const std::vector<int16_t> pcm = toPcm16(samples);
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36. Four samples
    // give 36 + 8 = 44.
    appendLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);  // format chunk size
    appendLittleEndian(out, 1, 2);   // PCM
    appendLittleEndian(out, 1, 2);   // mono
    appendLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
    appendLittleEndian(out, static_cast<uint32_t>(sampleRate * 2), 4);  // bytes per second
    appendLittleEndian(out, 2, 2);                                      // block align
    appendLittleEndian(out, 16, 2);                                     // bits per sample
    out += "data";
    appendLittleEndian(out, dataBytes, 4);
    for (int16_t sample : pcm) {
        appendLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

std::string encodeMp3(const std::vector<float>& samples, int sampleRate, int kilobitsPerSecond,
                      const std::string& where) {
    // Owns the encoder, so it is closed on each way out, the throws included.
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        throw BakeError(where, "cannot start the MP3 encoder");
    }
    lame_set_in_samplerate(lame.get(), sampleRate);
    // Set explicitly, because LAME may otherwise choose a lower output rate to suit the bit rate.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    // Both switches must be set before lame_init_params; without them LAME may put a tag or an
    // info frame ahead of the audio.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        throw BakeError(where, "the MP3 encoder rejects " + std::to_string(kilobitsPerSecond) + " kbit/s");
    }
    std::vector<int16_t> pcm = toPcm16(samples);
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes; the rest leaves
    // room for the flush, which writes into the same buffer.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200 + 16384);
    const int written = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                           buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        throw BakeError(where, "MP3 encoding failed (" + std::to_string(written) + ")");
    }
    // LAME holds back samples until a frame is full; the flush pads and emits the last ones. It
    // has to write behind the bytes already there, with just the remaining space as its limit.
    const int flushed =
        lame_encode_flush(lame.get(), buffer.data() + written, static_cast<int>(buffer.size()) - written);
    if (flushed < 0) {
        throw BakeError(where, "MP3 encoding failed at the end");
    }
    return {reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written + flushed)};
}

}  // namespace hx::bake
