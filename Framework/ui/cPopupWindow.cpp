#include "ui/cPopupWindow.h"

#include "ui/cNativeComponentFactory.h"

#include <algorithm>

namespace zopUI
{

cPopupWindow::cPopupWindow(ComponentPtr owner, bool transient, bool keepOwnerApart, bool thirdFlag)
    : mTransient(transient), mKeepOwnerApart(keepOwnerApart), mThirdFlag(thirdFlag), mOwner(std::move(owner))
{
    setVisible(false);
}

cPopupWindow::~cPopupWindow()
{
    ComponentPtr const old = std::move(mOwner);
    ownerChanged.fire(nullptr, old);
}

std::shared_ptr<cPopupWindow> cPopupWindow::make(ComponentPtr owner, bool transient, bool keepOwnerApart,
                                                 bool thirdFlag)
{
    auto popup = std::make_shared<cPopupWindow>(std::move(owner), transient, keepOwnerApart, thirdFlag);
    popup->initialize();
    return popup;
}

std::shared_ptr<cPopupWindow> cPopupWindow::make(bool transient, bool keepOwnerApart, bool thirdFlag)
{
    return make(nullptr, transient, keepOwnerApart, thirdFlag);
}

// The owner becomes the parent when it is a container; a control that is not
// one lends its own container, so the popup still follows its state.
void cPopupWindow::setParentWindow(ComponentPtr const& owner)
{
    ComponentPtr const old = std::exchange(mOwner, owner);
    if (!mKeepOwnerApart)
    {
        auto parent = std::dynamic_pointer_cast<cContainer>(owner);
        setParent(parent || !owner ? parent : owner->getParent());
    }
    ownerChanged.fire(mOwner, old);
}

void cPopupWindow::setAttachComponent(ComponentPtr const& anchor, Bounds const& rect)
{
    mAnchor = anchor;
    mAnchorRect = rect;
}

void cPopupWindow::setAutoClose(bool transient)
{
    if (transient == mTransient)
        return;
    mTransient = transient;
    transientChanged.fire(transient);
}

std::shared_ptr<cNativePopupWindow> cPopupWindow::nativePopupWindow() const
{
    return std::dynamic_pointer_cast<cNativePopupWindow>(getNativeComponent());
}

std::shared_ptr<cNativeComponent> cPopupWindow::createNativeComponent()
{
    return cNativeComponentFactory::get().createPopupWindow(*this);
}

cNativePopupWindow::cNativePopupWindow(cPopupWindow& popup) : cNativeWindow(popup) {}

cNativePopupWindow::~cNativePopupWindow()
{
    if (auto owner = mDisabledOwner.lock())
        owner->enableEvents();
}

std::shared_ptr<cPopupWindow> cNativePopupWindow::popupWindow() const
{
    return std::static_pointer_cast<cPopupWindow>(getComponent());
}

void cNativePopupWindow::popoverShown()
{
    auto const popup = popupWindow();
    auto const owner = popup ? popup->parentWindow() : nullptr;
    if (!owner)
        return;
    mDisabledOwner = owner;
    owner->disableEvents();
}

void cNativePopupWindow::popoverClosed()
{
    if (auto popup = popupWindow())
        popup->setVisible(false);
    releaseOwner();
}

void cNativePopupWindow::releaseOwner()
{
    if (auto owner = mDisabledOwner.lock())
        owner->enableEvents();
    mDisabledOwner.reset();
}

int cNativePopupWindow::effectiveEdge(int edge)
{
    return edge >= kPopupBelow && edge <= kPopupRight ? edge : kPopupAbove;
}

Bounds cNativePopupWindow::clampAnchorRect(Bounds const& rect, Size const& anchor)
{
    if (rect == Bounds{})
        return {0, 0, anchor.width, anchor.height};
    Bounds clamped = rect;
    clamped.x = std::max(0, std::min(rect.x, anchor.width - rect.width - 1));
    clamped.y = std::max(0, std::min(rect.y, anchor.height - rect.height - 1));
    return clamped;
}

} // namespace zopUI
