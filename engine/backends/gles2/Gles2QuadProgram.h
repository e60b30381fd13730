#pragma once

#include <GLES2/gl2.h>

namespace hx {

// The one shader program of the GLES2 renderer: textured quads whose texels are premultiplied,
// multiplied by a straight vertex colour (tint and opacity), giving premultiplied output.
class Gles2QuadProgram {
public:
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kTexCoordAttribute = 1;
    static constexpr GLuint kColorAttribute = 2;

    Gles2QuadProgram() = default;
    ~Gles2QuadProgram();
    Gles2QuadProgram(const Gles2QuadProgram&) = delete;
    Gles2QuadProgram& operator=(const Gles2QuadProgram&) = delete;

    // Compiles and links in the current context; false (logged) on failure.
    bool build();
    // Deletes the program (the context must be current).
    void release();
    // Drops the program without GL calls: its context is gone.
    void forget();

    [[nodiscard]] bool isBuilt() const { return program_ != 0; }
    // Makes the program current with points (0, 0)..(width, height) filling the viewport.
    void use(float viewWidth, float viewHeight) const;

private:
    GLuint program_ = 0;
    GLint toClipUniform_ = -1;
};

}  // namespace hx
