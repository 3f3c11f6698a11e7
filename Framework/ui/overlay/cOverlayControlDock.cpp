#include "ui/overlay/cOverlayControlDock.h"

#include "core/cSystem.h"
#include "ui/overlay/cOverlayControlAnimator.h"
#include "ui/overlay/cOverlayControlDockButton.h"
#include "ui/overlay/cOverlayControlDockContainers.h"
#include "ui/overlay/cOverlayControlDockLayout.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "uibase/cImageButtonImageSet.h"
#include "utilities/cFutureAction.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

namespace
{

constexpr int kHandleMargin = 20;

cOverlayControlDock::DockPtr& pinnedTopLevelSubDock()
{
    static cOverlayControlDock::DockPtr dock;
    return dock;
}

std::vector<cOverlayControlDock::ButtonPtr> dockButtonsOf(cOverlayControlContainer const& container)
{
    std::vector<cOverlayControlDock::ButtonPtr> buttons;
    for (auto const& child : container.getOverlayControls())
        if (auto button = std::dynamic_pointer_cast<cOverlayControlDockButton>(child))
            buttons.push_back(std::move(button));
    return buttons;
}

// Keeps the handle at least the margin inside the area: the new position on
// one axis for a handle at the offset with the image's extent.
int keepHandleInside(int position, int handleOffset, int imageExtent, int areaExtent)
{
    if (handleOffset + position <= kHandleMargin - 1)
        return kHandleMargin - handleOffset;
    if (handleOffset + position + imageExtent > areaExtent - kHandleMargin)
        return areaExtent - kHandleMargin - handleOffset - imageExtent;
    return position;
}

} // namespace

cOverlayControlDock::cOverlayControlDock() : cOverlayControlDock(Rect{0, 0, 10, 10}) {}

cOverlayControlDock::cOverlayControlDock(Rect const& bounds) : cOverlayControlContainer(bounds) {}

cOverlayControlDock::~cOverlayControlDock()
{
    for (auto const& child : getOverlayControls())
    {
        child->mBoundsChanged.disconnect(this);
        child->mVisibleChanged.disconnect(this);
    }
}

cOverlayControlDock::DockPtr cOverlayControlDock::sharedDock()
{
    return std::static_pointer_cast<cOverlayControlDock>(shared_from_this());
}

cOverlayControlDock::DockPtr const& cOverlayControlDock::getPinnedTopLevelSubDock()
{
    return pinnedTopLevelSubDock();
}

void cOverlayControlDock::layout(cOverlayControlRenderer& renderer)
{
    cOverlayControlContainer::layout(renderer);
    cOverlayControlDockLayout::layout(sharedDock(), mDockPosition, mUniformButtonWidth);
}

void cOverlayControlDock::overlayControlAdded(std::shared_ptr<cOverlayControl> const& control, size_t index)
{
    cOverlayControlContainer::overlayControlAdded(control, index);
    control->mBoundsChanged.connect(this, [this](Rect const& bounds, Rect const& oldBounds)
                                    { overlayControlBoundsChanged(bounds, oldBounds); });
    control->mVisibleChanged.connect(this, [this](bool) { setNeedsLayout(); });
    setNeedsLayout();
}

void cOverlayControlDock::overlayControlRemoved(std::shared_ptr<cOverlayControl> const& control, size_t index)
{
    cOverlayControlContainer::overlayControlRemoved(control, index);
    control->mBoundsChanged.disconnect(this);
    control->mVisibleChanged.disconnect(this);
}

cOverlayControlDock::ButtonPtr cOverlayControlDock::addButton(zopCore::cString const& text,
                                                              std::shared_ptr<cImageSet> const& imageSet,
                                                              int32_t kind, float imageScale)
{
    return insertButton(SIZE_MAX, text, imageSet, kind, imageScale);
}

