#pragma once

#include "ui/cContainer.h"
#include "ui/cLayoutManager.h"

namespace zopUI
{

class cNativeSplitPane;

// Two components on either side of a divider: side by side for the vertical
// orientation, stacked for the horizontal one. The divider's place is a
// fraction of the extent, constrained by the components' limits; near an edge
// a component collapses and is hidden. The pane lays itself out through its own
// manager, which cannot be replaced.
class cSplitPane : public cContainer
{
public:
    class cSplitPaneLayoutManager : public cLayoutManager
    {
    public:
        explicit cSplitPaneLayoutManager(cSplitPane& pane) : mPane(pane) {}

        void layoutContainer() override;
        void updateMaximumSize() override;
        void updateMinimumSize() override;
        void updatePreferredSize() override;
        void componentMaximumSizeChanged(Size const& size, Size const& old) override;
        void componentMinimumSizeChanged(Size const& size, Size const& old) override;

    private:
        // The size along (or across) the pane's axis.
        int along(Size const& size) const;
        int across(Size const& size) const;
        Size oriented(int alongAxis, int acrossAxis) const;

        cSplitPane& mPane;
    };

    cSplitPane();
    ~cSplitPane() override;

    zopCore::EventBase<float> dividerLocationChanged;
    zopCore::EventBase<float&, float> dividerLocationChanging;
    zopCore::EventBase<int> orientationChanged;

    void initialize() override;
    std::shared_ptr<cNativeComponent> createNativeComponent() override;
    // Always throws: the pane keeps its own manager.
    void setLayoutManager(std::shared_ptr<cLayoutManager> manager) override;
    void onComponentRemoved(ComponentPtr const& component, size_t index) override;
    virtual void containerAreaChanged(Bounds const& area, Bounds const& old);

    void setFirstComponent(ComponentPtr const& component);
    void setSecondComponent(ComponentPtr const& component);
    ComponentPtr getFirstComponent() const { return mFirst; }
    ComponentPtr getSecondComponent() const { return mSecond; }
    int getOrientation() const { return mOrientation; }
    void setOrientation(int orientation);
    float getDividerLocation() const { return mDividerLocation; }
    void setDividerLocation(float location);
    // The first component's size along the axis.
    int getDividerPosition() const;
    // Clamped to 0..extent; nothing while the extent is 0.
    void setDividerPosition(int position);
    // From the peer; 0 before the pane has one.
    int getDividerThickness() const;
    std::shared_ptr<cNativeSplitPane> getNativeSplitPane() const;
    // Re-applies the current location under the current limits.
    void updateDividerLocation();
    int constrainDividerPosition(int position, bool bothVisible) const;

private:
    int getExtent() const;
    int positionFor(float location) const;
    float constrainLocation(float location) const;
    void setComponent(ComponentPtr& slot, ComponentPtr const& component);
    void updateComponentVisibility();

    float mDividerLocation = 0.5f;
    int mOrientation = kVertical;
    ComponentPtr mFirst;
    ComponentPtr mSecond;
    std::shared_ptr<cSplitPaneLayoutManager> mSplitManager;
};

} // namespace zopUI
