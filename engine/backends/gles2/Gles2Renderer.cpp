/*
 * Draws batches of textured quads through one shader program, one vertex buffer and one index
 * buffer. A frame runs `beginFrame`, any number of `drawQuads`, then `endFrame`; `inFrame_` tells
 * the draw calls whether GL is usable. Textures upload when first drawn and again when their pixel
 * version changes, through a handle kept on the texture. A registry shared with those handles
 * counts context generations and collects names to delete. The bound texture and blend factors are
 * cached to skip repeated GL calls, so each change has to go through `bindTexture` and
 * `applyBlend`.
 */
#include "engine/backends/gles2/Gles2Renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/assets/Texture2D.h"
#include "engine/backends/gles2/Gles2TextureHandle.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

static_assert(sizeof(Color4B) == 4, "quad colours go to GL as four bytes");

constexpr std::array<GLenum, 11> kBlendFactors = {GL_ZERO,
                                                  GL_ONE,
                                                  GL_SRC_COLOR,
                                                  GL_ONE_MINUS_SRC_COLOR,
                                                  GL_SRC_ALPHA,
                                                  GL_ONE_MINUS_SRC_ALPHA,
                                                  GL_DST_ALPHA,
                                                  GL_ONE_MINUS_DST_ALPHA,
                                                  GL_DST_COLOR,
                                                  GL_ONE_MINUS_DST_COLOR,
                                                  GL_SRC_ALPHA_SATURATE};

// OpenGL ES 2.0 takes GL_SRC_ALPHA_SATURATE as a source factor but not as a destination.
bool isBlendFactor(uint32_t value, bool asSource) {
    if (value == GL_SRC_ALPHA_SATURATE) {
        return asSource;
    }
    return std::find(kBlendFactors.begin(), kBlendFactors.end(), value) != kBlendFactors.end();
}

// The factors that compose the shader's premultiplied output as `blend` composes straight
// colour: its source already carries the alpha, so "source alpha" becomes "one". Unknown
// factors draw as ordinary premultiplied blending.
BlendFunc premultipliedFactors(BlendFunc blend) {
    if (!isBlendFactor(blend.source, true) || !isBlendFactor(blend.destination, false)) {
        return BlendFunc::alphaPremultiplied();
    }
    // Straight blending (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) becomes (GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA). Keeping the source factor would multiply by alpha twice: white at
    // alpha 0.5 would add 0.25 instead of 0.5.
    if (blend.source == GL_SRC_ALPHA) {
        blend.source = GL_ONE;
    }
    return blend;
}

// Corners bottom-left, bottom-right, top-left, top-right: two triangles a quad.
std::vector<GLushort> quadIndices(std::size_t quads) {
    std::vector<GLushort> indices;
    indices.reserve(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        // Quad 1 starts at vertex 4 and gets 4, 5, 6, 5, 7, 6. Indices have 16 bits, so the last
        // quad they can reach is number 16383, whose last corner is 65535.
        const auto first = static_cast<GLushort>(q * 4);
        for (const GLushort corner : {0, 1, 2, 1, 3, 2}) {
            indices.push_back(static_cast<GLushort>(first + corner));
        }
    }
    return indices;
}

// Acts on the bound texture. OpenGL ES 2.0 samples sizes that are not powers of two just with
// clamped edges and no mipmap filter, and GL's defaults are repeat and a mipmap filter.
void setTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Drains GL's error flags; the first one, or GL_NO_ERROR.
GLenum takeGlError() {
    const GLenum first = glGetError();
    // The bound keeps this from spinning forever in a context that reports an error on each call.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
}

// An offset into the bound buffer, as GL takes it: in the place of a pointer.
const void* bufferOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr): GL's convention
}

std::string describe(const Texture2D& texture) {
    return texture.getPath().empty() ? "a texture made in memory" : texture.getPath();
}

}  // namespace

std::unique_ptr<Gles2Renderer> Gles2Renderer::createForCurrentContext(int surfaceWidth, int surfaceHeight) {
    return createOwningContext(nullptr, surfaceWidth, surfaceHeight);
}

std::unique_ptr<Gles2Renderer> Gles2Renderer::createOwningContext(std::unique_ptr<Gles2Context> context,
                                                                  int surfaceWidth, int surfaceHeight) {
    std::unique_ptr<Gles2Renderer> renderer(new Gles2Renderer(std::move(context), surfaceWidth, surfaceHeight));
    // The order matters: GL objects can be made only once the context is current.
    if (!renderer->makeOwnContextCurrent() || !renderer->prepareGlObjects()) {
        renderer->forgetGlObjects();  // whatever was made belongs to a context we cannot use
        return nullptr;
    }
    return renderer;
}

