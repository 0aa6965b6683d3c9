/*
 * Creates an OpenGL ES 3 context with EGL that needs no window. It prefers Mesa's surfaceless
 * platform and falls back to the default display; if the display cannot work without a config and
 * surface, it adds a 1x1 pbuffer. create returns a context that is already current, or null with
 * the reason in whyNot. The object then owns the context and surface, and its destructor releases
 * them.
 */
#include "platform/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace platform {

namespace {

// eglGetError also resets the error, and other EGL calls overwrite it, so call this straight after
// the failing step and before any cleanup.
std::string eglErrorText(const char* step) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(eglGetError()));
    return buf;
}

// Matches whole names in a space-separated list. Looking for EGL_KHR_image in "EGL_KHR_image_base
// EGL_KHR_image" rejects the first hit, which is followed by '_', and accepts the second. A null
// list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string* whyNot) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenContext> {
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    // Asking without a display gives the client extensions; EGL implementations that lack them
    // return null.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            surfaceless = display != EGL_NO_DISPLAY;
        }
    }
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY && !eglInitialize(display, &major, &minor)) {
        display = EGL_NO_DISPLAY;
        // Must be cleared along with the display, or the default display could be taken for a
        // surfaceless one below.
        surfaceless = false;
    }
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY) return fail("no EGL display");
        if (!eglInitialize(display, &major, &minor)) return fail(eglErrorText("eglInitialize"));
    }
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI(OpenGL ES)"));

    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // Both extensions are needed: one allows a context without a config, the other allows making
    // it current without a surface.
    const bool noConfig = surfaceless && hasExtension(extensions, "EGL_KHR_no_config_context") &&
                          hasExtension(extensions, "EGL_KHR_surfaceless_context");
    EGLConfig config = nullptr;
    if (!noConfig) {
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0) {
            eglTerminate(display);
            return fail("no EGL configuration for OpenGL ES 3 with pbuffers");
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, noConfig ? EGL_NO_CONFIG_KHR : config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        // The text is built before eglTerminate, which would replace the error code.
        std::string why = eglErrorText("eglCreateContext(OpenGL ES 3.0)");
        eglTerminate(display);
        return fail(why);
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!noConfig) {
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbuffer);
        if (surface == EGL_NO_SURFACE) {
            std::string why = eglErrorText("eglCreatePbufferSurface");
            eglDestroyContext(display, context);
            eglTerminate(display);
            return fail(why);
        }
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->display_ = display;
    c->context_ = context;
    c->surface_ = surface;
    // From here `c` owns the handles, so on failure its destructor frees them, after the error
    // text has been made.
    if (!c->makeCurrent()) return fail(eglErrorText("eglMakeCurrent"));
    return c;
}

bool OffscreenContext::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

OffscreenContext::~OffscreenContext() {
    // Released first because EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it would tear down contexts other users of
    // the same process may still hold.
}

}  // namespace platform
