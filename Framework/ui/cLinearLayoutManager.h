#pragma once

#include "ui/cLayoutManager.h"

#include <functional>
#include <map>

namespace zopUI
{

// The direction in which a linear layout places its children one after another.
enum class LinearAxis
{
    kHorizontal,
    kVertical
};

// What the row and the column layouts share: the axis along which the children
// follow one another, each filling the content area across it; a gap between
// neighbours; and an optional weight per component. Weights are fractions of 1:
// components with a positive weight take that fraction of the shared space, the
// others share what is left equally.
class cLinearLayoutManager : public cLayoutManager
{
public:
    cLinearLayoutManager(LinearAxis axis, int gap) : mAxis(axis), mGap(gap) {}

    LinearAxis getAxis() const { return mAxis; }
    zopCore::EventBase<int> gapChanged;

    int getGap() const { return mGap; }
    // Fires gapChanged; moves nothing until the next layout pass.
    void setGap(int gap);
    // The recorded weight, 0 when none.
    float getWeight(ComponentPtr const& component) const;

    // A child's limit change lays out once more after the base's pass.
    void componentMaximumSizeChanged(Size const& size, Size const& old) override;
    void componentMinimumSizeChanged(Size const& size, Size const& old) override;

protected:
    // Adds the child to the container, if any (an index at or past the end appends).
    void attach(ComponentPtr const& component, size_t index);
    void recordWeight(ComponentPtr const& component, float weight) { mWeights[component] = weight; }
    void clearWeights() { mWeights.clear(); }
    void eraseWeight(ComponentPtr const& component) { mWeights.erase(component); }

    // The sum of the positive weights and the number of children without one.
    struct sWeightTotals
    {
        float positiveSum = 0;
        int unweighted = 0;
    };
    sWeightTotals weightTotals(std::vector<ComponentPtr> const& children) const;

    using Measure = std::function<int(cComponent const&)>;
    using SizeOf = Size (cComponent::*)() const;
    // A size's extent along the axis and across it, and the size of those extents.
    int along(Size const& size) const { return mAxis == LinearAxis::kHorizontal ? size.width : size.height; }
    int across(Size const& size) const { return mAxis == LinearAxis::kHorizontal ? size.height : size.width; }
    Size sizeOf(int alongExtent, int acrossExtent) const;
    // A child's minimum, preferred or maximum size (cComponent::getMinimumSize
    // and the like) along the axis, or across it.
    Measure measureAlong(SizeOf size) const;
    Measure measureAcross(SizeOf size) const;

    // Places a child at an offset along the axis with the given length, filling
    // the area across the axis.
    void placeAlong(ComponentPtr const& child, Bounds const& area, int offset, int length,
                    bool limitToMaximum);
    // Places the children one after another from the start of the area, each at
    // its length with the gap between neighbours.
    void placeInSequence(std::vector<ComponentPtr> const& children, Bounds const& area,
                         std::vector<int> const& lengths, bool limitToMaximum);
    // Where the area starts along the axis, and its length there.
    int startAlong(Bounds const& area) const { return mAxis == LinearAxis::kHorizontal ? area.x : area.y; }
    int lengthAlong(Bounds const& area) const
    {
        return mAxis == LinearAxis::kHorizontal ? area.width : area.height;
    }

    // The saturating sum of a measure over the children, with the gap between
    // neighbours.
    int sumWithGaps(std::vector<ComponentPtr> const& children, Measure const& measure) const;
    // The saturating sum of a measure over the children, without gaps.
    static int sum(std::vector<ComponentPtr> const& children, Measure const& measure);
    // The largest (or smallest) measure over the children, from the start value.
    static int largest(std::vector<ComponentPtr> const& children, Measure const& measure, int start = 0);
    static int smallest(std::vector<ComponentPtr> const& children, Measure const& measure,
                        int start = kNoLimit);

private:
    LinearAxis mAxis;
    int mGap;
    std::map<ComponentPtr, float> mWeights;
};

} // namespace zopUI
