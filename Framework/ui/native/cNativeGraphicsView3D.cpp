/*
 * Draws a 3D view's frames on demand of a GL view and filters its pointer input. Repaints only
 * request a frame; the GL view later calls back into drawFrame, which copies pixels, or
 * drawFrameInto, which renders to a given framebuffer. Both look up the model anew for each frame
 * and answer false when there is nothing to show. Pointer events pass through
 * takeContextMenuButton before the rest of the input handling.
 */
#include "ui/native/cNativeGraphicsView3D.h"

#include "core/cExceptionBase.h"
#include "imaging/cImage.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cGraphicsView3D.h"
#include "ui/native/cGtkInput.h"
#include "ui/native/cGtkView.h"

#include <cmath>

namespace zopUI
{

namespace
{
// A GL view whose repaint asks for a new frame.
class cGLViewHost : public cGtkView
{
public:
    explicit cGLViewHost(std::unique_ptr<platform::toolkit::GLView> view) : cGtkView(std::move(view)) {}
    void setNeedsDisplay() override { viewAs<platform::toolkit::GLView>()->requestFrame(); }
};

} // namespace

std::shared_ptr<cGraphicsView3D> cNativeGraphicsView3D::getGraphicsView() const
{
    return std::dynamic_pointer_cast<cGraphicsView3D>(getComponent());
}

platform::toolkit::GLView* cNativeGraphicsView3D::getGLView() const
{
    return toolkitView<platform::toolkit::GLView>(*this);
}

float cNativeGraphicsView3D::getBackingScaleFactor() const
{
    // Without a view there is no scale to ask for, so one unit counts as one pixel.
    return getView() ? getView()->getBackingScaleFactor() : 1.0f;
}

std::unique_ptr<cNativeView> cNativeGraphicsView3D::createView()
{
    auto view = std::make_unique<platform::toolkit::GLView>();
    // Two ways to get a frame are registered: pixels in memory, or drawing straight into a
    // framebuffer. Both callbacks hold a bare pointer to this peer, so the GL view must not call
    // them after the peer is gone.
    view->setFrameProvider([this](uint32_t width, uint32_t height, double, platform::toolkit::sFrame& frame)
                           { return drawFrame(width, height, frame); });
    view->setFrameDrawer([this](uint32_t width, uint32_t height, double, unsigned framebuffer)
                         { return drawFrameInto(width, height, framebuffer); });
    sGtkInputOptions input;
    input.mPointerFilter = [this](platform::toolkit::sPointerEvent const& event)
    { return takeContextMenuButton(event); };
    forwardGtkInput(*view, *this, std::move(input));
    auto host = std::make_unique<cGLViewHost>(std::move(view));
    // Requests the first frame, so that the view does not wait for a later repaint.
    host->setNeedsDisplay();
    return host;
}

namespace
{
// Runs one frame's drawing; a frame that cannot be drawn (a shader that does
// not build) leaves the view as it was: the failure must not end the GTK draw
// call that asked for it.
template <typename Draw>
bool drawGuarded(Draw draw)
{
    try
    {
        // Only cExceptionBase is caught here; an exception of another type passes through to the
        // caller.
        return draw();
    }
    catch (zopCore::cExceptionBase const& failure)
    {
        platform::foundation::writeSystemLog("The 3D view could not draw its frame: " +
                                             failure.getMessage().toStdString());
        return false;
    }
}
} // namespace

// The scene at the size the GL view asks for, in device pixels.
bool cNativeGraphicsView3D::drawFrame(uint32_t width, uint32_t height, platform::toolkit::sFrame& frame)
{
    auto const view = getGraphicsView();
    if (!view || width == 0 || height == 0)
        return false;
    std::unique_ptr<zopImaging::cImage> image;
    // A null image counts as a failed frame, just like an exception. The frame structure is still
    // untouched at this point.
    if (!drawGuarded([&] { return (image = view->renderFrameToImage({width, height})) != nullptr; }))
        return false;
    // The pixels are handed on as RGBA, which takes four bytes each.
    if (image->getBytesPerPixel() != 4)
        return false;
    frame.mWidth = image->getWidth();
    frame.mHeight = image->getHeight();
    frame.mRowBytes = image->getRowBytes();
    frame.mOrder = platform::toolkit::sFrame::Order::kRGBA;
    // The pixels are copied because the image ends with this call. Whole rows are taken, padding
    // included: a row size of 400 bytes and 50 rows make 20000 bytes.
    frame.mPixels.assign(image->getData(), image->getData() + frame.mRowBytes * frame.mHeight);
    return true;
}

// The same straight into the GL view's framebuffer.
bool cNativeGraphicsView3D::drawFrameInto(uint32_t width, uint32_t height, unsigned framebuffer)
{
    auto const view = getGraphicsView();
    if (!view || width == 0 || height == 0)
        return false;
    return drawGuarded([&] { return view->renderFrameToFramebuffer({width, height}, framebuffer); });
}

bool cNativeGraphicsView3D::takeContextMenuButton(platform::toolkit::sPointerEvent const& event)
{
    using Kind = platform::toolkit::sPointerEvent::Kind;
    auto const view = getGraphicsView();
    bool const button = event.mKind == Kind::kDown || event.mKind == Kind::kDrag || event.mKind == Kind::kUp;
    // Without a context menu the event is left to the normal input path, the secondary button
    // included.
    if (!view || !button || toMouseButton(event.mButton) != kButtonRight || !view->getContextMenu())
        return false;
    // The event's y runs up from the bottom and the menu's runs down from the top: in a view 200
    // high, an event at 150.7 gives 49. Drags and releases show nothing but are still taken, so
    // the view never sees a release without its press.
    if (event.mKind == Kind::kDown)
        view->showContextMenu(
            {int(std::trunc(event.mX)), int(std::trunc(view->getBounds().height - event.mY))});
    return true;
}

} // namespace zopUI