cOverlayControlDock::ButtonPtr cOverlayControlDock::insertButton(size_t index, zopCore::cString const& text,
                                                                 std::shared_ptr<cImageSet> const& imageSet,
                                                                 int32_t kind, float imageScale)
{
    ButtonPtr button = cOverlayControlDockButton::make(sharedDock(), text, imageSet, kind, imageScale);
    if (button)
        addOverlayControl(button, index);
    return button;
}

void cOverlayControlDock::insertDockButton(ButtonPtr const& button, size_t index)
{
    if (!button)
        return;
    button->setOwnerDock(sharedDock());
    addOverlayControl(button, index);
}

cOverlayControlDock::ButtonPtr
cOverlayControlDock::addSubDockButton(DockPtr const& subDock, zopCore::cString const& text,
                                      std::shared_ptr<cImageSet> const& imageSet, int32_t kind,
                                      float imageScale)
{
    if (!subDock || !imageSet)
        return nullptr;
    auto button = std::make_shared<cOverlayControlDockButton>(kind);
    button->setText(text);
    button->setImageSet(imageSet);
    button->setImageScale(imageScale);
    attachSubDock(subDock, button);
    return button;
}

void cOverlayControlDock::attachSubDock(DockPtr const& subDock, ButtonPtr const& button)
{
    if (!subDock)
        return;
    DockPtr const self = sharedDock();
    subDock->mParentDock = self;
    button->setOwnerDock(self);
    button->setSubDock(subDock);
    button->setDockArea(mDockArea);
    subDock->setVisible(false);
    subDock->setAlpha(0.0f);
    subDock->setDockArea(mDockArea);
    if (getTheme())
        subDock->setTheme(getTheme());
    addOverlayControl(button);
}

void cOverlayControlDock::attachLongPressDock(DockPtr const& dock, ButtonPtr const& button)
{
    if (!dock || !button)
        return;
    dock->mParentDock = sharedDock();
    button->setLongPressDock(dock);
    button->setDockArea(mDockArea);
    dock->setVisible(false);
    dock->setAlpha(0.0f);
    dock->setDockArea(mDockArea);
}

void cOverlayControlDock::removeSubDock(DockPtr const& subDock)
{
    for (auto const& button : dockButtonsOf(*this))
        if (button->getSubDock() == subDock)
        {
            removeOverlayControl(button);
            return;
        }
}

std::shared_ptr<cOverlayControlDockSeparator> cOverlayControlDock::addSeparator(size_t index)
{
    auto separator = std::make_shared<cOverlayControlDockSeparator>();
    addOverlayControl(separator, index);
    return separator;
}

std::shared_ptr<cOverlayControlDockScrollingContainer> cOverlayControlDock::addScrollingContainer()
{
    auto container = std::make_shared<cOverlayControlDockScrollingContainer>(sharedDock());
    addOverlayControl(container);
    return container;
}

std::shared_ptr<cOverlayControlDockVerticalContainer> cOverlayControlDock::addVerticalContainer()
{
    auto container = std::make_shared<cOverlayControlDockVerticalContainer>(sharedDock());
    addOverlayControl(container);
    return container;
}

void cOverlayControlDock::notifyShown()
{
    if (!mListener || !mIsRootDock || mListenerNotified)
        return;
    mListenerNotified = true;
    mListener->subDockShown();
}

void cOverlayControlDock::notifyHidden(HideReason reason)
{
    if (reason == HideReasonSwitch || !mListener || !mIsRootDock || !mListenerNotified)
        return;
    mListenerNotified = false;
    mListener->subDocksHidden();
}

void cOverlayControlDock::notifyPinning(bool pinned)
{
    for (DockPtr dock = sharedDock(); dock; dock = dock->getParentDock())
        if (dock->mListener)
        {
            if (pinned)
                dock->mListener->subDockShown();
            else
                dock->mListener->subDocksHidden();
            return;
        }
}

void cOverlayControlDock::finishFade()
{
    DockPtr const parent = getParentDock();
    if (mHiding)
    {
        mHiding = false;
        setVisible(false);
        if (parent)
            parent->mRevealedChild.reset();
        hideFinished.fire();
        return;
    }
    if (parent)
        parent->mRevealedChild = sharedDock();
    revealFinished.fire();
}

