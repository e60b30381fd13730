/*
 * Opens an EGL display, picks a configuration and builds an OpenGL ES 2.0 context with a pbuffer
 * to draw into. `create` runs these steps in order and puts each result into `Handles` at once, so
 * a failure at any step returns nullptr and destroys what was made so far. The display is shared
 * by all contexts of the process and is never terminated here; a context owns just its EGL context
 * and surface.
 */
#include "engine/backends/gles2/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace hx {

namespace {

// Finds `name` as a whole word in a space-separated list. A plain strstr would also accept a
// longer name that begins the same: "EGL_KHR_image" is found inside "EGL_KHR_image_base", but the
// next character is '_', so the search goes on behind it.
bool hasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + length, name)) {
        // The first test guards the second: at the start of the list there is no character before
        // `at` to read.
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// Mesa's surfaceless platform needs no display server; elsewhere the default display.
EGLDisplay openDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null where it has no
    // such list; `hasExtension` takes null as "not there".
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // A missing entry point or a refused display falls through to the default display.
        if (getPlatformDisplay != nullptr) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) {
                return display;
            }
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// The display is initialised once and stays so for the process: EGL displays are shared by the
// whole process, and initialising one again would load the driver again.
EGLDisplay initialisedDisplay() {
    // The static runs the lambda once, even with several threads calling. A failure is kept as
    // well: later calls get EGL_NO_DISPLAY without another try or another log line.
    static const EGLDisplay display = [] {
        EGLDisplay opened = openDisplay();
        if (opened == EGL_NO_DISPLAY) {
            log("EglOffscreenContext: no EGL display here");
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (eglInitialize(opened, &major, &minor) != EGL_TRUE) {
            log("EglOffscreenContext: the EGL display does not initialise (EGL error 0x%x)", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return opened;
    }();
    return display;
}

EGLConfig chooseConfig(EGLDisplay display) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked too.
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        log("EglOffscreenContext: no RGBA8 pbuffer configuration for OpenGL ES 2.0 (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    return config;
}

}  // namespace

// Owns the context and the surface, but just refers to the display. The destructor copes with a
// half-filled set, because each member starts as its "none" value.
struct EglOffscreenContext::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;

    ~Handles() {
        if (display == EGL_NO_DISPLAY) {
            return;
        }
        // EGL puts off destroying a context or surface that is still current, so it is unbound
        // first.
        if (eglGetCurrentContext() == context) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        if (surface != EGL_NO_SURFACE) {
            eglDestroySurface(display, surface);
        }
        if (context != EGL_NO_CONTEXT) {
            eglDestroyContext(display, context);
        }
    }
};

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("EglOffscreenContext: a surface of %d x %d pixels is impossible", width, height);
        return nullptr;
    }
    // Made before the first EGL object, so each return below cleans up through its destructor.
    auto handles = std::make_unique<Handles>();
    handles->display = initialisedDisplay();
    if (handles->display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    const EGLConfig config = chooseConfig(handles->display);
    // eglCreateContext makes a context for the API bound on this thread, so the binding has to
    // come first.
    if (config == nullptr || eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    handles->context = eglCreateContext(handles->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (handles->context == EGL_NO_CONTEXT) {
        log("EglOffscreenContext: cannot make an OpenGL ES 2.0 context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    handles->surface = eglCreatePbufferSurface(handles->display, config, surfaceAttributes);
    if (handles->surface == EGL_NO_SURFACE) {
        log("EglOffscreenContext: cannot make a %d x %d pbuffer (EGL error 0x%x)", width, height, eglGetError());
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<EglOffscreenContext> made(new EglOffscreenContext(std::move(handles), width, height));
    // On failure `made` goes out of scope and takes the context and surface with it.
    if (!made->makeCurrent()) {
        return nullptr;
    }
    return made;
}

EglOffscreenContext::EglOffscreenContext(std::unique_ptr<Handles> handles, int width, int height)
    : handles_(std::move(handles)), width_(width), height_(height) {}

// Defaulted here, where `Handles` is a complete type; in the header the unique_ptr could not
// delete it.
EglOffscreenContext::~EglOffscreenContext() = default;

bool EglOffscreenContext::makeCurrent() {
    if (eglMakeCurrent(handles_->display, handles_->surface, handles_->surface, handles_->context) != EGL_TRUE) {
        log("EglOffscreenContext: cannot make the context current (EGL error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

}  // namespace hx
