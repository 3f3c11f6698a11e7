#include "ui/cRowLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>

namespace zopUI
{
namespace
{
int preferredWidth(cComponent const& c)
{
    return c.getPreferredSize().width;
}
} // namespace

void cRowLayoutManager::addComponent(ComponentPtr const& component, float weight, size_t index)
{
    recordWeight(component, weight);
    if (deferLayout())
    {
        if (auto const container = getContainer())
            container->addComponent(component, index);
        return;
    }
    layoutContainer();
    if (auto const container = getContainer())
        container->addComponent(component, index);
    layoutContainer();
}

void cRowLayoutManager::setWeight(ComponentPtr const& component, float weight)
{
    recordWeight(component, weight);
    layoutContainer();
}

void cRowLayoutManager::setUsePreferredWidths(bool usePreferred)
{
    if (usePreferred == mUsePreferredWidths)
        return;
    mUsePreferredWidths = usePreferred;
    usePreferredWidthsChanged.fire(usePreferred);
}

void cRowLayoutManager::clearPlacements()
{
    clearWeights();
    layoutContainer();
}

void cRowLayoutManager::removePlacement(ComponentPtr const& component)
{
    eraseWeight(component);
    layoutContainer();
}

void cRowLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container)
        return;
    auto const children = getParticipatingComponents();
    if (children.empty())
        return;
    cLayoutPass const pass(*this);
    Bounds const area = container->getContentArea();
    if (!mUsePreferredWidths)
    {
        layOutByWeight(children, area);
        return;
    }
    int x = area.x;
    for (auto const& child : children)
    {
        int const width = child->getPreferredSize().width;
        placeComponent(child, x, area.y, width, area.height, true);
        x += width + getGap();
    }
}

// Children whose accepted width differs from their share become fixed: their
// pixels and weights leave the sharing, and the pass repeats for the others.
void cRowLayoutManager::layOutByWeight(std::vector<ComponentPtr> const& children, Bounds const& area)
{
    int const n = static_cast<int>(children.size());
    int const avail = area.width - getGap() * (n - 1);
    sWeightTotals const totals = weightTotals(children);
    float const defaultWeight =
        totals.unweighted > 0 ? (1 - totals.positiveSum) / float(totals.unweighted) : 0;
    std::vector<float> weights;
    for (auto const& child : children)
        weights.push_back(getWeight(child) > 0 ? getWeight(child) : defaultWeight);

    std::vector<bool> fixed(children.size(), false);
    int usedPixels = 0;
    float usedWeight = 0;
    // A pass that fixes a child is followed by another: the fixed child was
    // placed in the cell of its share (centred there when its maximum is
    // smaller) while its neighbours moved on by its accepted width, so it is
    // placed again in a cell of that width, even once every child is fixed.
    bool fixedSome = true;
    while (fixedSome)
    {
        fixedSome = false;
        // Once the fixed weights reach 1 the remaining weight is no longer a
        // divisor: the unfixed children then split the remaining pixels by
        // their own weights, or equally.
        float unfixedWeight = 0;
        int unfixedCount = 0;
        for (size_t i = 0; i < children.size(); ++i)
            if (!fixed[i])
            {
                unfixedWeight += weights[i];
                ++unfixedCount;
            }
        float const remainingWeight = 1 - usedWeight;
        int x = area.x;
        for (size_t i = 0; i < children.size(); ++i)
        {
            // A fixed child keeps a cell of the width it accepted, so that it
            // is not re-centred over its neighbours.
            int width = children[i]->getBounds().width;
            if (!fixed[i])
            {
                float fraction = 1.0f / float(unfixedCount);
                if (remainingWeight > 1e-6f)
                    fraction = weights[i] / remainingWeight;
                else if (unfixedWeight > 1e-6f)
                    fraction = weights[i] / unfixedWeight;
                width = roundToInt(float(avail - usedPixels) * fraction);
            }
            placeComponent(children[i], x, area.y, width, area.height, true);
            int const actual = children[i]->getBounds().width;
            if (!fixed[i] && actual != width)
            {
                fixed[i] = true;
                fixedSome = true;
                usedPixels += actual;
                usedWeight += weights[i];
            }
            x += actual + getGap();
        }
    }
}

void cRowLayoutManager::updateMaximumSize()
{
    auto const children = getParticipatingComponents();
    if (children.empty())
        return;
    int const width = mUsePreferredWidths
                          ? sumWithGaps(children, preferredWidth)
                          : sum(children, [](cComponent const& c) { return c.getMaximumSize().width; });
    setMaximumSize({width, largest(children, [](cComponent const& c) { return c.getMaximumSize().height; })});
}

void cRowLayoutManager::updateMinimumSize()
{
    auto const children = getParticipatingComponents();
    if (children.empty())
        return;
    int width = 0;
    if (mUsePreferredWidths)
        width = sumWithGaps(children, preferredWidth);
    else
        width = sumWithGaps(children, [](cComponent const& c) { return c.getMinimumSize().width; });
    setMinimumSize({width, largest(children, [](cComponent const& c) { return c.getMinimumSize().height; })});
}

void cRowLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    auto const children = getParticipatingComponents();
    if (!container || children.empty())
        return;
    container->setPreferredSize(
        {sumWithGaps(children, preferredWidth),
         largest(children, [](cComponent const& c) { return c.getPreferredSize().height; })});
}

void cRowLayoutManager::componentPreferredSizeChanged(Size const& size, Size const& old)
{
    if (!mUsePreferredWidths)
    {
        cLayoutManager::componentPreferredSizeChanged(size, old);
        return;
    }
    updateSizes(size.width <= old.width);
    cLayoutManager::componentPreferredSizeChanged(size, old);
    layoutContainer();
}

} // namespace zopUI
