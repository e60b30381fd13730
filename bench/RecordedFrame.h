#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/backends/render/Renderer.h"

namespace hx::bench {

// The draw calls of one frame as the engine gave them to its renderer: each call's texture (by
// the file it was read from), blend and world quads. Written as text so that a peer engine can
// draw the same frame (bench/peer/main.lua reads it):
//
//   hxframe 1
//   view WIDTH HEIGHT                      the view in points (the surface has as many pixels)
//   texture PATH | texture -               one line a texture, numbered from 0 in order; - for none
//   call TEXTURE SOURCE DESTINATION COUNT  a draw call: texture number, GL blend factors, quads
//   quad x y u v r g b a (x 4)             its quads, corners bottom left, bottom right, top left,
//                                          top right; points y up, texture coordinates v down
struct RecordedFrame {
    struct Call {
        int texture = -1;  // index into textures, -1 for none
        BlendFunc blend;
        std::vector<TexturedQuad> quads;
    };

    Size view;
    std::vector<std::string> textures;  // file paths
    std::vector<Call> calls;

    [[nodiscard]] std::size_t quadCount() const {
        std::size_t count = 0;
        for (const Call& call : calls) {
            count += call.quads.size();
        }
        return count;
    }

    bool write(const std::string& path) const {
        std::ofstream out(path);
        out << "hxframe 1\nview " << view.width << ' ' << view.height << '\n';
        for (const std::string& texture : textures) {
            out << "texture " << (texture.empty() ? "-" : texture) << '\n';
        }
        out.precision(9);
        for (const Call& call : calls) {
            out << "call " << call.texture << ' ' << call.blend.source << ' ' << call.blend.destination << ' '
                << call.quads.size() << '\n';
            for (const TexturedQuad& quad : call.quads) {
                out << "quad";
                for (int corner = 0; corner < 4; ++corner) {
                    const Color4B& color = quad.color[corner];
                    out << ' ' << quad.position[corner].x << ' ' << quad.position[corner].y << ' '
                        << quad.texCoord[corner].x << ' ' << quad.texCoord[corner].y << ' ' << int{color.r} << ' '
                        << int{color.g} << ' ' << int{color.b} << ' ' << int{color.a};
                }
                out << '\n';
            }
        }
        return static_cast<bool>(out);
    }

    // False when the file cannot be read or is not such a frame.
    bool read(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        if (!std::getline(in, line) || line != "hxframe 1") {
            return false;
        }
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "view") {
                words >> view.width >> view.height;
            } else if (kind == "texture") {
                std::string texture;
                std::getline(words >> std::ws, texture);
                textures.push_back(texture == "-" ? "" : texture);
            } else if (kind == "call") {
                Call call;
                std::size_t count = 0;
                words >> call.texture >> call.blend.source >> call.blend.destination >> count;
                calls.push_back(std::move(call));
            } else if (kind == "quad" && !calls.empty()) {
                calls.back().quads.push_back(readQuad(words));
            }
            if (words.fail()) {
                return false;
            }
        }
        return true;
    }

private:
    static TexturedQuad readQuad(std::istringstream& words) {
        TexturedQuad quad{};
        for (int corner = 0; corner < 4; ++corner) {
            int r = 0;
            int g = 0;
            int b = 0;
            int a = 0;
            words >> quad.position[corner].x >> quad.position[corner].y >> quad.texCoord[corner].x >>
                quad.texCoord[corner].y >> r >> g >> b >> a;
            quad.color[corner] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                  static_cast<uint8_t>(a)};
        }
        return quad;
    }
};

// A renderer that keeps the draw calls of the frames it is given (the last one whole).
class FrameRecorder : public Renderer {
public:
    void beginFrame(Size viewSizeInPoints, Color4B /*clearColor*/) override {
        frame_ = RecordedFrame{};
        frame_.view = viewSizeInPoints;
        textureIndex_.clear();
    }
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override {
        countDrawCall(count);
        frame_.calls.push_back({indexOf(texture), blend, std::vector<TexturedQuad>(quads, quads + count)});
    }
    void endFrame() override { finishCounting(); }

    [[nodiscard]] const RecordedFrame& frame() const { return frame_; }

private:
    int indexOf(const Texture2D* texture) {
        if (texture == nullptr) {
            return -1;
        }
        for (std::size_t i = 0; i < textureIndex_.size(); ++i) {
            if (textureIndex_[i] == texture) {
                return static_cast<int>(i);
            }
        }
        textureIndex_.push_back(texture);
        frame_.textures.push_back(texture->getPath());
        return static_cast<int>(textureIndex_.size()) - 1;
    }

    RecordedFrame frame_;
    std::vector<const Texture2D*> textureIndex_;
};

}  // namespace hx::bench
