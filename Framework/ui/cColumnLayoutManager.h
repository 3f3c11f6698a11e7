#pragma once

#include "ui/cLinearLayoutManager.h"

namespace zopUI
{

enum ColumnSizingMode : int32_t
{
    // Weighted shares of the height left after the gaps.
    kColumnWeighted = 0,
    // Equal shares of the content height; children clamped at their own
    // minimum or maximum height are taken out first.
    kColumnEqual = 1,
    // Every child at its preferred height.
    kColumnPreferred = 2
};

// Stacks the children from top to bottom, each as wide as the content area.
// Any mode other than the three above lays out nothing.
class cColumnLayoutManager : public cLinearLayoutManager
{
public:
    explicit cColumnLayoutManager(int gap = 0) : cLinearLayoutManager(LinearAxis::kVertical, gap) {}

    zopCore::EventBase<int> sizingModeChanged;

    // Records the weight, adds the child to the container (an index at or past
    // the end appends) and lays out.
    void addComponent(ComponentPtr const& component, float weight = 0,
                      size_t index = static_cast<size_t>(-1));
    // Records the weight only.
    void setWeight(ComponentPtr const& component, float weight) { recordWeight(component, weight); }
    int getSizingMode() const { return mSizingMode; }
    void setSizingMode(int mode);

    void clearPlacements() override { clearWeights(); }
    void removePlacement(ComponentPtr const& component) override { eraseWeight(component); }
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentPreferredSizeChanged(Size const& size, Size const& old) override;

private:
    bool isKnownMode() const { return mSizingMode >= kColumnWeighted && mSizingMode <= kColumnPreferred; }
    std::vector<int> weightedHeights(std::vector<ComponentPtr> const& children, int contentHeight) const;
    std::vector<int> equalHeights(std::vector<ComponentPtr> const& children, int contentHeight) const;
    int weightedMinimumHeight(std::vector<ComponentPtr> const& children) const;

    int mSizingMode = kColumnWeighted;
};

} // namespace zopUI
