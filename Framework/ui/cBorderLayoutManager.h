#pragma once

#include "ui/cLayoutManager.h"

#include <map>

namespace zopUI
{

enum BorderPosition : int32_t
{
    kBorderCenter = 0,
    kBorderRight = 1,
    kBorderTop = 2,
    kBorderBottom = 3,
    kBorderLeft = 4
};

// One component in the middle and others along the edges: the top and bottom
// components take their preferred heights over the full width, the left and
// right ones their preferred widths over the middle row, the centre what is
// left. The gap separates neighbouring regions.
class cBorderLayoutManager : public cLayoutManager
{
public:
    explicit cBorderLayoutManager(int gap = 0) : mGap(gap) {}

    zopCore::EventBase<int> gapChanged;
    zopCore::EventBase<bool> stretchComponentsChanged;

    // Records the position, adds the child to the container (an index at or
    // past the end appends) and lays out. When the container refuses the child
    // the position is forgotten again.
    void addComponent(ComponentPtr const& component, int position, size_t index = static_cast<size_t>(-1));
    // Records the component at the position; one recorded there before stays a
    // child of the container but is no longer placed.
    void setComponentPosition(ComponentPtr const& component, int position);
    // Empty when nothing is recorded, or the component is invisible while
    // invisible children are skipped.
    ComponentPtr getComponentAt(int position) const;
    int getGap() const { return mGap; }
    void setGap(int gap);
    bool getStretchComponents() const { return mStretchComponents; }
    void setStretchComponents(bool stretch);

    void clearPlacements() override { mPositions.clear(); }
    void removePlacement(ComponentPtr const& component) override;
    void layoutContainer() override;
    void updateMaximumSize() override;
    void updateMinimumSize() override;
    void updatePreferredSize() override;
    void componentPreferredSizeChanged(Size const& size, Size const& old) override;

private:
    int mGap;
    bool mStretchComponents = true;
    std::map<int, ComponentPtr> mPositions;
};

} // namespace zopUI
