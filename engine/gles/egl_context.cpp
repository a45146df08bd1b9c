// A GL ES 2 context with no window: Mesa's surfaceless platform when there is one (no display server
// needed), else the default display with a 1 × 1 pbuffer.
#include "engine/gles/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// eglGetError reports the last EGL call on this thread and resets the code, so this must run
// straight after the failing call. A bad display, for example, ends in "failed (EGL error
// 0x3008)".
std::string eglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return buf;
}

bool hasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    // Only whole names count: in "EGL_KHR_image_base" a search for "EGL_KHR_image" stops at "_",
    // not a space or the end, so the scan moves on past it. A null list, which eglQueryString
    // gives on failure, ends the loop at once and reads as no extension.
    for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Surfaceless first: it needs neither X nor a GPU device node, as on a build machine.
EGLDisplay openDisplay() {
    // Asked without a display, this lists the client extensions. An EGL that has none returns
    // null, which leads to the default display below.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::make(std::string& error) {
    std::unique_ptr<EglContext> c(new EglContext());
    EGLDisplay d = openDisplay();
    if (d == EGL_NO_DISPLAY) {
        error = "no EGL display (" + eglError("eglInitialize") + ")";
        return nullptr;
    }
    // Set only once the display is initialised. From here an early return destroys `c`, whose
    // destructor frees whatever create() had made by then.
    c->display_ = d;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglError("eglBindAPI(GL ES)");
        return nullptr;
    }
    // The pbuffer bit is asked for in every case, because create() finds out only later whether it
    // needs a pbuffer, and it must come from this same configuration.
    const EGLint attrs[] = {EGL_SURFACE_TYPE,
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
    EGLint n = 0;
    if (!eglChooseConfig(d, attrs, &config, 1, &n) || n < 1) {
        error = "no EGL configuration for GL ES 2 with 8-bit colour";
        return nullptr;
    }
    c->config_ = config;
    if (!c->create(error)) return nullptr;
    return c;
}

bool EglContext::create(std::string& error) {
    EGLDisplay d = display_;
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(d, config_, EGL_NO_CONTEXT, ctxAttrs);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        error = eglError("eglCreateContext(GL ES 2)");
        return false;
    }
    // Drawing without a surface is an extension of the display, separate from the surfaceless
    // platform, so it is tested whichever display was opened.
    const bool surfaceless = hasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (!surfaceless) {
        const EGLint pbAttrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(d, config_, pbAttrs);
        if (surface_ == EGL_NO_SURFACE) {
            surface_ = nullptr;
            error = eglError("eglCreatePbufferSurface");
            return false;
        }
    }
    EGLSurface s = surface_ ? surface_ : EGL_NO_SURFACE;
    if (!eglMakeCurrent(d, s, s, context_)) {
        error = eglError("eglMakeCurrent");
        return false;
    }
    return true;
}

// The context is released first, since EGL puts off destroying one that is still current. The
// handles are then cleared, so a second call deletes nothing twice; display_ and config_ stay for
// the next create().
void EglContext::destroy() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    surface_ = context_ = nullptr;
}

bool EglContext::remake(std::string& error) {
    // If create() then fails, no context is current, but remake() can be called again: destroy()
    // first clears what the failed try left.
    destroy();
    return create(error);
}

// The display stays initialised: EGL keeps one a process, and terminating it unloads Mesa's driver,
// whose allocations then show as leaks of no known library; a later context starts faster too.
EglContext::~EglContext() {
    destroy();
    eglReleaseThread();
}

}  // namespace eng
