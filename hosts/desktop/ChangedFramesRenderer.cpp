/*
 * Records a frame instead of drawing it, then decides in endFrame whether it has to reach the
 * inner renderer. beginFrame empties next_, drawQuads appends to it, and endFrame compares it with
 * shown_, the last frame drawn. A differing or forced frame is replayed to the inner renderer and
 * becomes shown_. The redraw flag is atomic because the SDL event watch may set it from another
 * thread.
 */
#include "hosts/desktop/ChangedFramesRenderer.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace hx::desktop {

namespace {

// SDL calls it for every event as it is queued, from the thread that queues it.
int noteExposure(void* userData, SDL_Event* event) {
    auto* renderer = static_cast<ChangedFramesRenderer*>(userData);
    if (event->type == SDL_WINDOWEVENT &&
        (event->window.event == SDL_WINDOWEVENT_EXPOSED || event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        renderer->redrawNextFrame();
    }
    return 0;
}

bool sameQuads(const std::vector<TexturedQuad>& a, const std::vector<TexturedQuad>& b) {
    // Plain numbers without padding: the bytes are the picture.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

}  // namespace

ChangedFramesRenderer::ChangedFramesRenderer(std::unique_ptr<Renderer> inner, SDL_Window* window)
    : inner_(std::move(inner)), window_(window) {
    // The watch holds a raw pointer to this object, so the destructor has to remove it with the
    // same function and pointer.
    if (window_ != nullptr) {
        SDL_AddEventWatch(noteExposure, this);
    }
}

ChangedFramesRenderer::~ChangedFramesRenderer() {
    if (window_ != nullptr) {
        SDL_DelEventWatch(noteExposure, this);
    }
}

void ChangedFramesRenderer::beginFrame(Size viewSizeInPoints, Color4B clearColor) {
    next_.viewSize = viewSizeInPoints;
    next_.clearColor = clearColor;
    next_.calls.clear();
    next_.quads.clear();
}

void ChangedFramesRenderer::drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count,
                                      BlendFunc blend) {
    if (quads == nullptr || count == 0) {
        return;
    }
    countDrawCall(count);
    const uint64_t version = texture != nullptr ? texture->getPixelsVersion() : 0;
    // The call keeps an offset, not a pointer, because next_.quads may move as it grows: draws of
    // 2 and then 3 quads start at 0 and 2. The reference keeps the texture alive, so a new texture
    // cannot appear at the same address and pass for the old one. The version catches pixels
    // changed within the same texture.
    next_.calls.push_back({RefPtr<Texture2D>(texture), version, next_.quads.size(), count, blend});
    next_.quads.insert(next_.quads.end(), quads, quads + count);
}

void ChangedFramesRenderer::endFrame() {
    finishCounting();
    // exchange reads and clears the flag in one step, so a request arriving afterwards holds for
    // the next frame. Before anything has been shown it is not evaluated, and a request made by
    // then carries over to the second frame.
    if (anyShown_ && !redraw_.exchange(false) && samePicture(next_, shown_)) {
        ++framesSkipped_;
        return;
    }
    draw(next_);
    // Swapping avoids copying the quads; the old picture left in next_ is cleared by the next
    // beginFrame.
    std::swap(shown_, next_);
    anyShown_ = true;
    ++framesDrawn_;
}

bool ChangedFramesRenderer::samePicture(const Frame& a, const Frame& b) {
    if (a.viewSize != b.viewSize || a.clearColor != b.clearColor || a.calls.size() != b.calls.size() ||
        !sameQuads(a.quads, b.quads)) {
        return false;
    }
    for (std::size_t i = 0; i < a.calls.size(); ++i) {
        const Call& x = a.calls[i];
        const Call& y = b.calls[i];
        if (x.texture.get() != y.texture.get() || x.pixelsVersion != y.pixelsVersion || x.firstQuad != y.firstQuad ||
            x.quadCount != y.quadCount || !(x.blend == y.blend)) {
            return false;
        }
    }
    return true;
}

void ChangedFramesRenderer::draw(const Frame& frame) {
    inner_->beginFrame(frame.viewSize, frame.clearColor);
    for (const Call& call : frame.calls) {
        inner_->drawQuads(call.texture.get(), frame.quads.data() + call.firstQuad, call.quadCount, call.blend);
    }
    inner_->endFrame();
}

}  // namespace hx::desktop
