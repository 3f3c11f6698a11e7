#include "ui/SplitPaneRules.h"

#include "ui/cSplitPane.h"

namespace zopUI
{
namespace
{
bool sideBySide(cSplitPane const& pane)
{
    return pane.getOrientation() == kVertical;
}

int along(cSplitPane const& pane, Size const& size)
{
    return sideBySide(pane) ? size.width : size.height;
}

int minimumAlong(cSplitPane const& pane, std::shared_ptr<cComponent> const& component)
{
    return component ? along(pane, component->getMinimumSize()) : 0;
}

int extentOf(cSplitPane const& pane)
{
    Bounds const bounds = pane.getBounds();
    return sideBySide(pane) ? bounds.width : bounds.height;
}
} // namespace

sSplitSides currentSplitSides(cSplitPane const& pane)
{
    sSplitSides sides;
    auto const first = pane.getFirstComponent();
    auto const second = pane.getSecondComponent();
    if (first && first->isVisible())
    {
        Bounds const bounds = first->getBounds();
        sides.firstOrigin = sideBySide(pane) ? bounds.x : bounds.y;
        sides.firstSize = along(pane, {bounds.width, bounds.height});
    }
    if (second && second->isVisible())
        sides.secondSize = along(pane, {second->getBounds().width, second->getBounds().height});
    return sides;
}

bool canCollapseSplitSide(cSplitPane const& pane, int side)
{
    auto const other = side == 0 ? pane.getSecondComponent() : pane.getFirstComponent();
    return minimumAlong(pane, other) < extentOf(pane);
}

int splitMinimumCoordinate(cSplitPane const& pane, sSplitSides const& sides)
{
    return sides.firstOrigin + minimumAlong(pane, pane.getFirstComponent());
}

int splitMaximumCoordinate(cSplitPane const& pane, sSplitSides const& sides)
{
    return sides.firstOrigin + sides.firstSize + sides.secondSize -
           minimumAlong(pane, pane.getSecondComponent());
}

void splitSidesResized(cSplitPane& pane, bool firstCollapsed, bool secondCollapsed, int firstSize)
{
    if (firstCollapsed)
        pane.setDividerLocation(0);
    else if (secondCollapsed)
        pane.setDividerLocation(1);
    else
        pane.setDividerPosition(firstSize);
}

void dragSplitDivider(cSplitPane& pane, int coordinate)
{
    sSplitSides const sides = currentSplitSides(pane);
    int const lowest = splitMinimumCoordinate(pane, sides);
    int const highest = splitMaximumCoordinate(pane, sides);
    int const extent = extentOf(pane);
    bool firstCollapsed = false;
    bool secondCollapsed = false;
    if (coordinate < lowest)
    {
        firstCollapsed = canCollapseSplitSide(pane, 0) && coordinate < lowest / 2;
        coordinate = lowest;
    }
    else if (coordinate > highest)
    {
        secondCollapsed = canCollapseSplitSide(pane, 1) && coordinate > highest + (extent - highest) / 2;
        coordinate = highest;
    }
    splitSidesResized(pane, firstCollapsed, secondCollapsed, coordinate - sides.firstOrigin);
}

} // namespace zopUI