void cOverlayControlDock::hide(HideReason reason, bool hideParents, bool animated)
{
    DockPtr const parent = getParentDock();
    if (!parent || !isVisible())
        return;
    if (mPinned || ((reason == HideReasonDismiss || reason == HideReasonControlTap) && mDetached))
        return;
    hideSubDocks(reason, animated);
    if (auto focused = getFocusedControl(true))
        focused->setFocused(false);
    mHiding = true;
    hideStarted.fire();
    auto const finish = [weak = std::weak_ptr<cOverlayControlDock>(sharedDock()), reason]
    {
        auto dock = weak.lock();
        if (!dock)
            return;
        dock->finishFade();
        if (auto p = dock->getParentDock())
            p->notifyHidden(reason);
    };
    if (animated && getAnimator())
        getAnimator()->animateAlpha(sharedDock(), finish, 0.0f);
    else
    {
        // A reveal still fading must not finish after this hide.
        if (getAnimator())
            getAnimator()->cancelAnimation(sharedDock());
        setAlpha(0.0f);
        finish();
    }
    if (hideParents)
        parent->hide(reason, true, true);
}

void cOverlayControlDock::reveal()
{
    if (isVisible())
        return;
    DockPtr const parent = getParentDock();
    if (parent && parent->mPinnedChild && parent->mPinnedChild.get() != this)
        return;
    mHiding = false;
    setAlpha(0.0f);
    setVisible(true);
    revealStarted.fire();
    auto const animator = getAnimator();
    if (animator)
        animator->animateAlpha(
            sharedDock(),
            [weak = std::weak_ptr<cOverlayControlDock>(sharedDock())]
            {
                if (auto dock = weak.lock())
                    dock->finishFade();
            },
            1.0f);
    if (parent)
    {
        if (mDetached)
            parent->notifyHidden(HideReasonDismiss);
        else
            parent->notifyShown();
    }
    if (!animator)
    {
        setAlpha(1.0f);
        finishFade();
    }
}

bool cOverlayControlDock::hideSubDocks(HideReason reason, bool animated)
{
    bool asked = false;
    for (auto const& button : dockButtonsOf(*this))
        for (DockPtr const& dock : {button->getSubDock(), button->getLongPressDock()})
            if (dock)
            {
                dock->hide(reason, false, animated);
                asked = true;
            }
    return asked;
}

bool cOverlayControlDock::closeSubDocks(bool skip)
{
    if (skip)
        return true;
    if (mPinned || hasPinnedSubDock())
        return false;
    hideSubDocks(HideReasonDismiss, true);
    return true;
}

bool cOverlayControlDock::hasPinnedSubDock() const
{
    for (auto const& button : dockButtonsOf(*this))
        if (DockPtr const& dock = button->getSubDock(); dock && (dock->mPinned || dock->hasPinnedSubDock()))
            return true;
    return false;
}

void cOverlayControlDock::setDockArea(Rect const& area)
{
    if (area == mDockArea)
        return;
    mDockArea = area;
    for (auto const& button : dockButtonsOf(*this))
        button->setDockArea(area);
}

void cOverlayControlDock::setPinned(bool pinned)
{
    if (DockPtr const parent = getParentDock(); parent && pinned != mPinned)
    {
        mPinned = pinned;
        parent->setPinnedChild(pinned ? sharedDock() : nullptr);
    }
    notifyPinning(pinned);
}

void cOverlayControlDock::setPinnedChild(DockPtr const& child)
{
    if (child == mPinnedChild)
        return;
    mPinnedChild = child;
    bool const topLevel = !getParentDock();
    if (!child)
    {
        setPinned(false);
        if (topLevel)
            pinnedTopLevelSubDock().reset();
        return;
    }
    setPinned(true);
    if (mRevealedChild != child)
    {
        if (DockPtr const revealed = mRevealedChild)
            revealed->hide(HideReasonSwitch, false, true);
        child->reveal();
    }
    if (topLevel)
        pinnedTopLevelSubDock() = child;
}

