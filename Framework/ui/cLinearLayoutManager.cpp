#include "ui/cLinearLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"

#include <algorithm>

namespace zopUI
{

void cLinearLayoutManager::setGap(int gap)
{
    if (gap == mGap)
        return;
    mGap = gap;
    gapChanged.fire(gap);
}

float cLinearLayoutManager::getWeight(ComponentPtr const& component) const
{
    auto const found = mWeights.find(component);
    return found == mWeights.end() ? 0.0f : found->second;
}

void cLinearLayoutManager::componentMaximumSizeChanged(Size const& size, Size const& old)
{
    cLayoutManager::componentMaximumSizeChanged(size, old);
    layoutContainer();
}

void cLinearLayoutManager::componentMinimumSizeChanged(Size const& size, Size const& old)
{
    cLayoutManager::componentMinimumSizeChanged(size, old);
    layoutContainer();
}

void cLinearLayoutManager::attach(ComponentPtr const& component, size_t index)
{
    if (auto const container = getContainer())
        container->addComponent(component, index);
}

cLinearLayoutManager::sWeightTotals
cLinearLayoutManager::weightTotals(std::vector<ComponentPtr> const& children) const
{
    sWeightTotals totals;
    for (auto const& child : children)
    {
        float const weight = getWeight(child);
        if (weight > 0)
            totals.positiveSum += weight;
        else
            ++totals.unweighted;
    }
    return totals;
}

Size cLinearLayoutManager::sizeOf(int alongExtent, int acrossExtent) const
{
    return mAxis == LinearAxis::kHorizontal ? Size{alongExtent, acrossExtent}
                                            : Size{acrossExtent, alongExtent};
}

cLinearLayoutManager::Measure cLinearLayoutManager::measureAlong(SizeOf size) const
{
    return [this, size](cComponent const& c) { return along((c.*size)()); };
}

cLinearLayoutManager::Measure cLinearLayoutManager::measureAcross(SizeOf size) const
{
    return [this, size](cComponent const& c) { return across((c.*size)()); };
}

void cLinearLayoutManager::placeAlong(ComponentPtr const& child, Bounds const& area, int offset, int length,
                                      bool limitToMaximum)
{
    if (mAxis == LinearAxis::kHorizontal)
        placeComponent(child, offset, area.y, length, area.height, limitToMaximum);
    else
        placeComponent(child, area.x, offset, area.width, length, limitToMaximum);
}

void cLinearLayoutManager::placeInSequence(std::vector<ComponentPtr> const& children, Bounds const& area,
                                           std::vector<int> const& lengths, bool limitToMaximum)
{
    int offset = startAlong(area);
    for (size_t i = 0; i < children.size(); ++i)
    {
        placeAlong(children[i], area, offset, lengths[i], limitToMaximum);
        offset += lengths[i] + mGap;
    }
}

int cLinearLayoutManager::sumWithGaps(std::vector<ComponentPtr> const& children, Measure const& measure) const
{
    int sum = 0;
    for (size_t i = 0; i < children.size(); ++i)
        sum = saturatingAdd(saturatingAdd(sum, i == 0 ? 0 : mGap), measure(*children[i]));
    return sum;
}

int cLinearLayoutManager::sum(std::vector<ComponentPtr> const& children, Measure const& measure)
{
    int total = 0;
    for (auto const& child : children)
        total = saturatingAdd(total, measure(*child));
    return total;
}

int cLinearLayoutManager::largest(std::vector<ComponentPtr> const& children, Measure const& measure,
                                  int start)
{
    for (auto const& child : children)
        start = std::max(start, measure(*child));
    return start;
}

int cLinearLayoutManager::smallest(std::vector<ComponentPtr> const& children, Measure const& measure,
                                   int start)
{
    for (auto const& child : children)
        start = std::min(start, measure(*child));
    return start;
}

} // namespace zopUI
