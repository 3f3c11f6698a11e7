/*
 * Places a button's docks above its owner dock, opens and closes them on a press and shows their
 * state on the button. Bounds events of the owner dock and of the carried docks lead to
 * positionDocks, while visibility events of the sub-dock update the button's toggle or three-state
 * value. Clicks and long presses share pressWithDock, which gives way to another sub-dock pinned
 * at the top level. The event handlers hold a plain pointer to the button, so its connections have
 * to be cut before a dock is exchanged or the button dies.
 */
#include "ui/overlay/cOverlayControlDockButton.h"

#include "ui/overlay/cOverlayControlDock.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <algorithm>

namespace zopUI
{

cOverlayControlDockButton::cOverlayControlDockButton(int32_t kind)
    : cOverlayControlButton(Rect{0, 0, -1, -1}, kind, true)
{
}

cOverlayControlDockButton::cOverlayControlDockButton(int32_t kind, DockPtr const& ownerDock)
    : cOverlayControlDockButton(kind, ownerDock, Rect{0, 0, -1, -1})
{
}

cOverlayControlDockButton::cOverlayControlDockButton(int32_t kind, DockPtr const& ownerDock,
                                                     Rect const& bounds)
    : cOverlayControlButton(bounds, kind, true)
{
    setOwnerDock(ownerDock);
}

cOverlayControlDockButton::cOverlayControlDockButton(int32_t kind, DockPtr const& ownerDock,
                                                     DockPtr const& subDock)
    : cOverlayControlButton(Rect{0, 0, -1, -1}, kind, true), mSubDock(subDock)
{
    if (kind == kThreeState)
        setClickToggles(0);
    if (mSubDock)
    {
        connectBounds(mSubDock);
        mSubDock->mVisibleChanged.connect(this, [this](bool visible) { subDockVisibilityChanged(visible); });
    }
    setOwnerDock(ownerDock);
}

cOverlayControlDockButton::~cOverlayControlDockButton()
{
    // The docks are shared and can outlive the button, whereas the owner is held weakly and may
    // already be gone.
    if (auto owner = mOwnerDock.lock())
        owner->mBoundsChanged.disconnect(this);
    for (DockPtr const& dock : {mSubDock, mLongPressDock})
        if (dock)
        {
            dock->mBoundsChanged.disconnect(this);
            dock->mVisibleChanged.disconnect(this);
        }
}

std::shared_ptr<cOverlayControlDockButton>
cOverlayControlDockButton::make(DockPtr const& ownerDock, zopCore::cString const& text,
                                std::shared_ptr<cImageSet> const& imageSet, int32_t kind, float imageScale)
{
    // No button is made without an image set, so callers must test the result before they add it
    // to a container.
    if (!imageSet)
        return nullptr;
    auto button = std::make_shared<cOverlayControlDockButton>(kind);
    button->setOwnerDock(ownerDock);
    button->setText(text);
    button->setImageSet(imageSet);
    button->setImageScale(imageScale);
    return button;
}

void cOverlayControlDockButton::connectBounds(DockPtr const& dock)
{
    dock->mBoundsChanged.connect(this, [this](Rect const& bounds, Rect const& oldBounds)
                                 { dockBoundsChanged(bounds, oldBounds); });
}

void cOverlayControlDockButton::setOwnerDock(DockPtr const& dock)
{
    // If the old connection stayed, moves of the former owner would still reposition this button's
    // docks. A null dock leaves the button without an owner, and positionDock then does nothing.
    if (auto old = mOwnerDock.lock())
        old->mBoundsChanged.disconnect(this);
    mOwnerDock = dock;
    if (dock)
        dock->mBoundsChanged.connect(this, [this](Rect const& bounds, Rect const& oldBounds)
                                     { ownerDockBoundsChanged(bounds, oldBounds); });
}

void cOverlayControlDockButton::setSubDock(DockPtr const& dock)
{
    if (mSubDock)
    {
        mSubDock->mBoundsChanged.disconnect(this);
        mSubDock->mVisibleChanged.disconnect(this);
    }
    mSubDock = dock;
    if (!dock)
        return;
    connectBounds(dock);
    dock->mVisibleChanged.connect(this, [this](bool visible) { subDockVisibilityChanged(visible); });
    // A movable dock needs a third state, 2, for being hidden while detached. For a fixed dock on
    // and off are enough, so a push button becomes a toggle and other kinds stay as they are.
    if (dock->isMovable())
        setKind(kThreeState);
    else if (getKind() == kPush)
        setKind(kToggle);
    if (getKind() == kThreeState)
        setClickToggles(0);
}

void cOverlayControlDockButton::setLongPressDock(DockPtr const& dock)
{
    if (mLongPressDock)
        mLongPressDock->mBoundsChanged.disconnect(this);
    mLongPressDock = dock;
    if (dock)
        connectBounds(dock);
}

void cOverlayControlDockButton::setRevealSide(int32_t side)
{
    if (side == mRevealSide)
        return;
    mRevealSide = side;
    positionDocks();
}

void cOverlayControlDockButton::setDockArea(Rect const& area)
{
    if (area == mDockArea)
        return;
    mDockArea = area;
    for (DockPtr const& dock : {mSubDock, mLongPressDock})
        if (dock)
            dock->setDockArea(area);
    positionDocks();
}

bool cOverlayControlDockButton::isSubDockVisible() const
{
    return mSubDock && mSubDock->isVisible();
}

void cOverlayControlDockButton::positionDocks()
{
    positionDock(mSubDock);
    positionDock(mLongPressDock);
}

// Works in the coordinates that the owner's bounds use, so the button's x is added to the owner's.
// With the owner at (100, 500), a button at x 40 of width 60 and a dock of 200 by 80, side 1
// centres the dock: 140 + 30 - 100 = 70, and y is 500 - 80 = 420. In an area 250 wide the right
// edge, 270, would stick out, so x becomes 50.
void cOverlayControlDockButton::positionDock(DockPtr const& dock)
{
    DockPtr const owner = mOwnerDock.lock();
    if (!owner || !dock || dock->isDetached())
        return;
    int const base = getBounds().x + owner->getBounds().x;
    int const width = dock->getBounds().width, height = dock->getBounds().height;
    int x = 0;
    switch (mRevealSide)
    {
    case 0:
        x = base;
        break;
    case 1:
        x = base + getBounds().width / 2 - width / 2;
        break;
    // The dock ends where the button begins.
    case 2:
        x = base - width;
        break;
    default:
        break;
    }
    if (x + width > mDockArea.width)
        x = std::max(mDockArea.width - width, 0);
    dock->setBounds({x, owner->getBounds().y - height, width, height});
}

void cOverlayControlDockButton::ownerDockBoundsChanged(Rect const& bounds, Rect const& oldBounds)
{
    // The docks hang on the owner's top-left corner, so a change of its size alone does not move
    // them.
    if (bounds.x != oldBounds.x || bounds.y != oldBounds.y)
        positionDocks();
}

void cOverlayControlDockButton::dockBoundsChanged(Rect const& bounds, Rect const& oldBounds)
{
    // A move made by positionDock keeps the size and ends here; reacting to moves as well would
    // make the button answer its own placement.
    if (bounds.width != oldBounds.width || bounds.height != oldBounds.height)
        positionDocks();
}

void cOverlayControlDockButton::boundsChanged(Rect const&, Rect const&)
{
    positionDocks();
}

void cOverlayControlDockButton::subDockVisibilityChanged(bool visible)
{
    // A detached dock that disappears leaves state 2 on the button, however it was hidden. A
    // toggle simply follows the dock's visibility, so it stays right when something other than
    // this button hides the dock.
    if (mSubDock && mSubDock->isMovable() && mSubDock->isDetached() && !visible)
        setThreeState(2);
    else if (getKind() == kToggle)
        setToggled(isSubDockVisible());
    repaint();
}

bool cOverlayControlDockButton::movableThreeState() const
{
    return mSubDock && mSubDock->isMovable() && getKind() == kThreeState;
}

cOverlayControlDockButton::Color cOverlayControlDockButton::getTextColor(int32_t state, bool enabled) const
{
    if (getKind() == kThreeState && isSubDockVisible())
        return getColor(0);
    return cOverlayControlButton::getTextColor(state, enabled);
}

cOverlayControlDockButton::ImagePtr cOverlayControlDockButton::getStateImage(int32_t state,
                                                                             bool enabled) const
{
    if (getKind() == kThreeState && isSubDockVisible())
    {
        // An image set without a checked image yields null while the sub-dock is visible.
        auto const* set = dynamic_cast<cImageToggleButtonImageSet const*>(getImageSet().get());
        return set ? set->checkedImage() : nullptr;
    }
    return cOverlayControlButton::getStateImage(state, enabled);
}

void cOverlayControlDockButton::setVisualState(int32_t state)
{
    DockPtr const& pinned = cOverlayControlDock::getPinnedTopLevelSubDock();
    // While another sub-dock is pinned at the top level the button ignores presses, so it is kept
    // in the normal look too. The button that carries the pinned dock still shows its states.
    cOverlayControlButton::setVisualState(pinned && pinned != mSubDock ? kNormal : state);
}

void cOverlayControlDockButton::closeOwnerDock()
{
    DockPtr const owner = mOwnerDock.lock();
    // A dock without a parent is not closed by a press on its buttons.
    if (mClosesDockOnPress && owner && owner->getParentDock())
        owner->hide(HideReasonButtonPress, false, true);
}

void cOverlayControlDockButton::pressWithDock(DockPtr const& dock, bool click)
{
    DockPtr const& pinned = cOverlayControlDock::getPinnedTopLevelSubDock();
    if (pinned && pinned != dock)
        return;
    if (!dock)
    {
        // The owner dock is asked to hide before the click is handled by the base class; a long
        // press ends without a click.
        closeOwnerDock();
        if (click)
            cOverlayControlButton::onClicked();
        return;
    }
    if (dock->isVisible())
    {
        dock->hide(HideReasonButtonPress, false, true);
        // The hidden dock's place decides the state: 2 if it was dragged away and will reappear
        // there, 0 if it is attached.
        if (click && movableThreeState())
            setThreeState(dock->isDetached() ? 2 : 0);
        return;
    }
    // Sibling docks are asked to hide first, so that the new one does not open beside them.
    if (DockPtr const owner = mOwnerDock.lock())
        owner->hideSubDocks(HideReasonSwitch, true);
    // The place is computed anew before the dock shows, because setSubDock and setLongPressDock do
    // not position it.
    positionDocks();
    dock->reveal();
}

void cOverlayControlDockButton::onClicked()
{
    pressWithDock(mSubDock, true);
}

void cOverlayControlDockButton::longPressed()
{
    pressWithDock(mLongPressDock, false);
}

bool cOverlayControlDockButton::wantsDoubleTap() const
{
    if (movableThreeState() && mSubDock->isDetached())
        return true;
    return cOverlayControlButton::wantsDoubleTap();
}

void cOverlayControlDockButton::doubleTapped()
{
    if (!movableThreeState())
    {
        cOverlayControlButton::doubleTapped();
        return;
    }
    if (!mSubDock->isDetached())
        return;
    // Re-attaching has to come first, since positionDock skips a detached dock.
    mSubDock->reattach();
    positionDocks();
    if (getThreeState() == 2)
        setThreeState(0);
}

bool cOverlayControlDockButton::hidesDockOnTap(std::shared_ptr<cOverlayControl> const&)
{
    if (!mClosesDockOnPress)
        return false;
    // While one of the button's own docks is open, the tap must not close the dock from which it
    // was opened.
    if (isSubDockVisible())
        return false;
    return !(mLongPressDock && mLongPressDock->isVisible());
}

} // namespace zopUI
