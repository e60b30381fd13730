#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/backends/gles2/Gles2Context.h"
#include "engine/backends/gles2/Gles2QuadProgram.h"
#include "engine/backends/render/Renderer.h"

namespace hx {

class Gles2TextureHandle;
struct Gles2TextureRegistry;

// Renders through OpenGL ES 2.0 into the framebuffer bound when a frame begins, in the context
// that is current on the calling thread. The host makes that context (on the device the
// GLSurfaceView's, on the desktop an EglOffscreenContext) and tells the renderer its size in
// pixels. Points (y up) fill the surface, scaled from the view size given to beginFrame, so the
// picture stands as the SDL renderer's does.
//
// The program and the buffers are made when the renderer is created, the textures on first use.
// Textures upload through the Texture2D backend handle slot, again when their pixels change, and
// are deleted (at the next frame) after the texture dies. When the context is lost,
// `forgetGlObjects` drops every GL object without a GL call; the next frame makes them again.
class Gles2Renderer : public Renderer {
public:
    // GLES2 indices are 16 bits; a larger drawQuads is split into several glDrawElements.
    static constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4 - 1;

    // A renderer on the context current on this thread, whose surface is `surfaceWidth` x
    // `surfaceHeight` pixels; nullptr (logged) when no shader program can be made there (no
    // context is current, or it is not OpenGL ES 2.0).
    static std::unique_ptr<Gles2Renderer> createForCurrentContext(int surfaceWidth, int surfaceHeight);
    // The same on `context`, which the renderer keeps and makes current whenever it uses GL.
    static std::unique_ptr<Gles2Renderer> createOwningContext(std::unique_ptr<Gles2Context> context, int surfaceWidth,
                                                              int surfaceHeight);

    // Deletes the GL objects still held: its context must be current (an owned one is made
    // current), or the objects forgotten first.
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // The surface changed size (pixels; sizes of 0 or less are ignored).
    void setSurfaceSize(int width, int height);
    [[nodiscard]] int surfaceWidth() const { return surfaceWidth_; }
    [[nodiscard]] int surfaceHeight() const { return surfaceHeight_; }

    // The context is gone (a recreated surface on the device): forget every GL object without
    // touching GL. Textures upload again when next drawn.
    void forgetGlObjects();
    // Deletes every GL object now, in the current context; the next frame makes them again.
    void releaseGlObjects();

    void beginFrame(Size viewSizeInPoints, Color4B clearColor) override;
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override;
    void endFrame() override;

    // The bound framebuffer's pixels (opaque RGBA, top row first), read with glReadPixels; empty
    // before the first frame. On a double-buffered surface call it before the buffers swap.
    [[nodiscard]] Image captureFrame() override;

private:
    struct Vertex {
        GLfloat x, y, u, v;
        Color4B color;
    };

    Gles2Renderer(std::unique_ptr<Gles2Context> context, int surfaceWidth, int surfaceHeight);
    // True when there is no owned context or it is now current.
    bool makeOwnContextCurrent();
    // Makes what is missing of the program and buffers; false (logged once) when it cannot.
    bool prepareGlObjects();
    void setFrameState();
    void deleteQueuedTextures();
    void ensureIndexCapacity(std::size_t quads);
    void bindTexture(GLuint name);
    void applyBlend(BlendFunc blend);
    // The GL texture for `texture` (a white texel for none), uploaded if new or changed; 0 when
    // it cannot be made.
    GLuint textureFor(Texture2D* texture);
    // A new handle of this context on `texture` (name 0 when GL cannot hold it), bound.
    Gles2TextureHandle& attachHandle(Texture2D& texture);
    // Uploads the pixels into the bound texture of `handle`.
    void upload(Gles2TextureHandle& handle, const Texture2D& texture);
    [[nodiscard]] bool fitsTextureLimit(int width, int height) const;
    GLuint whiteTexture();
    void drawChunk(const TexturedQuad* quads, std::size_t count);
    void forgetGlNames();

    // Declared first, so that it goes last: the GL objects are deleted in it.
    std::unique_ptr<Gles2Context> ownedContext_;
    std::shared_ptr<Gles2TextureRegistry> textures_;
    Gles2QuadProgram program_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t indexCapacityQuads_ = 0;
    GLuint whiteTexture_ = 0;
    GLint maxTextureSize_ = 0;
    bool glBroken_ = false;  // the program cannot be built: frames draw nothing

    int surfaceWidth_;
    int surfaceHeight_;
    bool frameDrawn_ = false;
    bool inFrame_ = false;
    GLuint boundTexture_ = 0;
    BlendFunc appliedBlend_;
    bool blendApplied_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace hx
