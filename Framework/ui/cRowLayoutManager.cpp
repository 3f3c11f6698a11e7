#include "ui/cRowLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>

namespace zopUI
{
void cRowLayoutManager::addComponent(ComponentPtr const& component, float weight, size_t index)
{
    recordWeight(component, weight);
    if (deferLayout())
    {
        attach(component, index);
        return;
    }
    layoutContainer();
    attach(component, index);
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
    std::vector<int> widths;
    for (auto const& child : children)
        widths.push_back(along(child->getPreferredSize()));
    placeInSequence(children, area, widths, true);
}

// Children whose accepted width differs from their share become fixed: their
// pixels and weights leave the sharing, and the pass repeats for the others.
void cRowLayoutManager::layOutByWeight(std::vector<ComponentPtr> const& children, Bounds const& area)
{
    int const n = static_cast<int>(children.size());
    int const avail = lengthAlong(area) - getGap() * (n - 1);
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
        int x = startAlong(area);
        for (size_t i = 0; i < children.size(); ++i)
        {
            // A fixed child keeps a cell of the width it accepted, so that it
            // is not re-centred over its neighbours.
            int width = lengthAlong(children[i]->getBounds());
            if (!fixed[i])
            {
                float fraction = 1.0f / float(unfixedCount);
                if (remainingWeight > 1e-6f)
                    fraction = weights[i] / remainingWeight;
                else if (unfixedWeight > 1e-6f)
                    fraction = weights[i] / unfixedWeight;
                width = roundToInt(float(avail - usedPixels) * fraction);
            }
            placeAlong(children[i], area, x, width, true);
            int const actual = lengthAlong(children[i]->getBounds());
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
    int const width = mUsePreferredWidths ? sumWithGaps(children, measureAlong(&cComponent::getPreferredSize))
                                          : sum(children, measureAlong(&cComponent::getMaximumSize));
    setMaximumSize(sizeOf(width, largest(children, measureAcross(&cComponent::getMaximumSize))));
}

void cRowLayoutManager::updateMinimumSize()
{
    auto const children = getParticipatingComponents();
    if (children.empty())
        return;
    int const width = sumWithGaps(children, measureAlong(mUsePreferredWidths ? &cComponent::getPreferredSize
                                                                             : &cComponent::getMinimumSize));
    setMinimumSize(sizeOf(width, largest(children, measureAcross(&cComponent::getMinimumSize))));
}

void cRowLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    auto const children = getParticipatingComponents();
    if (!container || children.empty())
        return;
    container->setPreferredSize(sizeOf(sumWithGaps(children, measureAlong(&cComponent::getPreferredSize)),
                                       largest(children, measureAcross(&cComponent::getPreferredSize))));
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
