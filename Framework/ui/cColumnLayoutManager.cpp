#include "ui/cColumnLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{
namespace
{
constexpr auto kMinimum = &cComponent::getMinimumSize;
constexpr auto kPreferred = &cComponent::getPreferredSize;
constexpr auto kMaximum = &cComponent::getMaximumSize;
} // namespace

void cColumnLayoutManager::addComponent(ComponentPtr const& component, float weight, size_t index)
{
    recordWeight(component, weight);
    attach(component, index);
    layoutContainer();
}

void cColumnLayoutManager::setSizingMode(int mode)
{
    if (mode == mSizingMode)
        return;
    mSizingMode = mode;
    sizingModeChanged.fire(mode);
}

std::vector<int> cColumnLayoutManager::weightedHeights(std::vector<ComponentPtr> const& children,
                                                       int contentHeight) const
{
    int const n = static_cast<int>(children.size());
    float const avail = float(contentHeight - getGap() * (n - 1));
    sWeightTotals const totals = weightTotals(children);
    float const defaultShare =
        totals.unweighted > 0 ? (1 - totals.positiveSum) * avail / float(totals.unweighted) : 0.0f;
    std::vector<int> heights;
    for (auto const& child : children)
    {
        float const weight = getWeight(child);
        heights.push_back(roundToInt(weight > 0 ? weight * avail : defaultShare));
    }
    return heights;
}

std::vector<int> cColumnLayoutManager::equalHeights(std::vector<ComponentPtr> const& children,
                                                    int contentHeight) const
{
    Measure const maximumHeight = measureAlong(kMaximum);
    Measure const minimumHeight = measureAlong(kMinimum);
    int remaining = contentHeight;
    int k = static_cast<int>(children.size());
    std::vector<int> fixedHeight(children.size(), -1);
    while (k > 0 && remaining > 0)
    {
        int const per = remaining / k;
        bool fixedOne = false;
        for (size_t i = 0; i < children.size() && !fixedOne; ++i)
        {
            if (fixedHeight[i] >= 0)
                continue;
            if (maximumHeight(*children[i]) <= per)
                fixedHeight[i] = maximumHeight(*children[i]);
            else if (minimumHeight(*children[i]) >= per)
                fixedHeight[i] = minimumHeight(*children[i]);
            else
                continue;
            remaining -= fixedHeight[i];
            --k;
            fixedOne = true;
        }
        if (!fixedOne)
            break;
    }
    int const per = k > 0 ? remaining / k : 0;
    std::vector<int> heights;
    for (int fixed : fixedHeight)
        heights.push_back(fixed >= 0 ? fixed : per);
    return heights;
}

void cColumnLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container || !isKnownMode())
        return;
    auto const children = getParticipatingComponents();
    if (children.empty())
        return;
    cLayoutPass const pass(*this);
    Bounds const area = container->getContentArea();
    std::vector<int> heights;
    if (mSizingMode == kColumnWeighted)
        heights = weightedHeights(children, area.height);
    else if (mSizingMode == kColumnEqual)
        heights = equalHeights(children, area.height);
    else
        for (auto const& child : children)
            heights.push_back(along(child->getPreferredSize()));
    placeInSequence(children, area, heights, mSizingMode != kColumnEqual);
}

void cColumnLayoutManager::updateMaximumSize()
{
    auto const children = getParticipatingComponents();
    if (children.empty() || !isKnownMode())
        return;
    Measure const maximumHeight = measureAlong(kMaximum);
    Measure const maximumWidth = measureAcross(kMaximum);
    if (mSizingMode == kColumnWeighted)
    {
        std::vector<ComponentPtr> weighted;
        for (auto const& child : children)
            if (getWeight(child) > 0)
                weighted.push_back(child);
        int height = sum(weighted, maximumHeight);
        if (height == 0)
            height = sum(children, maximumHeight);
        height = saturatingAdd(height, getGap() * (int(children.size()) - 1));
        setMaximumSize(sizeOf(height, smallest(children, maximumWidth)));
        return;
    }
    int const height =
        sumWithGaps(children, measureAlong(mSizingMode == kColumnEqual ? kMaximum : kPreferred));
    int const width = largest(children, maximumWidth);
    setMaximumSize(sizeOf(height == 0 ? kNoLimit : height, width == 0 ? kNoLimit : width));
}

// The height at which every weighted child gets at least its minimum: the
// largest minimum ÷ weight, and the unweighted children's largest minimum
// times their count ÷ the weight they share.
int cColumnLayoutManager::weightedMinimumHeight(std::vector<ComponentPtr> const& children) const
{
    sWeightTotals const totals = weightTotals(children);
    Measure const minimumHeight = measureAlong(kMinimum);
    float weighted = 0;
    int unweightedMinimum = 0;
    for (auto const& child : children)
    {
        float const weight = getWeight(child);
        if (weight > 0)
            weighted = std::max(weighted, float(minimumHeight(*child)) / weight);
        else
            unweightedMinimum = std::max(unweightedMinimum, minimumHeight(*child));
    }
    float const unweighted = float(totals.unweighted) * float(unweightedMinimum) / (1 - totals.positiveSum);
    float const height = (std::isnan(unweighted) ? weighted : std::max(weighted, unweighted)) +
                         float(getGap() * (int(children.size()) - 1));
    if (!(height < 2147483647.0f))
        return kNoLimit;
    return std::max(0, static_cast<int>(height));
}

void cColumnLayoutManager::updateMinimumSize()
{
    if (!isKnownMode())
        return;
    auto const container = getContainer();
    auto const children = getParticipatingComponents();
    if (children.empty())
    {
        setMinimumSize({0, 0});
        return;
    }
    if (mSizingMode == kColumnWeighted)
    {
        setMinimumSize(sizeOf(weightedMinimumHeight(children), largest(children, measureAcross(kMinimum))));
        return;
    }
    int const height =
        sumWithGaps(children, measureAlong(mSizingMode == kColumnEqual ? kMinimum : kPreferred));
    int const left = container ? container->getContentArea().x : 0;
    Measure const minimumWidth = measureAcross(kMinimum);
    int const width =
        largest(children, [left, &minimumWidth](cComponent const& c) { return minimumWidth(c) + left; });
    setMinimumSize(sizeOf(height, width));
}

// The preferred width is the smaller of the own left and right insets and the
// narrowest child's maximum: with zero insets it is 0, and the container's own
// minimum width rules.
void cColumnLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    if (!container)
        return;
    auto const children = getParticipatingComponents();
    if (children.empty())
    {
        container->setPreferredSize({0, 0});
        return;
    }
    Insets const insets = container->getInsets();
    int const height =
        saturatingAdd(insets.top + insets.bottom, sumWithGaps(children, measureAlong(kPreferred)));
    int const width = std::min(insets.left + insets.right, smallest(children, measureAcross(kMaximum)));
    container->setPreferredSize(sizeOf(height, width));
}

void cColumnLayoutManager::componentPreferredSizeChanged(Size const& size, Size const& old)
{
    if (mSizingMode != kColumnPreferred)
    {
        cLayoutManager::componentPreferredSizeChanged(size, old);
        return;
    }
    updateMinimumSize();
    updateMaximumSize();
    cLayoutManager::componentPreferredSizeChanged(size, old);
    layoutContainer();
}

} // namespace zopUI
