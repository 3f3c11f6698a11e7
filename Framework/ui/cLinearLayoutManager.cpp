#include "ui/cLinearLayoutManager.h"

#include "ui/cComponent.h"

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
