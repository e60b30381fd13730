/*
 * Compiles, links and selects the shader pair that draws coloured, textured quads. `build` makes
 * the program in the current context, `use` selects it for a view size, and `release` or `forget`
 * ends it, with or without GL calls. The vertex shader maps points to clip space by one scale and
 * one offset; the fragment shader multiplies the vertex colour by its own alpha before it meets
 * the texel, which is premultiplied already.
 */
#include "engine/backends/gles2/Gles2QuadProgram.h"

#include <string>

#include "engine/base/Log.h"

namespace hx {

namespace {

// Points to clip space as a scale and an offset; y stays up, as in the engine.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_toClip;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texture coordinates of large atlases need more than mediump's 11 bits where highp exists.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

// The info log of a shader or a program, read with the matching pair of GL calls.
std::string infoLog(GLuint object, void (*getLength)(GLuint, GLenum, GLint*),
                    void (*getText)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero byte. An empty log may report 0, and one
    // byte is then still allocated so that GL has room for the terminator.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getText(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    // Going through c_str cuts the text at its first zero byte, so the terminator and padding do
    // not end up in the string.
    return text.c_str();
}

std::string shaderLog(GLuint shader) {
    return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string programLog(GLuint program) {
    return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

// A compiled shader, or 0 (logged).
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        log("Gles2Renderer: cannot create a shader (GL error 0x%x)", glGetError());
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        log("Gles2Renderer: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
            shaderLog(shader).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// After `release` or `forget` this makes no GL call; with a program still held, its context must
// be current.
Gles2QuadProgram::~Gles2QuadProgram() {
    release();
}

bool Gles2QuadProgram::build() {
    // Building again replaces the old program; if that fails, `isBuilt` stays false.
    release();
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) {
        // glDeleteShader ignores 0, so the one that did compile is freed whichever failed.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at link time, so they are bound before it. They must match the
    // attribute indices the renderer sets its vertex pointers with.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    // The program keeps the shaders it needs.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log("Gles2Renderer: the quad program does not link: %s", programLog(program).c_str());
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    toClipUniform_ = glGetUniformLocation(program, "u_toClip");
    // glUniform calls act on the program in use, hence this call first. The sampler keeps texture
    // unit 0 for the life of the program.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

void Gles2QuadProgram::release() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    forget();
}

void Gles2QuadProgram::forget() {
    program_ = 0;
    toClipUniform_ = -1;
}

void Gles2QuadProgram::use(float viewWidth, float viewHeight) const {
    glUseProgram(program_);
    // For a view 480 wide the scale is 2 / 480: x = 0 lands on -1, 240 on 0 and 480 on 1. A size
    // of zero or less gets scale 1, which avoids dividing by zero.
    const float sx = viewWidth > 0 ? 2.0f / viewWidth : 1.0f;
    const float sy = viewHeight > 0 ? 2.0f / viewHeight : 1.0f;
    glUniform4f(toClipUniform_, sx, sy, -1.0f, -1.0f);
}

}  // namespace hx
