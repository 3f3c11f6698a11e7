#include "platform/gpu/GLContext.h"

#define EGL_EGLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/gpu/GpuError.h"

#include <mutex>

namespace platform::gpu
{
namespace
{

std::string eglErrorText(char const* step)
{
    char code[16];
    snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

// The surfaceless display is initialised once per process and never terminated:
// contexts of several devices share it, and terminating it while another thread
// still uses a context would pull the ground from under that thread.
EGLDisplay surfacelessDisplay(std::string& errorText)
{
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    std::call_once(once,
                   []
                   {
                       EGLDisplay candidate =
                           eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
                       if (candidate == EGL_NO_DISPLAY)
                       {
                           failure = eglErrorText("eglGetPlatformDisplay");
                           return;
                       }
                       EGLint major = 0;
                       EGLint minor = 0;
                       if (!eglInitialize(candidate, &major, &minor))
                       {
                           failure = eglErrorText("eglInitialize");
                           return;
                       }
                       display = candidate;
                   });
    errorText = failure;
    return display;
}

// Debug builds ask for a debug context, so that the driver reports misuse.
#ifdef NDEBUG
constexpr bool kDebugContext = false;
#else
constexpr bool kDebugContext = true;
#endif

} // namespace

std::shared_ptr<cHeadlessGLContext> cHeadlessGLContext::make(std::string& errorText,
                                                             cHeadlessGLContext const* shareWith)
{
    EGLDisplay display = surfacelessDisplay(errorText);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        errorText = eglErrorText("eglBindAPI");
        return nullptr;
    }
    EGLint const attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_CONTEXT_OPENGL_DEBUG,
                                 kDebugContext ? EGL_TRUE : EGL_FALSE,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR,
                                          shareWith ? shareWith->mContext : EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        errorText = eglErrorText("eglCreateContext (OpenGL 4.5 core)");
        return nullptr;
    }
    errorText.clear();
    return std::shared_ptr<cHeadlessGLContext>(new cHeadlessGLContext(display, context));
}

cHeadlessGLContext::cHeadlessGLContext(void* display, void* context) : mDisplay(display), mContext(context) {}

cHeadlessGLContext::~cHeadlessGLContext()
{
    if (eglGetCurrentContext() == mContext)
        eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(mDisplay, mContext);
}

void cHeadlessGLContext::makeCurrent()
{
    if (eglGetCurrentContext() == mContext)
        return;
    // A context current on another thread cannot be made current here: every
    // GL call that followed would go to no context at all.
    if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext))
        throw GpuError(eglErrorText("eglMakeCurrent"));
}

bool cHeadlessGLContext::isCurrent() const
{
    return eglGetCurrentContext() == mContext;
}

bool cHeadlessGLContext::isDebug() const
{
    return kDebugContext;
}

} // namespace platform::gpu