Gles2Renderer::Gles2Renderer(std::unique_ptr<Gles2Context> context, int surfaceWidth, int surfaceHeight)
    : ownedContext_(std::move(context)),
      textures_(std::make_shared<Gles2TextureRegistry>()),
      surfaceWidth_(std::max(surfaceWidth, 0)),
      surfaceHeight_(std::max(surfaceHeight, 0)) {}

// Deleting GL objects needs their context. The registry is shared with the handles and can outlive
// the renderer, so the flag tells whoever still holds it that the renderer is gone.
Gles2Renderer::~Gles2Renderer() {
    if (makeOwnContextCurrent()) {
        releaseGlObjects();
    }
    textures_->rendererAlive = false;
}

// Without an owned context this reports success unchecked: the host has to keep its own context
// current.
bool Gles2Renderer::makeOwnContextCurrent() {
    return ownedContext_ == nullptr || ownedContext_->makeCurrent();
}

void Gles2Renderer::setSurfaceSize(int width, int height) {
    // A size that is not positive is ignored and the last usable one stays.
    if (width <= 0 || height <= 0) {
        return;
    }
    surfaceWidth_ = width;
    surfaceHeight_ = height;
}

// Makes no GL call. Zeroed names lead `prepareGlObjects` to build everything anew, and clearing
// `glBroken_` gives a new context a fresh try at the shaders.
void Gles2Renderer::forgetGlNames() {
    program_.forget();
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    indexCapacityQuads_ = 0;
    whiteTexture_ = 0;
    maxTextureSize_ = 0;
    boundTexture_ = 0;
    blendApplied_ = false;
    glBroken_ = false;
    // Every handle of the old context turns stale; its textures upload again when drawn.
    ++textures_->generation;
    textures_->liveNames.clear();
    textures_->namesToDelete.clear();
}

void Gles2Renderer::forgetGlObjects() {
    forgetGlNames();
    frameDrawn_ = false;  // the old surface's pixels are gone too
}

// Needs the context current. The queue goes first, because `forgetGlNames` at the end empties it
// without deleting anything.
void Gles2Renderer::releaseGlObjects() {
    deleteQueuedTextures();
    program_.release();
    for (const GLuint buffer : {vertexBuffer_, indexBuffer_}) {
        if (buffer != 0) {
            glDeleteBuffers(1, &buffer);
        }
    }
    if (whiteTexture_ != 0) {
        glDeleteTextures(1, &whiteTexture_);
    }
    // The textures still alive lose their GL copies; their stale handles upload again if drawn.
    std::vector<GLuint>& live = textures_->liveNames;
    if (!live.empty()) {
        glDeleteTextures(static_cast<GLsizei>(live.size()), live.data());
    }
    forgetGlNames();
}

void Gles2Renderer::deleteQueuedTextures() {
    std::vector<GLuint>& names = textures_->namesToDelete;
    if (names.empty()) {
        return;
    }
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    // GL unbinds a texture that is deleted while bound, so the cache follows. Otherwise a new
    // texture given the same name would pass for bound already and `bindTexture` would skip it.
    if (std::find(names.begin(), names.end(), boundTexture_) != names.end()) {
        boundTexture_ = 0;
    }
    names.clear();
}

// Runs at creation and at the start of each frame, making just what is missing. After a failed
// build `glBroken_` stops the frames from compiling and logging again until the GL names are
// forgotten.
bool Gles2Renderer::prepareGlObjects() {
    if (glBroken_) {
        return false;
    }
    if (!program_.isBuilt()) {
        // Clears errors left over from earlier calls, so that they do not show up in the messages
        // of this build.
        takeGlError();
        if (!program_.build()) {
            log("Gles2Renderer: no shader program in this context; frames draw nothing until it is re-created");
            glBroken_ = true;
            return false;
        }
        // The limit belongs to the context, so it is read along with each new program.
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    }
    if (vertexBuffer_ == 0) {
        glGenBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ == 0) {
        glGenBuffers(1, &indexBuffer_);
        // A new buffer has no store yet, so the next draw must fill it.
        indexCapacityQuads_ = 0;
    }
    return true;
}