cOverlayControlDock::DockPtr cOverlayControlDock::getRootDock(std::shared_ptr<cOverlayControl> const& control)
{
    std::shared_ptr<cOverlayControl> current = control;
    while (current)
    {
        DockPtr next = current->getDock();
        if (!next)
            return std::dynamic_pointer_cast<cOverlayControlDock>(current);
        current = std::move(next);
    }
    return nullptr;
}

void cOverlayControlDock::reattach()
{
    if (!mDetached)
        return;
    mDetached = false;
    if (DockPtr const parent = getParentDock())
        parent->notifyShown();
    repaint();
}

void cOverlayControlDock::setDrawsBackground(bool draws)
{
    mDrawsBackground = draws;
    repaint();
}

void cOverlayControlDock::overlayControlBoundsChanged(Rect const& bounds, Rect const& oldBounds)
{
    if (bounds.width == oldBounds.width && bounds.height == oldBounds.height)
        return;
    if (!zopCore::cSystem::isMainThread())
    {
        setNeedsLayout();
        return;
    }
    Rect const r = getBoundsIn(nullptr);
    sOverlayRegion const before{r.x - 1, r.y - 1, r.x + r.width, r.y + r.height};
    zopUtilities::cFutureAction::schedule(
        [weak = std::weak_ptr<cOverlayControlDock>(sharedDock()), before]
        {
            auto dock = weak.lock();
            if (!dock)
                return;
            dock->setNeedsLayout();
            sOverlayRegion region = before;
            region.include(sOverlayRegion::of(dock->getBoundsIn(nullptr)));
            dock->addDirtyRegion(region, 0);
        });
}

cOverlayControlDock::Rect cOverlayControlDock::getHandleRect(HandlePtr const& handle) const
{
    if (!mMovable || !handle || !handle->mImageSet)
        return {};
    auto const image = handle->mImageSet->getImage(cImageButtonImageSet::kNormal);
    if (!image)
        return {handle->mPosition.x, handle->mPosition.y, 0, 0};
    return {handle->mPosition.x, handle->mPosition.y, static_cast<int>(image->getWidth()),
            static_cast<int>(image->getHeight())};
}

cOverlayControlDock::HandlePtr cOverlayControlDock::getHandleAt(Point const& location) const
{
    if (!mMovable || !mDragHandle)
        return nullptr;
    Rect const r = getHandleRect(mDragHandle);
    bool const inside =
        location.x >= r.x && location.x <= r.x + r.width && location.y >= r.y && location.y <= r.y + r.height;
    return inside ? mDragHandle : nullptr;
}

void cOverlayControlDock::hitTest(HitTestEventArg const& arg)
{
    if (mMovable)
    {
        if (HandlePtr const handle = getHandleAt(arg.location))
        {
            mHoveredHandle = handle;
            repaint();
            return;
        }
        if (mHoveredHandle)
        {
            mHoveredHandle.reset();
            repaint();
        }
    }
    cOverlayControlContainer::hitTest(arg);
}

bool cOverlayControlDock::handleDragHandleTouch(TouchEventArg const& arg)
{
    if (arg.action == kTouchContact)
    {
        HandlePtr const handle = getHandleAt(arg.location);
        if (!handle)
            return false;
        mPressedHandle = handle;
        repaint();
        return true;
    }
    if (arg.action == kTouchReleased && mPressedHandle)
    {
        mPressedHandle.reset();
        repaint();
        mHoveredHandle = getHandleAt(arg.location);
        return true;
    }
    return false;
}

void cOverlayControlDock::touch(TouchEventArg const& arg)
{
    if (mMovable && handleDragHandleTouch(arg))
        return;
    routeTap(arg);
}

