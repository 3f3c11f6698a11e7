#pragma once

#include "core/cString.h"
#include "platform/toolkit/Desktop.h"
#include "ui/UITypes.h"

#include <functional>
#include <memory>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace zopUI
{

class cComponent;
class cWindow;

// One monitor as a snapshot: its frame and visible frame (without panels and
// docks) in device pixels, and its scale. Frames are in the desktop's
// coordinates with the origin at the top-left of the main monitor and y
// growing downwards, so a monitor below the main one has a positive y. Two
// descriptors are equal when they stand for the same monitor.
//
// The static queries read the monitors afresh each time, in the desktop's
// order, and answer a copy of the first match or an empty descriptor.
class cMonitorDescriptor
{
public:
    using MonitorSource = std::function<std::vector<platform::toolkit::sMonitor>()>;

    // Position codes relative to the main monitor.
    enum Position : int
    {
        kMainMonitor = 0,
        kLeftOfMain = 1,
        kBelowMain = 2,
        kRightOfMain = 3,
        kAboveMain = 4,
        // Any monitor but the main one (getMonitorAtPosition only).
        kOtherThanMain = 5,
    };

    cMonitorDescriptor() = default;
    explicit cMonitorDescriptor(platform::toolkit::sMonitor monitor);
    virtual ~cMonitorDescriptor() = default;

    bool operator==(cMonitorDescriptor const& other) const;

    bool isEmpty() const;
    // The monitor's connector name; empty for an empty descriptor.
    zopCore::cString getName() const;
    Bounds const& getFrame() const { return mFrame; }
    Bounds const& getVisibleFrame() const { return mVisibleFrame; }
    Bounds getFrameInPoints() const { return inPoints(mFrame); }
    Bounds getVisibleFrameInPoints() const { return inPoints(mVisibleFrame); }
    float getScaleFactor() const { return mScaleFactor; }
    GdkMonitor* getScreen() const { return mMonitor.mMonitor.get(); }
    bool isAtPosition(int position) const;

    static std::vector<cMonitorDescriptor> getMonitors();
    // The monitor whose frame holds the point (device pixels).
    static cMonitorDescriptor getMonitorAt(Location const& point);
    static cMonitorDescriptor getMonitorForNativeWindow(GtkWindow* window);
    static cMonitorDescriptor getMonitorForWindow(std::shared_ptr<cWindow> const& window);
    static cMonitorDescriptor getMonitorForComponent(std::shared_ptr<cComponent> const& component);
    // The monitor at the origin of the desktop.
    static cMonitorDescriptor getMainMonitor();
    static cMonitorDescriptor getMonitorAtPosition(int position);

    // Where the monitors come from (the desktop's by default; tests give lists).
    static void setMonitorSource(MonitorSource source);

private:
    Bounds inPoints(Bounds const& pixels) const;
    static cMonitorDescriptor findFirst(std::function<bool(cMonitorDescriptor const&)> const& match);
    static cMonitorDescriptor forMonitor(GdkMonitor* monitor);

    platform::toolkit::sMonitor mMonitor;
    Bounds mFrame;
    Bounds mVisibleFrame;
    float mScaleFactor = 1.0f;
};

} // namespace zopUI
