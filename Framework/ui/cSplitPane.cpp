/*
 * Splits an area between two components with a movable divider. The divider is kept as a fraction
 * of the extent and converted to a pixel position when needed; limits from both sides' minimum and
 * maximum sizes are applied to that position. A position at either end means that one side is
 * hidden, so a stored change of location also updates visibility, the pane's own size limits and
 * the layout. Changes of area, orientation or a child's limits all lead back to
 * setDividerLocation.
 */
#include "ui/cSplitPane.h"

#include "core/cExceptionBase.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeComponentFactory.h"

#include <algorithm>
#include <cstdlib>

namespace zopUI
{

cSplitPane::cSplitPane() : cContainer(false)
{
    contentAreaChanged.addConnection(this, &cSplitPane::containerAreaChanged);
}

cSplitPane::~cSplitPane()
{
    contentAreaChanged.removeConnection(this, &cSplitPane::containerAreaChanged);
}

void cSplitPane::initialize()
{
    cContainer::initialize();
    // A repeated call keeps the manager that is already installed.
    if (!mSplitManager)
    {
        mSplitManager = std::make_shared<cSplitPaneLayoutManager>(*this);
        // The qualified call is needed: the pane's own setLayoutManager throws for every argument.
        cContainer::setLayoutManager(mSplitManager);
    }
}

std::shared_ptr<cNativeComponent> cSplitPane::createNativeComponent()
{
    return cNativeComponentFactory::get().createSplitPane(*this);
}

void cSplitPane::setLayoutManager(std::shared_ptr<cLayoutManager>)
{
    throw zopCore::cExceptionBase("Changing the layout manager on a split pane is not allowed");
}

void cSplitPane::onComponentRemoved(ComponentPtr const& component, size_t)
{
    if (component == mSecond)
        mSecond.reset();
    else if (component == mFirst)
        mFirst.reset();
}

void cSplitPane::containerAreaChanged(Bounds const& area, Bounds const& old)
{
    // A mere move is ignored, since the location depends on the extent and not on the origin.
    if (area.width != old.width || area.height != old.height)
        updateDividerLocation();
}

// A component the container refuses is not kept in the slot.
void cSplitPane::setComponent(ComponentPtr& slot, ComponentPtr const& component)
{
    // Null is ignored and does not empty the slot; onComponentRemoved does that.
    if (!component)
        return;
    // The slot is filled before the component is added, so code that runs during addComponent
    // already finds it there. The old pointer is kept to restore the slot on failure.
    ComponentPtr const previous = std::exchange(slot, component);
    try
    {
        addComponent(component);
    }
    catch (...)
    {
        slot = previous;
        throw;
    }
}

void cSplitPane::setFirstComponent(ComponentPtr const& component)
{
    setComponent(mFirst, component);
}

void cSplitPane::setSecondComponent(ComponentPtr const& component)
{
    setComponent(mSecond, component);
}

int cSplitPane::getExtent() const
{
    Bounds const area = getContentArea();
    // kVertical describes the divider line: the sides then lie left and right of it, and the width
    // is what they share.
    return mOrientation == kVertical ? area.width : area.height;
}

int cSplitPane::getDividerThickness() const
{
    // Without a native peer the divider takes no room, and the sides share the whole extent.
    auto const native = getNativeSplitPane();
    return native ? native->getDividerThickness() : 0;
}

std::shared_ptr<cNativeSplitPane> cSplitPane::getNativeSplitPane() const
{
    return std::dynamic_pointer_cast<cNativeSplitPane>(getNativeComponent());
}

int cSplitPane::positionFor(float location) const
{
    // The location marks the middle of the divider, the position its leading edge. Extent 200,
    // thickness 8 and location 0.5 give 100 - 4 = 96.
    return static_cast<int>(float(getExtent()) * location - float(getDividerThickness() >> 1));
}

int cSplitPane::getDividerPosition() const
{
    return positionFor(mDividerLocation);
}

// Returns the allowed position nearest to the request, or exactly 0 or avail to hide a side. With
// avail 200, minimums 50 and 40, no maximums and bothVisible false, 20 gives 0, 30 gives 50, 170
// gives 160 and 190 gives 200. With bothVisible true, 20 gives 50 and 190 gives 160.
int cSplitPane::constrainDividerPosition(int a, bool bothVisible) const
{
    auto alongAxis = [this](Size const& s) { return mOrientation == kVertical ? s.width : s.height; };
    int const fMin = mFirst ? alongAxis(mFirst->getMinimumSize()) : 0;
    int const fMax = mFirst ? alongAxis(mFirst->getMaximumSize()) : kNoLimit;
    int const sMin = mSecond ? alongAxis(mSecond->getMinimumSize()) : 0;
    int const sMax = mSecond ? alongAxis(mSecond->getMaximumSize()) : kNoLimit;
    int const avail = getExtent() - getDividerThickness();
    // The minimums do not fit together, so one side must go, even with bothVisible. With avail 90
    // and minimums 60 and 50 the nearer end wins: 30 gives 0 and 50 gives 90. When just one
    // minimum exceeds avail, both candidates are the end that shows that side.
    if (saturatingAdd(fMin, sMin) > avail)
    {
        int const candidateA = fMin > avail ? avail : 0;
        int const candidateB = avail < sMin ? 0 : avail;
        return std::abs(a - candidateA) <= std::abs(a - candidateB) ? candidateA : candidateB;
    }
    // A side whose maximum is below avail cannot fill the pane alone, so the other may not be
    // hidden: with avail 200 and a second maximum of 120 the position starts at 80.
    int const lo = bothVisible || avail > sMax ? std::max(avail - sMax, fMin) : 0;
    int const hi = bothVisible || fMax < avail ? std::min(fMax, avail - sMin) : avail;
    // Small maximums can put lo above hi, where std::clamp would be undefined; in this order hi
    // wins.
    int const p = std::min(std::max(a, lo), hi);
    // Dragging below half the minimum hides the side; from half upwards it springs back to the
    // full minimum.
    if (p < (fMin >> 1))
        return 0;
    int const q = std::max(p, fMin);
    if (q > avail - (sMin >> 1))
        return avail;
    return std::min(q, avail - sMin);
}

// Over a zero extent a location cannot be derived from a position: it stays.
// An extent no wider than the divider leaves room for neither side: the
// location stays, where deriving one would hide both sides, and their hidden
// sizes would then keep the pane that narrow for good.
float cSplitPane::constrainLocation(float location) const
{
    int const extent = getExtent();
    if (extent <= getDividerThickness())
        return location;
    int const half = getDividerThickness() >> 1;
    int const a = positionFor(location);
    int const r = constrainDividerPosition(a, false);
    // An accepted position returns the location untouched, so pixel rounding does not shift it:
    // extent 200 and thickness 8 turn 0.503 into position 96, and recomputing would give 0.5.
    return r == a ? location : float(half + r) / float(extent);
}

void cSplitPane::setDividerLocation(float location)
{
    if (location == mDividerLocation)
        return;
    float proposal = constrainLocation(location);
    if (proposal == mDividerLocation)
        return;
    dividerLocationChanging.fire(proposal, mDividerLocation);
    // Looked at again after the event: a proposal that now equals the current location ends the
    // change without storing or announcing it.
    if (proposal == mDividerLocation)
        return;
    // Stored before the event, so listeners read the new location; visibility and layout follow
    // only after they have run.
    mDividerLocation = proposal;
    dividerLocationChanged.fire(proposal);
    updateComponentVisibility();
}

void cSplitPane::updateComponentVisibility()
{
    if (!mFirst || !mSecond)
        return;
    int const position = getDividerPosition();
    // 0 and extent minus thickness are the very values constrainDividerPosition returns for a
    // hidden side.
    bool const firstVisible = position != 0;
    bool const secondVisible = position != getExtent() - getDividerThickness();
    bool changed = false;
    for (auto [component, visible] : {std::pair{mFirst.get(), firstVisible}, {mSecond.get(), secondVisible}})
    {
        if (component->isVisible() == visible)
            continue;
        component->setVisible(visible);
        changed = true;
    }
    auto const manager = getLayoutManager();
    if (changed)
    {
        // The size updates leave hidden sides out, so they must run after the visibility has
        // changed and before the layout.
        manager->updateMinimumSize();
        manager->updateMaximumSize();
        manager->updatePreferredSize();
    }
    manager->layoutContainer();
}

void cSplitPane::setDividerPosition(int position)
{
    int const extent = getExtent();
    // Also keeps a zero extent from becoming the divisor below.
    if (extent <= getDividerThickness())
        return;
    setDividerLocation(float(std::clamp(position, 0, extent)) / float(extent));
}

void cSplitPane::updateDividerLocation()
{
    // With both sides showing, the strict limits apply, so this step keeps to both minimums where
    // they fit; with one hidden, the position may stay at its end.
    bool const bothVisible = mFirst && mSecond && mFirst->isVisible() && mSecond->isVisible();
    setDividerPosition(constrainDividerPosition(getDividerPosition(), bothVisible));
}

void cSplitPane::setOrientation(int orientation)
{
    if (orientation == mOrientation)
        return;
    // Stored first, because the extent and the limits read below depend on it.
    mOrientation = orientation;
    orientationChanged.fire(orientation);
    setDividerLocation(constrainLocation(mDividerLocation));
    // Done here as well because setDividerLocation returns early when the fraction stays the same,
    // although the axes have changed.
    auto const manager = getLayoutManager();
    manager->updateMinimumSize();
    manager->updateMaximumSize();
    manager->updatePreferredSize();
    manager->layoutContainer();
}

int cSplitPane::cSplitPaneLayoutManager::along(Size const& size) const
{
    return mPane.mOrientation == kVertical ? size.width : size.height;
}

int cSplitPane::cSplitPaneLayoutManager::across(Size const& size) const
{
    return mPane.mOrientation == kVertical ? size.height : size.width;
}

// Reverses along and across: a 300 by 200 size is 300 along and 200 across for kVertical, 200
// along and 300 across otherwise, and comes back as 300 by 200 in both cases.
Size cSplitPane::cSplitPaneLayoutManager::oriented(int alongAxis, int acrossAxis) const
{
    return mPane.mOrientation == kVertical ? Size{alongAxis, acrossAxis} : Size{acrossAxis, alongAxis};
}

void cSplitPane::cSplitPaneLayoutManager::layoutContainer()
{
    cLayoutPass const pass(*this);
    Bounds const area = mPane.getContentArea();
    auto const& first = mPane.mFirst;
    auto const& second = mPane.mSecond;
    if (first && second)
    {
        // With width 200, position 96 and thickness 8, the first side gets 0 to 96 and the second
        // starts at 104 with width 96. A hidden side keeps its old bounds.
        int const p = mPane.getDividerPosition();
        int const t = mPane.getDividerThickness();
        bool const vertical = mPane.mOrientation == kVertical;
        if (first->isVisible())
            first->setBounds(vertical ? Bounds{0, 0, p, area.height} : Bounds{0, 0, area.width, p});
        if (second->isVisible())
            second->setBounds(vertical ? Bounds{p + t, 0, area.width - (p + t), area.height}
                                       : Bounds{0, p + t, area.width, area.height - (p + t)});
    }
    else if (auto const& only = first ? first : second)
        only->setBounds(area);
}

void cSplitPane::cSplitPaneLayoutManager::updateMaximumSize()
{
    auto const& first = mPane.mFirst;
    auto const& second = mPane.mSecond;
    if (!first && !second)
    {
        setMaximumSize(kUnlimitedSize);
        return;
    }
    // The divider counts as long as both slots are filled, even with one side hidden.
    int alongAxis = first && second ? mPane.getDividerThickness() : 0;
    int acrossAxis = kNoLimit;
    for (auto const* component : {first.get(), second.get()})
        if (component && component->isVisible())
        {
            // Along the axis the maximums add up, saturating so that kNoLimit does not overflow;
            // across it the tightest one holds. Maximums of 300 by 100 and 200 by 150 with a
            // divider of 8 give 508 by 100 for kVertical.
            alongAxis = saturatingAdd(alongAxis, along(component->getMaximumSize()));
            acrossAxis = std::min(acrossAxis, across(component->getMaximumSize()));
        }
    setMaximumSize(oriented(alongAxis, acrossAxis));
}

void cSplitPane::cSplitPaneLayoutManager::updateMinimumSize()
{
    auto const& first = mPane.mFirst;
    auto const& second = mPane.mSecond;
    if (!first && !second)
    {
        setMinimumSize({0, 0});
        return;
    }
    int alongAxis = first && second ? mPane.getDividerThickness() : 0;
    int acrossAxis = 0;
    for (auto const* component : {first.get(), second.get()})
        if (component && component->isVisible())
        {
            alongAxis = saturatingAdd(alongAxis, along(component->getMinimumSize()));
            // Across the axis the larger minimum decides, since both sides have the same height or
            // width there.
            acrossAxis = std::max(acrossAxis, across(component->getMinimumSize()));
        }
    setMinimumSize(oriented(alongAxis, acrossAxis));
}

void cSplitPane::cSplitPaneLayoutManager::updatePreferredSize()
{
    auto const& first = mPane.mFirst;
    auto const& second = mPane.mSecond;
    if (!first && !second)
        return;
    int alongAxis = first && second ? mPane.getDividerThickness() : 0;
    int acrossAxis = 0;
    bool acrossTaken = false;
    for (auto const* component : {first.get(), second.get()})
        if (component && component->isVisible())
        {
            alongAxis = saturatingAdd(alongAxis, along(component->getPreferredSize()));
            // The first visible side alone sets the preferred size across the axis.
            if (!acrossTaken)
                acrossAxis = across(component->getPreferredSize());
            acrossTaken = true;
        }
    mPane.setPreferredContentSize(oriented(alongAxis, acrossAxis));
}

void cSplitPane::cSplitPaneLayoutManager::componentMaximumSizeChanged(Size const& size, Size const& old)
{
    // The divider is moved within the new limits before the base class handles the change.
    mPane.updateDividerLocation();
    cLayoutManager::componentMaximumSizeChanged(size, old);
}

void cSplitPane::cSplitPaneLayoutManager::componentMinimumSizeChanged(Size const& size, Size const& old)
{
    mPane.updateDividerLocation();
    cLayoutManager::componentMinimumSizeChanged(size, old);
}

} // namespace zopUI