void cOverlayControlDock::routeTap(TouchEventArg const& arg)
{
    if (mHiding)
        return;
    std::shared_ptr<cOverlayControl> const hit = getOverlayControlAt(arg.location, true, true);
    cOverlayControlContainer::touch(arg);
    if (arg.action != kTouchTapped || !hit || !hit->isEnabled())
        return;
    for (std::shared_ptr<cOverlayControl> control = hit; control; control = control->getParentContainer())
    {
        auto* dockControl = dynamic_cast<cOverlayControlDockControl*>(control.get());
        if (!dockControl)
            continue;
        if (!dockControl->hidesDockOnTap(hit))
            return;
        if (getParentDock())
            hide(HideReasonControlTap, false, true);
        else
            hideSubDocks(HideReasonControlTap, true);
        return;
    }
}

void cOverlayControlDock::manipulation(ManipulationEventArg const& arg)
{
    if (mMovable && !arg.isHover())
    {
        if (arg.state == kManipulationBegan)
        {
            if (HandlePtr const handle = getHandleAt(arg.location))
            {
                mPressedHandle = handle;
                repaint();
                return;
            }
        }
        else if (arg.state == kManipulationChanged && mPressedHandle)
        {
            moveBy(arg.deltaTranslation);
            return;
        }
        else if (arg.state == kManipulationEnded && mPressedHandle)
        {
            mPressedHandle.reset();
            mHoveredHandle.reset();
            repaint();
            return;
        }
    }
    cOverlayControlContainer::manipulation(arg);
}

void cOverlayControlDock::moveBy(zopMath::Vector2<float> const& delta)
{
    Rect const b = getBounds();
    auto nx = static_cast<int>(std::trunc(static_cast<float>(b.x) + delta.x));
    auto ny = static_cast<int>(std::trunc(static_cast<float>(b.y) + delta.y));
    auto const kw = static_cast<int>(static_cast<float>(b.width) * mKeepInsideFraction);
    auto const kh = static_cast<int>(static_cast<float>(b.height) * mKeepInsideFraction);
    nx = std::max(std::min(nx, mDockArea.width - kw), -kw);
    ny = std::max(std::min(ny, mDockArea.height - kh), -kh);
    Rect const handle = getHandleRect(mPressedHandle);
    nx = keepHandleInside(nx, handle.x, handle.width, mDockArea.width);
    ny = keepHandleInside(ny, handle.y, handle.height, mDockArea.height);
    setBounds({nx, ny, b.width, b.height});
    if (mDetached)
        return;
    mDetached = true;
    if (DockPtr const parent = getParentDock())
        parent->notifyHidden(HideReasonDismiss);
}

void cOverlayControlDock::drawHandle(cOverlayControlRenderer& renderer)
{
    if (!mMovable || !mDragHandle)
        return;
    cImageSet::ImagePtr const image =
        mPressedHandle   ? mPressedHandle->mImageSet->getImage(cImageButtonImageSet::kPressed)
        : mHoveredHandle ? mHoveredHandle->mImageSet->getImage(cImageButtonImageSet::kMouseOver)
                         : mDragHandle->mImageSet->getImage(cImageButtonImageSet::kNormal);
    if (!image)
        return;
    renderer.setColor(Color::kWhite);
    renderer.drawImage(*image, mDragHandle->mPosition.x, mDragHandle->mPosition.y,
                       static_cast<int>(image->getWidth()), static_cast<int>(image->getHeight()));
}

void cOverlayControlDock::draw(cOverlayControlRenderer& renderer)
{
    int const W = getBounds().width, H = getBounds().height;
    int const border = mDrawsBackground ? getInt(1) : 0;
    auto const radius = static_cast<float>(getInt(15));
    if (mDrawsBackground)
    {
        renderer.setColor(getColor(51));
        renderer.fillRect(0, 0, W, H, radius, false);
        renderer.setColor(getColor(52));
        renderer.drawRect(0, 0, W, H, border, radius, false);
    }
    Point const origin = renderer.getTranslation();
    renderer.clip(origin.x + border, origin.y + border, W - 2 * border - 1, H - 2 * border - 1, radius,
                  false);
    cOverlayControlContainer::draw(renderer);
    drawHandle(renderer);
    renderer.endClip();
}

} // namespace zopUI
