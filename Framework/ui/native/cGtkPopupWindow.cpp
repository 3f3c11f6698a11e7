#include "ui/native/cGtkPopupWindow.h"

#include "ui/cWindow.h"
#include "ui/native/cGtkView.h"
#include "ui/native/cNativePanel.h"

namespace zopUI
{

using platform::toolkit::Popover;

cGtkPopupWindow::cGtkPopupWindow(cPopupWindow& popup) : cNativePopupWindow(popup)
{
    popup.transientChanged.connect(this,
                                   [this](bool transient)
                                   {
                                       if (mPopover)
                                           mPopover->setAutoHide(transient);
                                   });
}

cGtkPopupWindow::~cGtkPopupWindow()
{
    if (auto popup = popupWindow())
        popup->transientChanged.disconnect(this);
    releasePopover();
}

Popover::Edge cGtkPopupWindow::toolkitEdge(int alignment)
{
    switch (effectiveEdge(alignment))
    {
    case kPopupBelow:
        return Popover::Edge::kBottom;
    case kPopupLeft:
        return Popover::Edge::kLeft;
    case kPopupRight:
        return Popover::Edge::kRight;
    default:
        return Popover::Edge::kTop;
    }
}

// A list opened from inside the popover takes clicks that must not close it.
void cGtkPopupWindow::childPopupWindowShown()
{
    if (mPopover)
        mPopover->setAutoHide(false);
}

void cGtkPopupWindow::childPopupWindowHidden()
{
    auto const popup = popupWindow();
    if (mPopover && popup)
        mPopover->setAutoHide(popup->autoClose());
}

std::unique_ptr<cNativeView> cGtkPopupWindow::createView()
{
    return makeContainerView();
}

// The content view goes into the popover, never into the owner's view.
void cGtkPopupWindow::displayableWillChange(bool& displayable)
{
    cNativePopupWindow::displayableWillChange(displayable);
    auto* const content = dynamic_cast<cGtkView*>(getView());
    auto const popup = popupWindow();
    if (!displayable)
    {
        releaseOwner();
        return;
    }
    if (!content || !popup)
        return;
    content->removeFromSuperview();
    setInsets({kContentInset, kContentInset, kContentInset, kContentInset});
    mPopover = std::make_unique<Popover>();
    mPopover->setContentView(content->view());
    mPopover->setAutoHide(popup->autoClose());
    updateContentSize();
    mPopover->setOnShown([this] { popoverShown(); });
    mPopover->setOnClosed(
        [this]
        {
            mShown = false;
            popoverClosed();
        });
}

void cGtkPopupWindow::displayableChanged(bool displayable)
{
    if (displayable)
    {
        cNativePopupWindow::displayableChanged(displayable);
        // The popup's own handler, which makes its children, runs after this
        // one: they are made first, so that the popover opens whole and the
        // desktop can give the keyboard to its first control.
        if (auto const popup = popupWindow())
            popup->setChildrenDisplayable(true);
        showPopover();
        return;
    }
    releasePopover();
    cNativePopupWindow::displayableChanged(displayable);
}

void cGtkPopupWindow::visibleWillChange(bool& visible)
{
    if (visible && mShown)
        visible = false;
}

void cGtkPopupWindow::visibleChanged(bool visible)
{
    cNativePopupWindow::visibleChanged(visible);
    visible ? showPopover() : hidePopover();
}

void cGtkPopupWindow::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    if (bounds.width == old.width && bounds.height == old.height)
        return;
    cNativePopupWindow::boundsChanged(bounds, old);
    updateContentSize();
}

void cGtkPopupWindow::updateContentSize()
{
    auto const popup = popupWindow();
    if (!mPopover || !popup)
        return;
    Bounds const bounds = popup->getBounds();
    if (bounds.width > 0 && bounds.height > 0)
        mPopover->setContentSize({double(bounds.width), double(bounds.height)});
}

// Only a visible popup with a popover not yet up, whose anchor is on screen:
// a popover points at a view, and without one there is nothing to show.
void cGtkPopupWindow::showPopover()
{
    auto const popup = popupWindow();
    if (!mPopover || mShown || !popup || !popup->isVisible())
        return;
    auto const anchor = popup->attachComponent();
    auto const anchorPeer = anchor ? anchor->getNativeComponent() : nullptr;
    auto const* anchorView = anchorPeer ? dynamic_cast<cGtkView*>(anchorPeer->getView()) : nullptr;
    if (!anchorView)
        return;
    updateContentSize();
    // The rectangle is in the anchor's coordinates; a window's are those of its
    // content, which the title bar makes smaller than the window's bounds.
    Bounds const anchorBounds = anchor->getBounds();
    platform::toolkit::sSize const content = anchorView->view().size();
    bool const window = std::dynamic_pointer_cast<cWindow>(anchor) && content.mHeight > 0;
    int const width = window ? int(content.mWidth) : anchorBounds.width;
    int const height = window ? int(content.mHeight) : anchorBounds.height;
    Bounds const rect = clampAnchorRect(popup->relativeRect(), {width, height});
    double const flippedY = platform::toolkit::flipY(rect.y, height, rect.height);
    mShown = true;
    mPopover->show(anchorView->view(), {double(rect.x), flippedY, double(rect.width), double(rect.height)},
                   toolkitEdge(popup->preferredAlignment()));
}

void cGtkPopupWindow::hidePopover()
{
    if (mPopover && mShown)
        mPopover->close();
    mShown = false;
}

void cGtkPopupWindow::releasePopover()
{
    if (!mPopover)
        return;
    mPopover->setOnShown({});
    mPopover->setOnClosed({});
    hidePopover();
    mPopover.reset();
}

} // namespace zopUI
