#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hx {

// A decoded picture: 8-bit RGBA with straight (not premultiplied) alpha, rows from the top.
// Decodes PNG and JPEG (and the other formats stb_image knows) from bytes or from a file.
class Image {
public:
    // Larger pictures are refused: no texture of the game comes near, and a forged header
    // must not make us allocate gigabytes.
    static constexpr int kMaxSide = 16384;

    struct PixelSize {
        int width = 0;
        int height = 0;
    };
    // The size a picture file would decode to, read from its header alone (no decode); nothing
    // when the file cannot be read or is no picture of an accepted size.
    [[nodiscard]] static std::optional<PixelSize> sizeOfFile(const std::string& fullPath);

    Image() = default;

    // False (with `getError()` saying why) when the bytes are not a picture.
    bool initWithImageData(const uint8_t* data, std::size_t size);
    // Reads the file itself (full path, no FileUtils lookup), so it is safe on a worker thread.
    bool initWithImageFile(const std::string& fullPath);
    // Takes `width` x `height` RGBA pixels; false when the buffer has the wrong size.
    bool initWithRawData(int width, int height, std::vector<uint8_t> rgba);

    // Writes the picture as PNG; false (and logged) on failure.
    bool saveToPng(const std::string& path) const;

    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }
    [[nodiscard]] bool isEmpty() const { return data_.empty(); }
    [[nodiscard]] const std::vector<uint8_t>& getData() const { return data_; }
    [[nodiscard]] std::vector<uint8_t>& getMutableData() { return data_; }
    [[nodiscard]] const std::string& getError() const { return error_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
    std::string error_;
};

}  // namespace hx
