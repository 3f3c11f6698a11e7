#pragma once

#include <memory>
#include <string>

namespace platform::gpu
{

// An OpenGL 4.5 core context the device draws on. It is made apart from the
// device: headless contexts come from EGL here; a window toolkit that hands over
// a current context of its own wraps it in its own subclass.
class cGLContext
{
public:
    virtual ~cGLContext() = default;

    // Makes the context current on the calling thread; throws GpuError when
    // that fails (for example while another thread holds the context).
    virtual void makeCurrent() = 0;
    // Whether the context is the calling thread's current one.
    virtual bool isCurrent() const = 0;
    // Whether the context reports debug messages (made so in debug builds).
    virtual bool isDebug() const { return false; }
};

// A context without any surface, on EGL's surfaceless platform (Mesa's
// software rasteriser when the machine has no GPU). Answers null with a reason
// in errorText when EGL or OpenGL 4.5 core is not available. Given another
// headless context, the new one shares its objects (buffers, textures,
// programs; not vertex arrays or framebuffers), as a window toolkit's contexts do.
class cHeadlessGLContext : public cGLContext
{
public:
    static std::shared_ptr<cHeadlessGLContext> make(std::string& errorText,
                                                    cHeadlessGLContext const* shareWith = nullptr);
    ~cHeadlessGLContext() override;

    void makeCurrent() override;
    bool isCurrent() const override;
    bool isDebug() const override;

private:
    cHeadlessGLContext(void* display, void* context);

    void* mDisplay;
    void* mContext;
};

} // namespace platform::gpu