// Sets all the state the draws rely on, each frame anew, since a host that shares the context may
// have changed it in between.
void Gles2Renderer::setFrameState() {
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glActiveTexture(GL_TEXTURE0);
    // glVertexAttribPointer remembers the buffer bound at the time of the call, so the vertex
    // buffer is bound before the pointers are set. Both buffers then stay bound for the uploads in
    // `drawChunk` and `ensureIndexCapacity`.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(Gles2QuadProgram::kPositionAttribute);
    glEnableVertexAttribArray(Gles2QuadProgram::kTexCoordAttribute);
    glEnableVertexAttribArray(Gles2QuadProgram::kColorAttribute);
    glVertexAttribPointer(Gles2QuadProgram::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(offsetof(Vertex, x)));
    glVertexAttribPointer(Gles2QuadProgram::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(Gles2QuadProgram::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(offsetof(Vertex, color)));
    // Whatever the host bound last is unknown to us.
    boundTexture_ = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    // The cached factors are no longer trusted, so the first draw of the frame sets them again.
    blendApplied_ = false;
}

void Gles2Renderer::beginFrame(Size viewSizeInPoints, Color4B clearColor) {
    // When this fails, the draws of the frame are still counted but do nothing in GL.
    inFrame_ = makeOwnContextCurrent() && prepareGlObjects();
    if (!inFrame_) {
        return;
    }
    deleteQueuedTextures();
    // Comes before the clear, which obeys the colour mask and the scissor test.
    setFrameState();
    program_.use(viewSizeInPoints.width, viewSizeInPoints.height);
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    frameDrawn_ = true;
}

// Grows the index buffer, which must be bound. The pattern is the same for each draw, so it is
// written again only for a larger batch. From a capacity of 100, a request for 120 gives 200 and
// one for 300 gives 300, up to the limit of kMaxQuadsPerDraw, which callers must not exceed.
void Gles2Renderer::ensureIndexCapacity(std::size_t quads) {
    if (quads <= indexCapacityQuads_) {
        return;
    }
    const std::size_t capacity = std::min(kMaxQuadsPerDraw, std::max(quads, indexCapacityQuads_ * 2));
    const std::vector<GLushort> indices = quadIndices(capacity);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    indexCapacityQuads_ = capacity;
}

void Gles2Renderer::bindTexture(GLuint name) {
    if (name != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
}

void Gles2Renderer::applyBlend(BlendFunc blend) {
    const BlendFunc factors = premultipliedFactors(blend);
    // The comparison uses the converted factors, so two blend modes that convert to the same pair
    // cost one GL call.
    if (blendApplied_ && factors == appliedBlend_) {
        return;
    }
    glBlendFunc(factors.source, factors.destination);
    appliedBlend_ = factors;
    blendApplied_ = true;
}

// A single white texel leaves the vertex colour unchanged, so quads without a texture go through
// the same shader. It is made on first use.
GLuint Gles2Renderer::whiteTexture() {
    if (whiteTexture_ == 0) {
        const std::array<uint8_t, 4> white = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture_);
        bindTexture(whiteTexture_);
        setTextureParameters();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    }
    return whiteTexture_;
}

// Gives the texture a new handle for this context, in place of the one it had. The handle is made
// even when the size does not fit: name 0 then marks the texture as undrawable.
Gles2TextureHandle& Gles2Renderer::attachHandle(Texture2D& texture) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    GLuint name = 0;
    if (fitsTextureLimit(width, height)) {
        glGenTextures(1, &name);
    } else {
        // Remembered as failed, so the next frames do not try again.
        log("Gles2Renderer: %s is %d x %d pixels; this GL takes textures up to %d", describe(texture).c_str(), width,
            height, maxTextureSize_);
    }
    auto made = std::make_unique<Gles2TextureHandle>(textures_, name);
    // The reference is taken before the move, which passes on ownership but leaves the object
    // where it is.
    Gles2TextureHandle& handle = *made;
    texture.setBackendHandle(std::move(made));
    if (name != 0) {
        bindTexture(name);
        setTextureParameters();
    }
    return handle;
}

bool Gles2Renderer::fitsTextureLimit(int width, int height) const {
    return width > 0 && height > 0 && width <= maxTextureSize_ && height <= maxTextureSize_;
}

