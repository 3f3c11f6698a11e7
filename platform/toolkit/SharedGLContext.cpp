/*
 * Makes one OpenGL context through GDK for the process and offers it to the GPU device.
 * useToolkitGLForDevices is the entry: it makes the context through get, registers a maker that
 * hands out the same one, and sets the flag that isDirectGLDrawing reads later. get tries once and
 * keeps the outcome, a context or null, for all later callers. The renderer name read while the
 * context is made decides whether widgets are painted with cairo.
 */
#include "platform/toolkit/SharedGLContext.h"

#include "platform/foundation/SystemLog.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/GpuError.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform::toolkit
{
namespace
{
#ifdef NDEBUG
constexpr bool kDebugContext = false;
#else
constexpr bool kDebugContext = true;
#endif

// Reports why no context could be made and answers null.
GdkGLContext* refuse(GdkGLContext* context, GError* error, char const* why)
{
    // A null error is allowed, for refusals that come from a check here and not from GDK; the log
    // line then ends after the reason.
    foundation::writeSystemLog(std::string("GL views read their frames back: ") + why +
                               (error ? std::string(": ") + error->message : std::string()));
    if (error)
        g_error_free(error);
    if (context)
        g_object_unref(context);
    return nullptr;
}

GdkGLContext* makeGdkContext(std::string& renderer)
{
    GdkDisplay* const display = gdk_display_get_default();
    if (!display)
        return nullptr;
    GError* error = nullptr;
    GdkGLContext* context = gdk_display_create_gl_context(display, &error);
    if (!context)
        return refuse(nullptr, error, "GDK makes no GL context");
    // Version, API and debug flag must be set before the context is realised; GDK takes no changes
    // to them afterwards.
    gdk_gl_context_set_required_version(context, 4, 5);
    gdk_gl_context_set_allowed_apis(context, GDK_GL_API_GL);
    gdk_gl_context_set_debug_enabled(context, kDebugContext);
    if (!gdk_gl_context_realize(context, &error))
        return refuse(context, error, "the GL context cannot be realised");
    // GDK learns the version when the context is first made current.
    gdk_gl_context_make_current(context);
    int major = 0;
    int minor = 0;
    gdk_gl_context_get_version(context, &major, &minor);
    // glGetString answers only while a context is current, so the name is copied before the
    // context is cleared below.
    auto const* const name = reinterpret_cast<char const*>(glGetString(GL_RENDERER));
    renderer = name ? name : "";
    gdk_gl_context_clear_current();
    // Major and minor are folded into one number: 4.5 gives 45 and passes, 4.6 gives 46 and
    // passes, 3.3 gives 33 and is refused.
    if (gdk_gl_context_get_api(context) != GDK_GL_API_GL || major * 10 + minor < 45)
        return refuse(context, nullptr, "GDK's context is not OpenGL 4.5 core");
    return context;
}

// Any other choice than "direct" reads frames back.
bool readbackForced()
{
    // Unset or empty counts as "direct". The comparison is case-sensitive, so "Direct" forces
    // readback.
    char const* const choice = std::getenv("QRX_GL_VIEW");
    return choice && *choice && std::strcmp(choice, "direct") != 0;
}

std::atomic<bool> gInstalled{false};
} // namespace

std::shared_ptr<SharedGLContext> SharedGLContext::get()
{
    // Never destroyed: devices may still let go of their objects at exit.
    static std::mutex lock;
    static auto* const shared = new std::shared_ptr<SharedGLContext>();
    static bool tried = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!tried)
    {
        // Set before the attempt, so a failure is remembered too: a first call without a display
        // settles on null for the rest of the process.
        tried = true;
        std::string renderer;
        if (GdkGLContext* context = makeGdkContext(renderer))
            shared->reset(new SharedGLContext(context, std::move(renderer)));
    }
    return *shared;
}

SharedGLContext::~SharedGLContext()
{
    if (gdk_gl_context_get_current() == mContext)
        gdk_gl_context_clear_current();
    g_object_unref(mContext);
}

void SharedGLContext::makeCurrent()
{
    if (gdk_gl_context_get_current() == mContext)
        return;
    gdk_gl_context_make_current(mContext);
    // GDK's call returns nothing, so asking for the current context again is how a failure shows.
    if (gdk_gl_context_get_current() != mContext)
        throw gpu::GpuError("The toolkit's GL context could not be made current.");
}

bool SharedGLContext::isCurrent() const
{
    return gdk_gl_context_get_current() == mContext;
}

bool SharedGLContext::isDebug() const
{
    return gdk_gl_context_get_debug_enabled(mContext);
}

bool useToolkitGLForDevices()
{
    // The environment is asked first, so no context is made when it rules this path out.
    if (readbackForced() || !SharedGLContext::get())
        return false;
    gpu::cDevice::setSystemContextMaker([]() -> std::shared_ptr<gpu::cGLContext>
                                        { return SharedGLContext::get(); });
    gInstalled = true;
    return true;
}

bool isSoftwareRasterizer(std::string const& renderer)
{
    std::string lower(renderer);
    // Matching is by lower-case substring: "LLVMpipe (256 bits)" becomes "llvmpipe (256 bits)" and
    // matches. The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char const* name : {"llvmpipe", "softpipe", "software rasterizer"})
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

bool paintWidgetsWithCairoOnSoftwareGL()
{
    GdkDisplay* const display = gdk_display_get_default();
    // A GSK_RENDERER that is set but empty also counts as a choice.
    if (!display || std::getenv("GSK_RENDERER"))
        return false;
    auto const shared = SharedGLContext::get();
    if (!shared || !isSoftwareRasterizer(shared->renderer()))
        return false;
    // GTK asks the display before the environment when it makes a window's renderer.
    g_object_set_data_full(G_OBJECT(display), "gsk-renderer", g_strdup("cairo"), g_free);
    return true;
}

bool isDirectGLDrawing()
{
    if (!gInstalled)
        return false;
    auto const context = gpu::cDevice::systemDefaultContext();
    // No default context yet means that the installed maker will supply one.
    return !context || context == SharedGLContext::get();
}

} // namespace platform::toolkit
