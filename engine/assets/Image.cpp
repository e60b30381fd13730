/*
 * Decodes picture bytes into 8-bit RGBA through stb_image, reads a picture's size without decoding
 * it, and writes PNG files. Decoding from a file fetches the bytes through FileUtils and hands
 * them to initWithImageData, which checks lengths and dimensions before the decoder allocates for
 * the pixels. Width, height and pixel buffer are set together on success, and saveToPng relies on
 * their agreement.
 */
#include "engine/assets/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

// Enough for the header of every picture but a JPEG with a large preview before its frame.
constexpr std::size_t kHeaderBytes = std::size_t{64} * 1024;

std::optional<Image::PixelSize> sizeOfImageData(const std::vector<uint8_t>& bytes) {
    // stb_image takes the length as an int, so a larger buffer must be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    Image::PixelSize size;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width, &size.height, &channels) ==
            0 ||
        size.width <= 0 || size.height <= 0 || size.width > Image::kMaxSide || size.height > Image::kMaxSide) {
        return std::nullopt;
    }
    return size;
}

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The bytes 00 00 01 02 give 258. Each byte is widened to unsigned first, because shifting a high
// byte by 24 as a signed int could overflow.
uint32_t bigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// Whether a PNG's chunks each fit in the bytes there are. The decoder sizes its buffer from a
// chunk's declared length before it reads the chunk, so a few damaged bytes could ask it for
// gigabytes. Other formats, and the structure beyond the lengths, are the decoder's to judge.
bool pngChunksFit(const uint8_t* data, std::size_t size) {
    constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
    // Data without the PNG signature passes, leaving other formats to the decoder.
    if (size < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), data)) {
        return true;
    }
    std::size_t offset = sizeof kPngSignature;
    while (size - offset >= kChunkFrame) {
        const uint32_t length = bigEndian32(data + offset);
        // Subtracting on the right avoids the overflow that adding to a huge length could cause.
        // In a 100-byte file the first chunk starts at 8, so its length may be at most 100 - 8 -
        // 12 = 80. The check also keeps the offset within the size, so the loop's subtraction
        // cannot wrap.
        if (length > size - offset - kChunkFrame) {
            return false;
        }
        // The type follows the four length bytes; whatever comes after the end chunk is not
        // checked.
        if (std::equal(data + offset + 4, data + offset + 8, "IEND")) {
            break;
        }
        offset += kChunkFrame + length;
    }
    return true;
}

}  // namespace

std::optional<Image::PixelSize> Image::sizeOfFile(const std::string& fullPath) {
    const std::optional<std::vector<uint8_t>> start = FileUtils::shared().readFileStart(fullPath, kHeaderBytes);
    if (!start) {
        return std::nullopt;
    }
    // A start shorter than the limit was the whole file, so its answer is final. Otherwise the
    // header may lie further on, and the whole file is read.
    if (std::optional<PixelSize> size = sizeOfImageData(*start); size || start->size() < kHeaderBytes) {
        return size;
    }
    const std::optional<std::vector<uint8_t>> whole = FileUtils::shared().readFile(fullPath);
    return whole ? sizeOfImageData(*whole) : std::nullopt;
}

bool Image::initWithImageData(const uint8_t* data, std::size_t size) {
    // The old picture is dropped first, so a failed decode leaves the image empty with the reason
    // in the error text.
    width_ = height_ = 0;
    data_.clear();
    error_.clear();
    if (data == nullptr || size == 0) {
        error_ = "no data";
        return false;
    }
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error_ = "file too large";
        return false;
    }
    if (!pngChunksFit(data, size)) {
        error_ = "damaged PNG: a chunk is longer than the file";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header is checked before decoding so that an oversized picture is refused before its
    // pixels are allocated. If the header cannot be read, the load below fails and supplies the
    // reason.
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) != 0 &&
        (width > kMaxSide || height > kMaxSide)) {
        error_ = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used further.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        error_ = reason != nullptr && *reason != '\0' ? reason : "cannot decode";  // the library may give no reason
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The pixels are copied because the decoder's buffer must go back through its own free
    // function.
    data_.assign(pixels, pixels + bytes);
    stbi_image_free(pixels);
    width_ = width;
    height_ = height;
    return true;
}

bool Image::initWithImageFile(const std::string& fullPath) {
    // Through FileUtils, so pictures packed with the application are found too.
    const std::optional<std::vector<uint8_t>> bytes = FileUtils::shared().readFile(fullPath);
    if (!bytes) {
        width_ = height_ = 0;
        data_.clear();
        error_ = "cannot open the file";
        return false;
    }
    return initWithImageData(bytes->data(), bytes->size());
}

// A mismatch leaves the previous picture in place, unlike a failed decode. The product is formed
// in size_t because sides are not limited here: 40000 x 40000 x 4 would overflow an int.
bool Image::initWithRawData(int width, int height, std::vector<uint8_t> rgba) {
    error_.clear();
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error_ = "raw data does not match its size";
        return false;
    }
    width_ = width;
    height_ = height;
    data_ = std::move(rgba);
    return true;
}

bool Image::saveToPng(const std::string& path) const {
    if (isEmpty()) {
        logWarning("Image: nothing to save to %s", path.c_str());
        return false;
    }
    // The last argument is the bytes per row: rows are packed without padding, so 100 pixels take
    // 400 bytes.
    if (stbi_write_png(path.c_str(), width_, height_, 4, data_.data(), width_ * 4) == 0) {
        logWarning("Image: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace hx