// Expects the handle's texture to be bound already, as `textureFor` does just before.
void Gles2Renderer::upload(Gles2TextureHandle& handle, const Texture2D& texture) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    // Marked as done before anything can fail, so a failed upload is not tried and logged again
    // each frame, but waits until the pixels change.
    handle.uploaded = true;
    handle.uploadedVersion = texture.getPixelsVersion();
    if (!fitsTextureLimit(width, height)) {
        log("Gles2Renderer: %s grew to %d x %d pixels, beyond this GL's %d", describe(texture).c_str(), width, height,
            maxTextureSize_);
        return;
    }
    const uint8_t* pixels = texture.getPixels().data();
    // Drained first, so an error found below comes from this upload.
    takeGlError();
    // The same size overwrites the existing store; a different one needs a new store, whose size
    // is then remembered.
    if (width == handle.uploadedWidth && height == handle.uploadedHeight) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        handle.uploadedWidth = width;
        handle.uploadedHeight = height;
    }
    if (const GLenum error = takeGlError(); error != GL_NO_ERROR) {
        log("Gles2Renderer: cannot upload %s (%d x %d): GL error 0x%x", describe(texture).c_str(), width, height,
            error);
    }
}

// Binds the texture to draw with, uploading it if needed, and returns its name. The result 0 means
// that this texture cannot be drawn, and `drawQuads` skips the batch.
GLuint Gles2Renderer::textureFor(Texture2D* texture) {
    if (texture == nullptr) {
        const GLuint white = whiteTexture();
        bindTexture(white);
        return white;
    }
    // The cast gives null for a texture without a handle and for a handle of another type; both
    // get a new one, as does a stale handle.
    auto* handle = dynamic_cast<Gles2TextureHandle*>(texture->getBackendHandle());
    if (handle == nullptr || !handle->isCurrentIn(textures_.get())) {
        handle = &attachHandle(*texture);
    }
    if (handle->name() == 0) {
        return 0;
    }
    bindTexture(handle->name());
    // Versions are compared for being different, not for being newer.
    if (!handle->uploaded || handle->uploadedVersion != texture->getPixelsVersion()) {
        upload(*handle, *texture);
    }
    return handle->name();
}

void Gles2Renderer::drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) {
    if (quads == nullptr || count == 0) {
        return;
    }
    // Counted before the checks on GL, so the numbers do not depend on whether a context works. A
    // batch split into several chunks below is reported once.
    countDrawCall(count);
    if (!inFrame_) {
        return;
    }
    if (textureFor(texture) == 0) {
        return;
    }
    applyBlend(blend);
    // Two and a half times kMaxQuadsPerDraw becomes two full draws and one of the remaining half.
    for (std::size_t first = 0; first < count; first += kMaxQuadsPerDraw) {
        drawChunk(quads + first, std::min(kMaxQuadsPerDraw, count - first));
    }
}

void Gles2Renderer::drawChunk(const TexturedQuad* quads, std::size_t count) {
    // Clearing keeps the allocation, so later chunks reuse its memory.
    vertices_.clear();
    for (std::size_t q = 0; q < count; ++q) {
        for (int corner = 0; corner < 4; ++corner) {
            // Four vertices a quad, in the corner order that `quadIndices` assumes.
            vertices_.push_back({quads[q].position[corner].x, quads[q].position[corner].y, quads[q].texCoord[corner].x,
                                 quads[q].texCoord[corner].y, quads[q].color[corner]});
        }
    }
    ensureIndexCapacity(count);
    // A new store each call: the driver need not wait for the previous draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // With an index buffer bound, the null pointer means offset 0. Each chunk uploads its vertices
    // from 0 on, so the start of the index pattern fits them all.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
}

// Closes the counting even when nothing could be drawn. It flushes the commands but swaps no
// buffers.
void Gles2Renderer::endFrame() {
    finishCounting();
    if (inFrame_) {
        glFlush();
    }
    inFrame_ = false;
}

// Reads the surface back as RGBA with the top row first. The image stays as constructed when no
// frame was drawn in this surface, its size is zero, the context cannot be made current or the
// read fails.
Image Gles2Renderer::captureFrame() {
    Image image;
    if (!frameDrawn_ || surfaceWidth_ <= 0 || surfaceHeight_ <= 0 || !makeOwnContextCurrent()) {
        return image;
    }
    const auto rowBytes = static_cast<std::size_t>(surfaceWidth_) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(surfaceHeight_));
    takeGlError();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, surfaceWidth_, surfaceHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum error = takeGlError(); error != GL_NO_ERROR) {
        log("Gles2Renderer: cannot read the frame back: GL error 0x%x", error);
        return image;
    }
    // GL's rows start at the bottom; pictures' at the top. A screen is opaque.
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < surfaceHeight_; ++row) {
        const auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row));
        // In a picture 3 rows high, GL's row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() +
                      static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(surfaceHeight_ - 1 - row)));
    }
    // Alpha is the last of each pixel's four bytes: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    image.initWithRawData(surfaceWidth_, surfaceHeight_, std::move(topDown));
    return image;
}

}  // namespace hx
