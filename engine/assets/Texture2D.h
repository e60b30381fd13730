#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace hx {

class Image;

// A picture in memory, ready to draw: premultiplied RGBA pixels, rows from the top.
// Points and pixels are the same unit. A render backend attaches its own object (a GPU
// texture) through the backend handle and re-uploads when the pixels' version changes.
class Texture2D : public Ref {
public:
    // What a renderer keeps with a texture; destroyed with the texture or when replaced.
    class BackendHandle {
    public:
        virtual ~BackendHandle() = default;
    };

    // Autoreleased; nullptr for an empty image.
    static Texture2D* createWithImage(const Image& image);
    // Autoreleased; `premultipliedRgba` must hold width x height x 4 bytes.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> premultipliedRgba);

    Texture2D() = default;
    ~Texture2D() override;

    // Turns straight-alpha RGBA into premultiplied RGBA (safe on any thread).
    static void premultiplyAlpha(std::vector<uint8_t>& rgba);

    // Premultiplies the image's straight alpha.
    bool initWithImage(const Image& image);
    bool initWithPixels(int width, int height, std::vector<uint8_t> premultipliedRgba);

    [[nodiscard]] int getPixelsWide() const { return width_; }
    [[nodiscard]] int getPixelsHigh() const { return height_; }
    [[nodiscard]] Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    [[nodiscard]] bool hasPremultipliedAlpha() const { return true; }

    [[nodiscard]] const std::vector<uint8_t>& getPixels() const { return pixels_; }
    // For textures drawn into (render textures): change the pixels, then `markPixelsChanged`.
    [[nodiscard]] std::vector<uint8_t>& getMutablePixels() { return pixels_; }
    void markPixelsChanged() { ++pixelsVersion_; }
    // Grows by one with every change of the pixels.
    [[nodiscard]] uint64_t getPixelsVersion() const { return pixelsVersion_; }
    [[nodiscard]] std::size_t getMemoryBytes() const { return pixels_.size(); }

    [[nodiscard]] BackendHandle* getBackendHandle() const { return backendHandle_.get(); }
    void setBackendHandle(std::unique_ptr<BackendHandle> handle);

    // The full path the texture came from (its key in the texture cache), empty when made in memory.
    [[nodiscard]] const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t pixelsVersion_ = 0;
    std::unique_ptr<BackendHandle> backendHandle_;
    std::string path_;
};

}  // namespace hx
