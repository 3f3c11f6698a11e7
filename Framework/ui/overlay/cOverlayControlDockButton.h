#pragma once

#include "ui/overlay/cOverlayControlButton.h"

#include <memory>

namespace zopUI
{

class cImageSet;
class cOverlayControlDock;

// Asked by a dock after a tap on one of its controls whether the tap closes
// the dock.
class cOverlayControlDockControl
{
public:
    virtual ~cOverlayControlDockControl() = default;

    virtual bool hidesDockOnTap(std::shared_ptr<cOverlayControl> const&) { return true; }
};

// The button of an overlay dock. It knows its owner dock and can carry a
// sub-dock, revealed and hidden by a click, and a long-press dock, revealed
// and hidden by a long press; it keeps both directly above its owner dock,
// aligned with itself, unless they were dragged away (detached). A click on a
// button without a dock of its own closes its owner dock when that is a
// sub-dock, so that choosing an item closes the sub-dock.
class cOverlayControlDockButton : public cOverlayControlButton, public cOverlayControlDockControl
{
public:
    using DockPtr = std::shared_ptr<cOverlayControlDock>;

    explicit cOverlayControlDockButton(int32_t kind);
    cOverlayControlDockButton(int32_t kind, DockPtr const& ownerDock);
    cOverlayControlDockButton(int32_t kind, DockPtr const& ownerDock, Rect const& bounds);
    cOverlayControlDockButton(int32_t kind, DockPtr const& ownerDock, DockPtr const& subDock);
    ~cOverlayControlDockButton() override;

    // A button of the kind for a dock or dock container: owned by the dock, sized
    // later by its own layout to its image times the scale. Empty without an image set.
    static std::shared_ptr<cOverlayControlDockButton> make(DockPtr const& ownerDock,
                                                           zopCore::cString const& text,
                                                           std::shared_ptr<cImageSet> const& imageSet,
                                                           int32_t kind, float imageScale);

    void boundsChanged(Rect const& bounds, Rect const& oldBounds) override;
    Color getTextColor(int32_t state, bool enabled) const override;
    ImagePtr getStateImage(int32_t state, bool enabled) const override;
    void setVisualState(int32_t state) override;
    void onClicked() override;
    bool wantsDoubleTap() const override;
    void doubleTapped() override;
    bool wantsLongPress() const override { return mLongPressDock != nullptr; }
    void longPressed() override;
    bool hidesDockOnTap(std::shared_ptr<cOverlayControl> const& tapped) override;

    bool hasSubDock() const { return mSubDock != nullptr; }
    bool isSubDockVisible() const;
    DockPtr getOwnerDock() const { return mOwnerDock.lock(); }
    void setOwnerDock(DockPtr const& dock);
    DockPtr const& getSubDock() const { return mSubDock; }
    void setSubDock(DockPtr const& dock);
    DockPtr const& getLongPressDock() const { return mLongPressDock; }
    void setLongPressDock(DockPtr const& dock);
    int32_t getRevealSide() const { return mRevealSide; }
    void setRevealSide(int32_t side);
    bool getClosesDockOnPress() const { return mClosesDockOnPress; }
    void setClosesDockOnPress(bool closes) { mClosesDockOnPress = closes; }
    Rect const& getDockArea() const { return mDockArea; }
    void setDockArea(Rect const& area);
    void positionDocks();
    void ownerDockBoundsChanged(Rect const& bounds, Rect const& oldBounds);
    void dockBoundsChanged(Rect const& bounds, Rect const& oldBounds);
    void subDockVisibilityChanged(bool visible);

private:
    void positionDock(DockPtr const& dock);
    // The click or long press with the dock of that gesture.
    void pressWithDock(DockPtr const& dock, bool click);
    void closeOwnerDock();
    bool movableThreeState() const;
    void connectBounds(DockPtr const& dock);

    std::weak_ptr<cOverlayControlDock> mOwnerDock;
    DockPtr mSubDock;
    DockPtr mLongPressDock;
    int32_t mRevealSide = 1;
    Rect mDockArea;
    bool mClosesDockOnPress = true;
};

} // namespace zopUI
