/*
 * Renders SVG text to a bitmap in memory. librsvg parses the document and reports its pixel size,
 * cairo supplies an image surface of the scaled size, and the drawn pixels are then converted to
 * the bitmap's format. Library objects sit in unique pointers with their own deleters, so a throw
 * at any step still releases them.
 */
#include "tools/hxbake/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

#include "tools/hxbake/BakeError.h"

namespace hx::bake {
namespace {

struct GObjectDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Takes ownership of the error and frees it, so the caller must not use the pointer afterwards;
// null gives a generic message.
std::string takeMessage(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

// Cairo keeps premultiplied native-endian ARGB; the bitmap wants straight RGBA.
Bitmap toStraightRgba(cairo_surface_t* surface, int width, int height) {
    // Cairo may hold pending drawing, so the surface must be flushed before its memory is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed width * 4, so each row is found from it.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = row[x];
            const uint32_t alpha = argb >> 24;
            uint8_t* out = bitmap.pixel(x, y);
            out[3] = static_cast<uint8_t>(alpha);
            // Skips the division by zero below; a fully transparent pixel has no colour to
            // recover.
            if (alpha == 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            const uint32_t channels[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
            for (int c = 0; c < 3; ++c) {
                // Undoes the premultiplication, with alpha / 2 rounding to nearest: channel 64 at
                // alpha 128 gives (16320 + 64) / 128 = 128. The clamp covers a channel larger than
                // its alpha.
                out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (channels[c] * 255 + alpha / 2) / alpha));
            }
        }
    }
    return bitmap;
}

}  // namespace

Bitmap SvgRasterizer::rasterize(const std::string& svgText, const std::string& source, double scale) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error));
    if (!handle) {
        throw BakeError(source, "bad SVG: " + takeMessage(error));
    }
    // Must come before the size query, since sizes in physical units are converted with it: 1in is
    // 96 pixels.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    gdouble intrinsicWidth = 0;
    gdouble intrinsicHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &intrinsicWidth, &intrinsicHeight) ||
        intrinsicWidth <= 0 || intrinsicHeight <= 0) {
        throw BakeError(source, "the SVG needs a width and a height in pixels");
    }
    // Taking off 1e-6 keeps floating-point noise from adding a pixel: 50.0000001 stays 50, while
    // 50.5 still becomes 51.
    const int width = static_cast<int>(std::ceil(intrinsicWidth * scale - 1e-6));
    const int height = static_cast<int>(std::ceil(intrinsicHeight * scale - 1e-6));
    if (width > 8192 || height > 8192) {
        throw BakeError(source, "the SVG is too large to bake");
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    // The viewport keeps the unrounded size so the drawing is not stretched: 101 pixels at scale
    // 0.5 cover 50.5 of 51 columns.
    const RsvgRectangle viewport{0, 0, intrinsicWidth * scale, intrinsicHeight * scale};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error)) {
        throw BakeError(source, "cannot draw the SVG: " + takeMessage(error));
    }
    return toStraightRgba(surface.get(), width, height);
}

}  // namespace hx::bake
