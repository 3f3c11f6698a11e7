/*
 * Finds the screen size for a view, preferring a given size over the monitor's.
 */
#include "app/views/ViewScreen.h"

#include "ui/native/cMonitorDescriptor.h"

namespace Quoravex
{

zopMath::Vector2<float> screenSizeOf(std::shared_ptr<zopUI::cComponent> const& view, int givenWidth,
                                     int givenHeight)
{
    // Only the width decides; the given height is then taken as it is, even when it is 0.
    if (givenWidth > 0)
        return {float(givenWidth), float(givenHeight)};
    zopUI::cMonitorDescriptor monitor = zopUI::cMonitorDescriptor::getMonitorForComponent(view);
    if (monitor.isEmpty())
        monitor = zopUI::cMonitorDescriptor::getMainMonitor();
    zopUI::Bounds const frame = monitor.getFrameInPoints();
    return {float(frame.width), float(frame.height)};
}

} // namespace Quoravex
