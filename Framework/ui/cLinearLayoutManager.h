#pragma once

#include "ui/cLayoutManager.h"

#include <functional>
#include <map>

namespace zopUI
{

// What the row and the column layouts share: a gap between neighbours and an
// optional weight per component. Weights are fractions of 1: components with a
// positive weight take that fraction of the shared space, the others share what
// is left equally.
class cLinearLayoutManager : public cLayoutManager
{
public:
    explicit cLinearLayoutManager(int gap) : mGap(gap) {}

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
    int mGap;
    std::map<ComponentPtr, float> mWeights;
};

} // namespace zopUI
