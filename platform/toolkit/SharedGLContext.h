#pragma once

#include "platform/gpu/GLContext.h"

#include <memory>
#include <string>

typedef struct _GdkGLContext GdkGLContext;

namespace platform::toolkit
{

// The GPU device's context on a desktop: one OpenGL 4.5 core context of GDK's
// per process. Like every GDK context of the display it shares its objects
// with the contexts GTK paints with, so GL views draw with it straight into
// GTK's framebuffers and GTK shows the result without a copy to memory. GDK
// keeps its own record of the current context, so binding goes through GDK.
class SharedGLContext : public gpu::cGLContext
{
public:
    // The process's context, made on first use on the default display; null
    // without a display or where GDK cannot make an OpenGL 4.5 core context
    // (the reason goes to the system log once).
    static std::shared_ptr<SharedGLContext> get();
    ~SharedGLContext() override;

    void makeCurrent() override;
    bool isCurrent() const override;
    bool isDebug() const override;

    GdkGLContext* gdkContext() const { return mContext; }
    // The driver's name for its renderer (GL_RENDERER).
    std::string const& renderer() const { return mRenderer; }

private:
    SharedGLContext(GdkGLContext* context, std::string renderer)
        : mContext(context), mRenderer(std::move(renderer))
    {
    }

    GdkGLContext* mContext;
    std::string mRenderer;
};

// From now on the process's GPU device is made on the toolkit's context when
// it can be, unless the environment variable QRX_GL_VIEW chooses another path
// than "direct" ("readback"). The
// application calls it once the display is open. Answers whether it will.
bool useToolkitGLForDevices();

// Whether a GL renderer's name is that of a rasteriser on the processor
// (Mesa's llvmpipe or softpipe).
bool isSoftwareRasterizer(std::string const& renderer);

// Where the toolkit's GL context is a software rasteriser, the windows made
// from now on paint their widgets with cairo instead of GTK's GL renderer: on
// the processor cairo paints them faster, and the GL renderer's shaders, compiled
// by the driver, hold about 100 MiB. GSK_RENDERER, when set, keeps its choice.
// Answers whether cairo was chosen.
bool paintWidgetsWithCairoOnSoftwareGL();

// Whether GL views draw straight into GTK's framebuffer: the process's device
// lives on the toolkit's context, or will be made on it.
bool isDirectGLDrawing();

} // namespace platform::toolkit
