#include "ui/native/cNativeGraphicsView3D.h"

#include "core/cExceptionBase.h"
#include "imaging/cImage.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cGraphicsView3D.h"
#include "ui/native/cGtkView.h"

#include <cmath>
#include <cstdlib>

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

// A release this close to its press (points, each axis) is a click.
constexpr int kClickSlop = 1;
constexpr uint32_t kDoubleClickMilliseconds = 300;

int32_t toMouseButton(unsigned button)
{
    switch (button)
    {
    case 1:
        return kButtonLeft;
    case 2:
        return kButtonCenter;
    case 3:
        return kButtonRight;
    default:
        return kButtonNone;
    }
}
} // namespace

int toMouseModifiers(unsigned flags)
{
    using namespace platform::toolkit;
    return (flags & kOptionKey ? 1 : 0) | (flags & kCommandKey ? 2 : 0) | (flags & kControlKey ? 4 : 0) |
           (flags & kShiftKey ? 8 : 0);
}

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
    return getView() ? getView()->getBackingScaleFactor() : 1.0f;
}

std::unique_ptr<cNativeView> cNativeGraphicsView3D::createView()
{
    auto view = std::make_unique<platform::toolkit::GLView>();
    view->setFrameProvider([this](uint32_t width, uint32_t height, double, platform::toolkit::sFrame& frame)
                           { return drawFrame(width, height, frame); });
    view->setFrameDrawer([this](uint32_t width, uint32_t height, double, unsigned framebuffer)
                         { return drawFrameInto(width, height, framebuffer); });
    view->setPointerHandler([this](platform::toolkit::sPointerEvent const& event) { forwardPointer(event); });
    view->setScrollHandler([this](platform::toolkit::sScrollEvent const& event) { forwardScroll(event); });
    auto host = std::make_unique<cGLViewHost>(std::move(view));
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
    if (!drawGuarded([&] { return (image = view->renderFrameToImage({width, height})) != nullptr; }))
        return false;
    if (image->getBytesPerPixel() != 4)
        return false;
    frame.mWidth = image->getWidth();
    frame.mHeight = image->getHeight();
    frame.mRowBytes = image->getRowBytes();
    frame.mOrder = platform::toolkit::sFrame::Order::kRGBA;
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

void cNativeGraphicsView3D::forwardPointer(platform::toolkit::sPointerEvent const& event)
{
    using Kind = platform::toolkit::sPointerEvent::Kind;
    auto const view = getGraphicsView();
    if (!view)
        return;
    Location const point{int(std::trunc(event.mX)), int(std::trunc(view->getBounds().height - event.mY))};
    int32_t type = kMouseMoved;
    switch (event.mKind)
    {
    case Kind::kDown:
    case Kind::kUp:
    case Kind::kDrag:
        type = buttonRecordType(event, point);
        break;
    case Kind::kEnter:
        type = kMouseEntered;
        break;
    case Kind::kLeave:
        type = kMouseExited;
        break;
    case Kind::kMove:
        break;
    }
    if (type == 0)
        return;
    // A view with a context menu keeps the secondary button for it.
    if ((event.mKind == Kind::kDown || event.mKind == Kind::kUp) &&
        toMouseButton(event.mButton) == kButtonRight && view->getContextMenu())
    {
        if (type == kMousePressed)
            view->showContextMenu(point);
        return;
    }
    view->fireMouseEvent(
        cMouseEvent(type, point, toMouseButton(event.mButton), toMouseModifiers(event.mModifiers)));
}

int32_t cNativeGraphicsView3D::buttonRecordType(platform::toolkit::sPointerEvent const& event,
                                                Location const& point)
{
    using Kind = platform::toolkit::sPointerEvent::Kind;
    bool const nearPress = std::abs(point.x - mPressLocation.x) <= kClickSlop &&
                           std::abs(point.y - mPressLocation.y) <= kClickSlop;
    switch (event.mKind)
    {
    case Kind::kDown:
        mPressLocation = point;
        mDragged = false;
        return kMousePressed;
    case Kind::kDrag:
        if (nearPress)
            return 0;
        mDragged = true;
        return kMouseDragged;
    default:
        break;
    }
    if (mDragged || !nearPress)
        return kMouseReleased;
    auto const view = getGraphicsView();
    if (mLastClickTime && event.mTime - *mLastClickTime <= kDoubleClickMilliseconds && view &&
        view->isDoubleClickEnabled())
    {
        mLastClickTime.reset();
        return kMouseDoubleClicked;
    }
    mLastClickTime = event.mTime;
    return kMouseClicked;
}

void cNativeGraphicsView3D::forwardScroll(platform::toolkit::sScrollEvent const& event)
{
    auto const view = getGraphicsView();
    if (!view)
        return;
    int32_t phase = kScrollNone;
    if (event.mPhase == platform::toolkit::kScrollPhaseBegan)
        phase = kScrollBegan;
    else if (event.mPhase == platform::toolkit::kScrollPhaseChanged)
        phase = kScrollChanged;
    else if (event.mPhase == platform::toolkit::kScrollPhaseEnded)
        phase = kScrollEnded;
    cMouseEvent wheel(phase, {float(event.mDeltaX), float(event.mDeltaY)}, false, view->getMousePosition(),
                      toMouseModifiers(event.mModifiers));
    view->fireMouseWheelEvent(wheel);
}

} // namespace zopUI
