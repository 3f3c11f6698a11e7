#pragma once

#include "platform/toolkit/View.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::toolkit
{

// One frame of pixels for a GLView: 8-bit premultiplied colour with alpha,
// rows top first.
struct sFrame
{
    enum class Order
    {
        kRGBA,
        kBGRA,
    };
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    size_t mRowBytes = 0;
    Order mOrder = Order::kRGBA;
    std::vector<uint8_t> mPixels;
};

// The surface of a 3D view: shows the frames a renderer draws, on demand. A
// frame request queues one draw; GTK's frame clock paces it. Frames are of the
// view's size times its scale, in device pixels. A view takes one of two paths,
// chosen when it is made:
// - direct, where the process's GPU device lives on the toolkit's own context
//   (isDirectGLDrawing): a GL area that the drawer draws into with that context
//   current and GTK's framebuffer given; GTK shows the area's texture as it is.
//   A view without a drawer shows the provider's pixels there.
// - read back, elsewhere: the provider draws with its own context and hands
//   over the pixels, shown as a texture. The view makes sure the toolkit's GL
//   context is not current meanwhile and that no other context stays current
//   after.
class GLView : public View
{
public:
    // Answers false when it has no frame to show (the last one stays on the
    // read-back path; the direct path shows black).
    using FrameProvider =
        std::function<bool(uint32_t pixelWidth, uint32_t pixelHeight, double scale, sFrame& frame)>;
    // Draws into the framebuffer (a GL name of the current context), upright;
    // answers false when it drew nothing.
    using FrameDrawer =
        std::function<bool(uint32_t pixelWidth, uint32_t pixelHeight, double scale, unsigned framebuffer)>;

    GLView();
    ~GLView() override;

    bool isDirect() const { return mDirect; }
    void setFrameProvider(FrameProvider provider) { mProvider = std::move(provider); }
    void setFrameDrawer(FrameDrawer drawer) { mDrawer = std::move(drawer); }
    // Queues one frame; more requests before it is drawn give still one.
    void requestFrame();

    // Frames shown so far, and the time from the request to the end of the
    // window's paint that showed the frame, for the last frame.
    uint64_t framesShown() const { return mFramesShown; }
    std::chrono::steady_clock::duration lastLatency() const { return mLastLatency; }
    // Called after a new frame was painted.
    void setOnFrameShown(std::function<void()> handler) { mOnFrameShown = std::move(handler); }

private:
    struct sWidget;
    struct sDirect;
    static unsigned long widgetType();
    static GtkWidget* makeWidget(bool direct);
    static void snapshot(GtkWidget* widget, void* snapshot);
    void produceFrame();
    bool renderDirect();
    void watchFrameClock(bool realized);
    void painted();

    bool mDirect;
    FrameProvider mProvider;
    FrameDrawer mDrawer;
    std::function<void()> mOnFrameShown;
    std::unique_ptr<sDirect> mDirectState;
    void* mTexture = nullptr;
    unsigned mTickId = 0;
    void* mFrameClock = nullptr;
    unsigned long mAfterPaintId = 0;
    bool mRequestOpen = false;
    bool mNewFrame = false;
    uint64_t mFramesShown = 0;
    std::chrono::steady_clock::time_point mRequested;
    std::chrono::steady_clock::duration mLastLatency{};
};

// Unbinds whatever GL context the program left current on this thread (its
// own EGL context, or the toolkit's), so that the toolkit can bind its own:
// call it after GPU work done outside a frame provider (making a renderer,
// uploading resources).
void releaseForeignGLContext();

// Runs work that renders with a GPU context of its own (a view's picture, a
// bookmark's thumbnail) from GTK's event handling, where the toolkit's GL context
// may be current: the toolkit's context is let go first and the work's after, as
// the main loop's tasks do. Answers what the work answers.
bool runOutsideToolkitGL(std::function<bool()> const& action);

} // namespace platform::toolkit
