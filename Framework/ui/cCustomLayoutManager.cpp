#include "ui/cCustomLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>
#include <cstdlib>

namespace zopUI
{
namespace
{
// A coordinate counted from the far edge when negative.
int resolve(int coordinate, int extent, int size)
{
    return coordinate >= 0 ? coordinate : extent - saturatingAdd(size, std::abs(coordinate));
}
} // namespace

void cCustomLayoutManager::addComponent(ComponentPtr const& component, Bounds const& bounds, size_t index)
{
    if (auto const container = getContainer())
        container->addComponent(component, index);
    setComponentBounds(component, bounds);
}

void cCustomLayoutManager::addComponent(ComponentPtr const& component, Location const& location, size_t index)
{
    if (auto const container = getContainer())
        container->addComponent(component, index);
    setComponentLocation(component, location);
}

void cCustomLayoutManager::setComponentBounds(ComponentPtr const& component, Bounds const& bounds)
{
    mPlacements[component] = {kBounds, bounds, {}};
    layoutContainer();
}

void cCustomLayoutManager::setComponentLocation(ComponentPtr const& component, Location const& location)
{
    mPlacements[component] = {kLocation, {}, location};
    layoutContainer();
}

cCustomLayoutManager::sPlacement const*
cCustomLayoutManager::findPlacement(ComponentPtr const& component) const
{
    auto const found = mPlacements.find(component);
    return found == mPlacements.end() ? nullptr : &found->second;
}

Bounds cCustomLayoutManager::getComponentBounds(ComponentPtr const& component) const
{
    sPlacement const* placement = findPlacement(component);
    return placement ? placement->bounds : Bounds{};
}

Location cCustomLayoutManager::getComponentLocation(ComponentPtr const& component) const
{
    sPlacement const* placement = findPlacement(component);
    return placement ? placement->location : Location{};
}

void cCustomLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container)
        return;
    cLayoutPass const pass(*this);
    Bounds const area = container->getContentArea();
    for (auto const& child : getParticipatingComponents())
    {
        sPlacement const* placement = findPlacement(child);
        if (!placement || (placement->kind == kBounds && placement->bounds == Bounds{}))
            child->setBounds(area);
        else if (placement->kind == kBounds)
            child->setBounds(placement->bounds);
        else if (placement->kind == kLocation)
        {
            Bounds const current = child->getBounds();
            child->setBounds({resolve(placement->location.x, area.width, current.width),
                              resolve(placement->location.y, area.height, current.height), current.width,
                              current.height});
        }
    }
}

Size cCustomLayoutManager::neededSize(bool fromMaximum) const
{
    Size needed{fromMaximum ? -1 : 0, fromMaximum ? -1 : 0};
    for (auto const& child : getParticipatingComponents())
    {
        Size const limit = fromMaximum ? child->getMaximumSize() : child->getMinimumSize();
        sPlacement const* placement = findPlacement(child);
        Size extent = limit;
        if (placement && placement->kind == kBounds && placement->bounds != Bounds{})
        {
            Bounds const bounds = child->getBounds();
            extent = {bounds.x + bounds.width, bounds.y + bounds.height};
        }
        else if (placement && placement->kind == kLocation)
        {
            int const x = resolve(placement->location.x, limit.width, limit.width);
            int const y = resolve(placement->location.y, limit.height, limit.height);
            extent = {saturatingAdd(limit.width, std::abs(x)), saturatingAdd(limit.height, std::abs(y))};
        }
        else if (placement && placement->kind != kBounds)
            continue;
        needed = {std::max(needed.width, extent.width), std::max(needed.height, extent.height)};
    }
    return needed;
}

void cCustomLayoutManager::updateMaximumSize()
{
    if (!getContainer())
        return;
    Size const needed = neededSize(true);
    setMaximumSize({limitOrUnbounded(needed.width), limitOrUnbounded(needed.height)});
}

void cCustomLayoutManager::updateMinimumSize()
{
    if (getContainer())
        setMinimumSize(neededSize(false));
}

} // namespace zopUI
