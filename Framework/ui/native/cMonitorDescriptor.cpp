/*
 * Builds monitor snapshots and answers queries by scanning a fresh list of them. getMonitors takes
 * the list from the installed source or else from the toolkit, and findFirst applies one test per
 * query to it. Queries by window or component first walk from the peer to its widget and on to the
 * desktop's monitor object; a missing link on that path ends in an empty descriptor.
 */
#include "ui/native/cMonitorDescriptor.h"

#include "platform/toolkit/Window.h"
#include "ui/cComponent.h"
#include "ui/cNativeComponent.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkWindow.h"

#include <gtk/gtk.h>

#include <cmath>

namespace zopUI
{

namespace
{
// One source shared by the whole process, built on first use so that it is ready whenever it is
// set or read.
cMonitorDescriptor::MonitorSource& monitorSource()
{
    static cMonitorDescriptor::MonitorSource source;
    return source;
}

// A rectangle of points in device pixels, truncated toward zero.
Bounds toPixels(platform::toolkit::sRect const& rect, double scale)
{
    return {int(std::trunc(rect.mX * scale)), int(std::trunc(rect.mY * scale)),
            int(std::trunc(rect.mWidth * scale)), int(std::trunc(rect.mHeight * scale))};
}
} // namespace

// The frames are computed from the member, since the parameter has been moved from by then;
// mMonitor must therefore stay declared before them.
cMonitorDescriptor::cMonitorDescriptor(platform::toolkit::sMonitor monitor)
    : mMonitor(std::move(monitor)), mFrame(toPixels(mMonitor.mFrame, mMonitor.mScaleFactor)),
      mVisibleFrame(toPixels(mMonitor.mVisibleFrame, mMonitor.mScaleFactor)),
      mScaleFactor(float(mMonitor.mScaleFactor))
{
}

// A monitor is known by its desktop object; monitors without one (given by a
// test) by their names.
bool cMonitorDescriptor::operator==(cMonitorDescriptor const& other) const
{
    // One desktop object is enough to compare by pointer, so a monitor with an object never equals
    // one without, even under the same name.
    if (getScreen() || other.getScreen())
        return getScreen() == other.getScreen();
    return mMonitor.mConnector == other.mMonitor.mConnector;
}

bool cMonitorDescriptor::isEmpty() const
{
    return !getScreen() && mMonitor.mConnector.empty();
}

zopCore::cString cMonitorDescriptor::getName() const
{
    return zopCore::cString(mMonitor.mConnector.c_str());
}

// All four sides: a monitor right of or below a scaled one starts at a pixel
// position that is its point position times the scale.
Bounds cMonitorDescriptor::inPoints(Bounds const& pixels) const
{
    // Truncating both ways can lose a point: at scale 1.5, 101 points become 151 pixels, which
    // come back as 100.
    auto const divide = [this](int value) { return int(std::trunc(float(value) / mScaleFactor)); };
    return {divide(pixels.x), divide(pixels.y), divide(pixels.width), divide(pixels.height)};
}

// Judges by the frame's origin alone, so one monitor can hold several positions: with its origin
// at (1920, 1080) it is both right of and below the main one.
bool cMonitorDescriptor::isAtPosition(int position) const
{
    switch (position)
    {
    case kMainMonitor:
        return mFrame.x == 0 && mFrame.y == 0;
    case kLeftOfMain:
        return mFrame.x < 0;
    case kBelowMain:
        return mFrame.y > 0;
    case kRightOfMain:
        return mFrame.x > 0;
    case kAboveMain:
        return mFrame.y < 0;
    default:
        return false;
    }
}

void cMonitorDescriptor::setMonitorSource(MonitorSource source)
{
    // An empty function brings back the toolkit's own list.
    monitorSource() = std::move(source);
}

std::vector<cMonitorDescriptor> cMonitorDescriptor::getMonitors()
{
    std::vector<cMonitorDescriptor> descriptors;
    auto const& source = monitorSource();
    // The list is a temporary that lives until the loop ends, so its elements can be moved out.
    for (auto& monitor : source ? source() : platform::toolkit::monitors())
        descriptors.emplace_back(std::move(monitor));
    return descriptors;
}

cMonitorDescriptor cMonitorDescriptor::findFirst(std::function<bool(cMonitorDescriptor const&)> const& match)
{
    for (auto& descriptor : getMonitors())
        if (match(descriptor))
            return descriptor;
    return {};
}

// Right and bottom edges are excluded so that neighbours don't share a border: a frame at x 0 with
// width 1920 holds 0 to 1919, and 1920 falls to the next monitor.
cMonitorDescriptor cMonitorDescriptor::getMonitorAt(Location const& point)
{
    return findFirst(
        [&point](cMonitorDescriptor const& monitor)
        {
            Bounds const& frame = monitor.getFrame();
            return frame.x <= point.x && point.x < frame.x + frame.width && frame.y <= point.y &&
                   point.y < frame.y + frame.height;
        });
}

cMonitorDescriptor cMonitorDescriptor::forMonitor(GdkMonitor* monitor)
{
    // Without this check, null would match the first listed monitor that has no desktop object.
    if (!monitor)
        return {};
    return findFirst([monitor](cMonitorDescriptor const& listed) { return listed.getScreen() == monitor; });
}

cMonitorDescriptor cMonitorDescriptor::getMonitorForNativeWindow(GtkWindow* window)
{
    return forMonitor(window ? platform::toolkit::monitorOfWidget(GTK_WIDGET(window)) : nullptr);
}

cMonitorDescriptor cMonitorDescriptor::getMonitorForWindow(std::shared_ptr<cWindow> const& window)
{
    // A peer of another kind, or one whose toolkit window does not exist yet, leads to an empty
    // descriptor.
    auto const peer = window ? std::dynamic_pointer_cast<cGtkWindow>(window->getNativeComponent()) : nullptr;
    auto* const toolkitWindow = peer ? peer->getToolkitWindow() : nullptr;
    return getMonitorForNativeWindow(toolkitWindow ? toolkitWindow->gtkWindow() : nullptr);
}

cMonitorDescriptor cMonitorDescriptor::getMonitorForComponent(std::shared_ptr<cComponent> const& component)
{
    auto const peer = component ? component->getNativeComponent() : nullptr;
    // The native handle is asked for only once the peer has a view.
    auto* const widget = peer && peer->getView() ? static_cast<GtkWidget*>(peer->getNativeHandle()) : nullptr;
    return forMonitor(widget ? platform::toolkit::monitorOfWidget(widget) : nullptr);
}

cMonitorDescriptor cMonitorDescriptor::getMainMonitor()
{
    return findFirst([](cMonitorDescriptor const& monitor) { return monitor.isAtPosition(kMainMonitor); });
}

cMonitorDescriptor cMonitorDescriptor::getMonitorAtPosition(int position)
{
    // Handled here because isAtPosition answers false for this code; an unknown code matches
    // nothing and gives an empty descriptor.
    if (position == kOtherThanMain)
        return findFirst([](cMonitorDescriptor const& monitor)
                         { return !monitor.isAtPosition(kMainMonitor); });
    return findFirst([position](cMonitorDescriptor const& monitor)
                     { return monitor.isAtPosition(position); });
}

} // namespace zopUI
