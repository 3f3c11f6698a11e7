#pragma once

#include "platform/toolkit/View.h"

#include <chrono>
#include <cstdint>
#include <functional>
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
// frame request queues one draw; GTK's frame clock paces it. The frame
// provider is asked for a frame of the view's size times its scale, in device
// pixels, and draws it with its own GPU context on this (the main) thread; the
// view makes sure the toolkit's own GL context is not current meanwhile and
// that no other context stays current after.
class GLView : public View
{
public:
    // Answers false when it has no frame to show (the last one stays).
    using FrameProvider =
        std::function<bool(uint32_t pixelWidth, uint32_t pixelHeight, double scale, sFrame& frame)>;

    GLView();
    ~GLView() override;

    void setFrameProvider(FrameProvider provider) { mProvider = std::move(provider); }
    // Queues one frame; more requests before it is drawn give still one.
    void requestFrame();

    // Frames shown so far, and the time from the request to the frame's being
    // painted, for the last frame.
    uint64_t framesShown() const { return mFramesShown; }
    std::chrono::steady_clock::duration lastLatency() const { return mLastLatency; }
    // Called after a new frame was painted.
    void setOnFrameShown(std::function<void()> handler) { mOnFrameShown = std::move(handler); }

private:
    struct sWidget;
    static unsigned long widgetType();
    static void snapshot(GtkWidget* widget, void* snapshot);
    void produceFrame();
    void painted();

    FrameProvider mProvider;
    std::function<void()> mOnFrameShown;
    void* mTexture = nullptr;
    unsigned mTickId = 0;
    bool mNewFrame = false;
    uint64_t mFramesShown = 0;
    std::chrono::steady_clock::time_point mRequested;
    std::chrono::steady_clock::duration mLastLatency{};
};

// Unbinds whatever GPU context of its own the program left current on this
// thread, so that the toolkit can bind its own: call it after GPU work done
// outside a frame provider (making a renderer, uploading resources).
void releaseForeignGLContext();

// Runs work that renders with a GPU context of its own (a view's picture, a
// bookmark's thumbnail) from GTK's event handling, where the toolkit's GL context
// may be current: the toolkit's context is let go first and the work's after, as
// the main loop's tasks do. Answers what the work answers.
bool runOutsideToolkitGL(std::function<bool()> const& action);

} // namespace platform::toolkit
