/*
 * Draws quads with SDL's 2D renderer, into a window or into a surface in memory. For a window,
 * beginFrame binds a target texture where SDL supports one, drawQuads rasterises at once, and
 * endFrame copies the target to the window and presents it. Off screen, beginFrame and drawQuads
 * only record, and the pixels are made when captureFrame or rasteriseRecordedFrameAgain asks for
 * them. Textures are converted to straight alpha and cached on the Texture2D in a handle, which
 * shares a Context with the renderer so that either may die first.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

namespace hx {

namespace {

// Only the size is checked here; the cast in rasterise also needs Color4B to hold its components
// in SDL_Color's order: r, g, b, a.
static_assert(sizeof(Color4B) == sizeof(SDL_Color), "quad colours pass to SDL as they are");

constexpr uint32_t kZero = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kSrcColor = 0x300;
constexpr uint32_t kDstColor = 0x306;

// The SDL blend mode that composes straight-alpha pixels as `blend` composes premultiplied ones.
SDL_BlendMode blendModeFor(BlendFunc blend) {
    // Decided by the destination factor alone, so {1, 1} and additive()'s {0x302, 1} both end
    // here.
    if (blend.destination == kOne) {
        return SDL_BLENDMODE_ADD;
    }
    // Both pairs give the product of source and destination, one through the source factor and the
    // other through the destination factor.
    if ((blend.source == kDstColor && blend.destination == kZero) ||
        (blend.source == kZero && blend.destination == kSrcColor)) {
        return SDL_BLENDMODE_MOD;
    }
    if (blend.source == kOne && blend.destination == kZero) {
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;  // (one or source alpha, one minus source alpha) and anything unknown
}

// Divides each colour by its alpha, rounding to nearest: colour 64 at alpha 128 gives (64 * 255 +
// 64) / 128 = 128. A colour larger than its alpha would pass 255 and is clamped. Alpha 0 gives
// black, which also avoids dividing by zero. Alpha itself is copied unchanged.
std::vector<uint8_t> straightAlpha(const std::vector<uint8_t>& premultiplied) {
    std::vector<uint8_t> out(premultiplied.size());
    for (std::size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
        const unsigned alpha = premultiplied[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            out[i + c] = alpha == 0
                             ? 0
                             : static_cast<uint8_t>(std::min(255u, (premultiplied[i + c] * 255u + alpha / 2) / alpha));
        }
        out[i + 3] = static_cast<uint8_t>(alpha);
    }
    return out;
}

// A texture's SDL copy, owned by one renderer.
class SdlTextureHandle : public Texture2D::BackendHandle {
public:
    SdlTextureHandle(std::shared_ptr<SdlRenderer::Context> context, SDL_Texture* texture, uint64_t version)
        : context_(std::move(context)), texture_(texture), version_(version) {}
    // A null renderer in the shared context means the SdlRenderer is gone and SDL has already
    // freed this texture with it; destroying it again would touch freed memory. A null texture_
    // records a creation that failed.
    ~SdlTextureHandle() override {
        if (texture_ != nullptr && context_->renderer != nullptr) {
            SDL_DestroyTexture(texture_);
        }
    }
    SdlTextureHandle(const SdlTextureHandle&) = delete;
    SdlTextureHandle& operator=(const SdlTextureHandle&) = delete;

    // Comparing addresses is enough: the handle keeps its Context alive, so a later renderer's
    // Context cannot take the same address.
    [[nodiscard]] bool belongsTo(const SdlRenderer::Context* context) const { return context_.get() == context; }
    [[nodiscard]] SDL_Texture* texture() const { return texture_; }
    [[nodiscard]] uint64_t version() const { return version_; }
    void setVersion(uint64_t version) { version_ = version; }

private:
    std::shared_ptr<SdlRenderer::Context> context_;
    SDL_Texture* texture_;
    uint64_t version_;
};

bool upload(SDL_Texture* sdlTexture, const Texture2D& texture) {
    const std::vector<uint8_t> pixels = straightAlpha(texture.getPixels());
    if (SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), texture.getPixelsWide() * 4) != 0) {
        log("SdlRenderer: cannot upload %s: %s", texture.getPath().c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        log("SdlRenderer: cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("SdlRenderer: an off-screen frame of %d x %d pixels is impossible", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log("SdlRenderer: cannot make an off-screen frame of %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        log("SdlRenderer: cannot make the software renderer: %s", SDL_GetError());
        // No SdlRenderer owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : context_(std::make_shared<Context>()), surface_(surface) {
    context_->renderer = renderer;
    updateOutputSize();
}

// The surface goes after the renderer that draws into it. frameTarget_ needs no call of its own,
// being one of the renderer's textures.
SdlRenderer::~SdlRenderer() {
    SDL_Renderer* renderer = context_->renderer;
    context_->renderer = nullptr;  // SDL frees the renderer's textures with it
    SDL_DestroyRenderer(renderer);
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

// Runs before bindFrameTarget in beginFrame: a changed size drops the old target here, and
// bindFrameTarget then makes one of the new size.
void SdlRenderer::updateOutputSize() {
    int width = 0;
    int height = 0;
    if (surface_ != nullptr) {
        width = surface_->w;
        height = surface_->h;
    } else {
        SDL_GetRendererOutputSize(context_->renderer, &width, &height);
    }
    if (width == outputWidth_ && height == outputHeight_) {
        return;
    }
    outputWidth_ = width;
    outputHeight_ = height;
    if (frameTarget_ != nullptr) {
        SDL_DestroyTexture(frameTarget_);
        frameTarget_ = nullptr;
    }
}

// Off screen, the surface itself keeps the pixels, so no target is needed. Where targets are
// unsupported or cannot be made, frameTarget_ stays null, drawing goes straight to the window, and
// captureFrame has nothing to read.
void SdlRenderer::bindFrameTarget() {
    SDL_Renderer* renderer = context_->renderer;
    if (surface_ != nullptr || SDL_RenderTargetSupported(renderer) == SDL_FALSE) {
        return;
    }
    if (frameTarget_ == nullptr && outputWidth_ > 0 && outputHeight_ > 0) {
        frameTarget_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
    }
    if (frameTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer, frameTarget_);
    }
}

void SdlRenderer::beginFrame(Size viewSizeInPoints, Color4B clearColor) {
    updateOutputSize();
    bindFrameTarget();
    // Pixels per point: an output 1920 pixels wide showing 960 points gives 2. An empty view falls
    // back to 1 instead of dividing by zero.
    scaleX_ = viewSizeInPoints.width > 0 ? static_cast<float>(outputWidth_) / viewSizeInPoints.width : 1;
    scaleY_ = viewSizeInPoints.height > 0 ? static_cast<float>(outputHeight_) / viewSizeInPoints.height : 1;
    framesDrawn_ = true;
    if (isOffscreen()) {
        recordedClear_ = clearColor;
        recordedCalls_.clear();
        recordedQuads_.clear();
        recordedFrameRasterised_ = false;
    } else {
        clearOutput(clearColor);
    }
}

void SdlRenderer::clearOutput(Color4B color) {
    SDL_Renderer* renderer = context_->renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer);
}

SDL_Texture* SdlRenderer::textureFor(Texture2D& texture) {
    // The slot may be empty or hold another backend's handle, and the cast gives null for both.
    // Those cases, and a handle from another SdlRenderer, lead to a new texture whose handle
    // replaces the old one.
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture.getBackendHandle());
    if (handle != nullptr && handle->belongsTo(context_.get())) {
        if (handle->texture() != nullptr && handle->version() != texture.getPixelsVersion()) {
            upload(handle->texture(), texture);
            // Set whether or not the upload worked, so a failed one is logged once and not
            // repeated until the pixels change again.
            handle->setVersion(texture.getPixelsVersion());
        }
        return handle->texture();
    }
    SDL_Texture* sdlTexture = SDL_CreateTexture(context_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                texture.getPixelsWide(), texture.getPixelsHigh());
    if (sdlTexture == nullptr) {
        // Remembered as failed, so the next frames do not try again.
        log("SdlRenderer: cannot make a %d x %d texture for %s: %s", texture.getPixelsWide(), texture.getPixelsHigh(),
            texture.getPath().c_str(), SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
        upload(sdlTexture, texture);
    }
    texture.setBackendHandle(std::make_unique<SdlTextureHandle>(context_, sdlTexture, texture.getPixelsVersion()));
    return sdlTexture;
}

void SdlRenderer::drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) {
    if (quads == nullptr || count == 0) {
        return;
    }
    countDrawCall(count);
    if (isOffscreen()) {
        // The call stores the index of its first quad, not a pointer, because recordedQuads_ may
        // move as it grows. The index is taken before the quads are appended: calls of 3 and then
        // 2 quads start at 0 and 3. The quads are copied, so the caller may reuse its array.
        recordedCalls_.push_back({texture, recordedQuads_.size(), count, blend});
        recordedQuads_.insert(recordedQuads_.end(), quads, quads + count);
    } else {
        rasterise(texture, quads, count, blend);
    }
}

void SdlRenderer::rasterise(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture != nullptr) {
        sdlTexture = textureFor(*texture);
        // The texture could not be made, so the whole batch is left out rather than drawn in plain
        // colour.
        if (sdlTexture == nullptr) {
            return;
        }
    }
    vertexXY_.clear();
    vertexUV_.clear();
    colors_.clear();
    indices_.clear();
    const float height = static_cast<float>(outputHeight_);
    for (std::size_t q = 0; q < count; ++q) {
        const int first = static_cast<int>(q * 4);
        for (int corner = 0; corner < 4; ++corner) {
            // Whole pixels: SDL draws axis-aligned quads as rectangles, rounding their position and size
            // apart, which leaves one-pixel seams between neighbours (nine-slice sprites) unless their
            // shared edges already fall on pixel boundaries.
            vertexXY_.push_back(std::round(quads[q].position[corner].x * scaleX_));
            // With an output 600 pixels high and a scale of 2, y = 50 points lands on row 500.
            vertexXY_.push_back(std::round(height - quads[q].position[corner].y * scaleY_));  // y up to y down
            vertexUV_.push_back(quads[q].texCoord[corner].x);
            vertexUV_.push_back(quads[q].texCoord[corner].y);
            colors_.push_back(quads[q].color[corner]);
        }
        // Corners bottom-left, bottom-right, top-left, top-right: two triangles.
        for (const int corner : {0, 1, 2, 1, 3, 2}) {
            // The second quad (first = 4) adds 4, 5, 6 and 5, 7, 6.
            indices_.push_back(first + corner);
        }
    }
    const SDL_BlendMode mode = blendModeFor(blend);
    SDL_Renderer* renderer = context_->renderer;
    // SDL takes the blend mode from the texture for textured geometry and from the renderer's draw
    // state for untextured geometry.
    if (sdlTexture != nullptr) {
        SDL_SetTextureBlendMode(sdlTexture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    const int vertices = static_cast<int>(count * 4);
    if (SDL_RenderGeometryRaw(renderer, sdlTexture, vertexXY_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(SDL_Color),
                              sdlTexture != nullptr ? vertexUV_.data() : nullptr, 2 * sizeof(float), vertices,
                              indices_.data(), static_cast<int>(indices_.size()), sizeof(int)) != 0) {
        log("SdlRenderer: drawing failed: %s", SDL_GetError());
    }
}

void SdlRenderer::rasteriseRecordedFrame() {
    // beginFrame resets this flag, so repeated captures of one recorded frame reuse the pixels
    // already drawn.
    if (recordedFrameRasterised_) {
        return;
    }
    rasteriseRecordedCalls(false);
}

// Ignores the flag that rasteriseRecordedFrame checks, so the same recording can be drawn again
// with or without the filter. The draw-call counters do not change, as they count in drawQuads.
void SdlRenderer::rasteriseRecordedFrameAgain(bool withoutTransparentQuads) {
    if (isOffscreen() && framesDrawn_) {
        rasteriseRecordedCalls(withoutTransparentQuads);
    }
}

void SdlRenderer::rasteriseRecordedCalls(bool withoutTransparentQuads) {
    recordedFrameRasterised_ = true;
    clearOutput(recordedClear_);
    for (const RecordedCall& call : recordedCalls_) {
        const TexturedQuad* quads = recordedQuads_.data() + call.firstQuad;
        std::size_t count = call.quadCount;
        // A quad is dropped only when all four corners have alpha 0; one visible corner keeps it,
        // since the colour blends across the quad. shownQuads_ is refilled for each call, so
        // rasterise must finish with it before the next one.
        if (withoutTransparentQuads) {
            shownQuads_.clear();
            std::copy_if(quads, quads + count, std::back_inserter(shownQuads_), [](const TexturedQuad& quad) {
                return std::any_of(std::begin(quad.color), std::end(quad.color),
                                   [](const Color4B& corner) { return corner.a != 0; });
            });
            quads = shownQuads_.data();
            count = shownQuads_.size();
        }
        if (count > 0) {
            rasterise(call.texture.get(), quads, count, call.blend);
        }
    }
    // SDL may queue drawing commands; flushing makes them reach the surface now.
    SDL_RenderFlush(context_->renderer);
}

void SdlRenderer::endFrame() {
    finishCounting();
    SDL_Renderer* renderer = context_->renderer;
    if (isOffscreen()) {
        return;  // rasterised when its pixels are asked for
    }
    if (frameTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Copied without blending, so alpha left in the target by the frame's drawing cannot let
        // the black clear show through.
        SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, frameTarget_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
}

Image SdlRenderer::captureFrame() {
    Image image;
    if (!framesDrawn_ || outputWidth_ <= 0 || outputHeight_ <= 0) {
        return image;
    }
    rasteriseRecordedFrame();
    SDL_Renderer* renderer = context_->renderer;
    // A window is read from its target texture, because the window's own buffer is not dependable
    // after presenting. The target is unbound again below, whether or not the read succeeds.
    if (surface_ == nullptr) {
        if (frameTarget_ == nullptr) {
            log("SdlRenderer: this window keeps no copy of its last frame");
            return image;
        }
        SDL_SetRenderTarget(renderer, frameTarget_);
    }
    // Widened before multiplying, so a large frame does not overflow int.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(outputWidth_) * static_cast<std::size_t>(outputHeight_) * 4);
    const int status = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), outputWidth_ * 4);
    if (surface_ == nullptr) {
        SDL_SetRenderTarget(renderer, nullptr);
    }
    if (status != 0) {
        log("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
        return image;
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // a screen is opaque
    }
    image.initWithRawData(outputWidth_, outputHeight_, std::move(pixels));
    return image;
}

}  // namespace hx
