#pragma once

#include "ui/cLinearLayoutManager.h"

namespace zopUI
{

// Places the children side by side from left to right, each as tall as the
// content area: either at their preferred widths, or sharing the width by
// weight, where children pinned by their own width limits drop out of the
// sharing and the others share what remains.
class cRowLayoutManager : public cLinearLayoutManager
{
public:
    explicit cRowLayoutManager(int gap = 0) : cLinearLayoutManager(LinearAxis::kHorizontal, gap) {}

    zopCore::EventBase<bool> usePreferredWidthsChanged;

    // Records the weight, lays out, adds the child to the container (an index
    // at or past the end appends) and lays out again.
    void addComponent(ComponentPtr const& component, float weight = 0,
                      size_t index = static_cast<size_t>(-1));
    void setWeight(ComponentPtr const& component, float weight);
    bool getUsePreferredWidths() const { return mUsePreferredWidths; }
    void setUsePreferredWidths(bool usePreferred);

    void clearPlacements() override;
    void removePlacement(ComponentPtr const& component) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentPreferredSizeChanged(Size const& size, Size const& old) override;

private:
    void layOutByWeight(std::vector<ComponentPtr> const& children, Bounds const& area);

    bool mUsePreferredWidths = false;
};

} // namespace zopUI
