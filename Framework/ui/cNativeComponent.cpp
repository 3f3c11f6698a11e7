#include "ui/cNativeComponent.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "graphics/cFont.h"
#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/cMouseCursorType.h"
#include "ui/cNativeKeyEventProducer.h"
#include "ui/cNativeMouseEventProducer.h"

namespace zopUI
{

cNativeComponent::cNativeComponent(cComponent& component)
    : mComponent(component.weak_from_this()),
      mMouseProducer(std::make_shared<cNativeMouseEventProducer>(mComponent)),
      mKeyProducer(std::make_shared<cNativeKeyEventProducer>(mComponent))
{
    subscribe(component);
    if (component.getFont())
        fontReplaced(component.getFont(), nullptr);
}

// The component destroys its peer from its own destructor, when it can no
// longer be locked and fires nothing more; a peer dropped earlier (replaced by
// another) leaves the component's events itself.
cNativeComponent::~cNativeComponent()
{
    if (auto component = mComponent.lock())
        unsubscribe(*component);
    watchFont(nullptr);
    if (mView)
        mView->removeFromSuperview();
}

void cNativeComponent::subscribe(cComponent& component)
{
    component.boundsChanged.addConnection(this, &cNativeComponent::boundsChanged);
    component.displayableChanged.addConnection(this, &cNativeComponent::displayableChanged);
    component.displayableWillChange.addConnection(this, &cNativeComponent::displayableWillChange);
    component.displayableChangeRefused.addConnection(this, &cNativeComponent::displayableChangeRefused);
    component.enabledChanged.connect(this, [this](bool) { updateEnabled(); });
    component.enabledInHierarchyChanged.connect(this, [this](bool) { updateEnabled(); });
    component.mouseCursorChanged.addConnection(this, &cNativeComponent::mouseCursorChanged);
    component.mouseEventsEnabledChanged.connect(this, [this](bool) { mouseCursorChanged(0); });
    component.parentChanged.addConnection(this, &cNativeComponent::parentChanged);
    component.toolTipChanged.addConnection(this, &cNativeComponent::toolTipChanged);
    component.visibleChanged.addConnection(this, &cNativeComponent::visibleChanged);
    component.visibleWillChange.addConnection(this, &cNativeComponent::visibleWillChange);
    component.showingChanged.addConnection(this, &cNativeComponent::showingChanged);
    component.fontChanged.addConnection(this, &cNativeComponent::fontReplaced);
}

void cNativeComponent::unsubscribe(cComponent& component)
{
    component.boundsChanged.removeConnection(this);
    component.displayableChanged.removeConnection(this);
    component.displayableWillChange.removeConnection(this);
    component.displayableChangeRefused.removeConnection(this);
    component.enabledChanged.disconnect(this);
    component.enabledInHierarchyChanged.disconnect(this);
    component.mouseCursorChanged.removeConnection(this);
    component.mouseEventsEnabledChanged.disconnect(this);
    component.parentChanged.removeConnection(this);
    component.toolTipChanged.removeConnection(this);
    component.visibleChanged.removeConnection(this);
    component.visibleWillChange.removeConnection(this);
    component.showingChanged.removeConnection(this);
    component.fontChanged.removeConnection(this);
}

void cNativeComponent::setNativeMaximumSize(Size const& size)
{
    if (size == mNativeMaximumSize)
        return;
    mNativeMaximumSize = size;
    nativeMaximumSizeChanged.fire(mNativeMaximumSize);
}

void cNativeComponent::setNativeMinimumSize(Size const& size)
{
    if (size == mNativeMinimumSize)
        return;
    mNativeMinimumSize = size;
    nativeMinimumSizeChanged.fire(mNativeMinimumSize);
}

void cNativeComponent::requestFocus()
{
    if (mView)
        mView->makeFirstResponder();
}

// Off the main thread the view may change or go before the call arrives, so
// the posted call looks the peer and its view up again.
void cNativeComponent::repaint()
{
    if (zopCore::cSystem::isMainThread())
    {
        if (mView)
            mView->setNeedsDisplay();
        return;
    }
    zopCore::cThreadBoundary::call(
        [peer = weak_from_this()]
        {
            if (auto locked = peer.lock())
                locked->repaint();
        });
}

void cNativeComponent::paintImmediately(bool)
{
    if (zopCore::cSystem::isMainThread())
    {
        if (mView)
            mView->display();
        return;
    }
    zopCore::cThreadBoundary::callAndWait(
        [peer = weak_from_this()]
        {
            if (auto locked = peer.lock())
                locked->paintImmediately(false);
        });
}

void* cNativeComponent::getNativeHandle() const
{
    return mView ? mView->getNativeHandle() : nullptr;
}

Location cNativeComponent::getMousePosition() const
{
    if (!mView)
        return {};
    return mView->getMousePosition().value_or(Location{});
}

void cNativeComponent::updateViewFrame()
{
    if (!mView)
        return;
    mView->setFrame(getViewFrame());
    repaint();
}

Bounds cNativeComponent::getViewFrame() const
{
    auto const component = getComponent();
    if (!component)
        return {};
    Bounds const bounds = component->getBounds();
    return {bounds.x, computeViewY(), bounds.width, bounds.height};
}

int cNativeComponent::computeViewY() const
{
    auto const component = getComponent();
    if (!component)
        return 0;
    if (auto parent = component->getParent())
        if (auto container = parent->getNativeContainer())
            return container->getChildViewY(component);
    return component->getBounds().y;
}

int cNativeComponent::getCursorKind() const
{
    auto const component = getComponent();
    if (!component || !component->areEventsEnabled())
        return kCursorArrow;
    int const kind = component->getMouseCursor();
    auto const type = kind != kCursorNone ? cMouseCursorType::getType(kind) : nullptr;
    return type && type->getAlias() != 0 ? type->getAlias() : kind;
}

void cNativeComponent::boundsChanged(Bounds const&, Bounds const&)
{
    updateViewFrame();
}

void cNativeComponent::displayableWillChange(bool& displayable)
{
    if (displayable && !makeView())
        displayable = false;
}

void cNativeComponent::remakeView()
{
    if (!mView)
        return;
    mView->removeFromSuperview();
    destroyView();
    makeView();
}

bool cNativeComponent::makeView()
{
    mView = createView();
    if (!mView)
        return false;
    mView->setComponent(mComponent);
    auto const component = getComponent();
    updateFont();
    mView->setFrame(getViewFrame());
    if (auto parent = component ? component->getParent() : nullptr)
        if (auto parentPeer = parent->getNativeComponent(); parentPeer && parentPeer->getView())
            if (!mView->isDescendantOf(*parentPeer->getView()))
                parentPeer->getView()->addSubview(*mView);
    if (component)
    {
        mView->setToolTip(component->getToolTip());
        mView->setEnabled(component->isEnabledInHierarchy());
        if (component->getContextMenu())
            offerContextMenu();
        visibleChanged(component->isShowing());
    }
    mouseCursorChanged(0);
    return true;
}

void cNativeComponent::offerContextMenu()
{
    std::weak_ptr<cComponent> const component = mComponent;
    mView->setContextMenuPresenter(
        [component](Location const& location)
        {
            auto const shown = component.lock();
            return shown && shown->showContextMenu(location);
        });
}

void cNativeComponent::displayableChanged(bool displayable)
{
    if (!mView)
        return;
    if (!displayable)
    {
        mView->removeFromSuperview();
        destroyView();
        return;
    }
    if (auto component = getComponent())
        mView->setHidden(!component->isVisible());
}

// Only a refused show drops the view; a refused hide keeps the component, and
// so its view, on screen.
void cNativeComponent::displayableChangeRefused(bool displayable)
{
    if (displayable || !mView)
        return;
    mView->removeFromSuperview();
    destroyView();
}

void cNativeComponent::destroyView()
{
    mView.reset();
}

std::unique_ptr<cNativeView> cNativeComponent::createView()
{
    return std::make_unique<cNativeView>();
}

void cNativeComponent::updateEnabled()
{
    if (auto component = getComponent())
        setEnabled(component->isEnabledInHierarchy());
}

void cNativeComponent::setEnabled(bool enabled)
{
    if (mView)
        mView->setEnabled(enabled);
}

void cNativeComponent::visibleChanged(bool)
{
    if (!mView)
        return;
    if (auto component = getComponent())
        mView->setHidden(!component->isShowing());
}

void cNativeComponent::toolTipChanged(zopCore::cString const& text)
{
    if (mView)
        mView->setToolTip(text);
}

void cNativeComponent::mouseCursorChanged(int)
{
    if (mView)
        mView->setCursor(getCursorKind());
}

void cNativeComponent::parentChanged(std::shared_ptr<cContainer> const& parent)
{
    if (!mView)
        return;
    auto const parentPeer = parent ? parent->getNativeComponent() : nullptr;
    cNativeView* const parentView = parentPeer ? parentPeer->getView() : nullptr;
    if (!parentView)
    {
        mView->removeFromSuperview();
        return;
    }
    if (mView->isDescendantOf(*parentView))
        return;
    mView->removeFromSuperview();
    parentView->addSubview(*mView);
    mView->setFrame(getViewFrame());
}

void cNativeComponent::fontReplaced(FontPtr const& font, FontPtr const&)
{
    watchFont(font);
    updateFont();
}

void cNativeComponent::watchFont(FontPtr const& font)
{
    if (mFont)
    {
        mFont->mBoldChangedEvent.disconnect(this);
        mFont->mNameChangedEvent.disconnect(this);
        mFont->mItalicChangedEvent.disconnect(this);
        mFont->mSizeChangedEvent.disconnect(this);
    }
    mFont = font;
    if (!mFont)
        return;
    mFont->mBoldChangedEvent.connect(this, [this](bool) { updateFont(); });
    mFont->mNameChangedEvent.connect(this, [this](zopCore::cString) { updateFont(); });
    mFont->mItalicChangedEvent.connect(this, [this](bool) { updateFont(); });
    mFont->mSizeChangedEvent.connect(this, [this](int32_t) { updateFont(); });
}

void cNativeComponent::updateFont()
{
    if (mView && mFont)
        mView->setFont(*mFont);
}

void cNativeContainer::setInsets(Insets const& insets)
{
    if (insets == mInsets)
        return;
    mInsets = insets;
    insetsChanged.fire(mInsets);
}

int cNativeContainer::getChildViewY(std::shared_ptr<cComponent> const& child) const
{
    auto const component = getComponent();
    if (!child || !component)
        return 0;
    Bounds const bounds = child->getBounds();
    return component->getBounds().height - (bounds.y + bounds.height);
}

void cNativeContainer::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cNativeComponent::boundsChanged(bounds, old);
    if (bounds.width == old.width && bounds.height == old.height)
        return;
    if (auto container = std::dynamic_pointer_cast<cContainer>(getComponent()))
        for (auto const& child : container->getComponents())
            if (auto peer = child->getNativeComponent())
                peer->updateViewFrame();
}

void cNativeContainer::displayableChanged(bool displayable)
{
    cNativeComponent::displayableChanged(displayable);
    cNativeView* const view = getView();
    auto const container = std::dynamic_pointer_cast<cContainer>(getComponent());
    if (!view || !container)
        return;
    for (auto const& child : container->getComponents())
    {
        auto const peer = child->getNativeComponent();
        cNativeView* const childView = peer ? peer->getView() : nullptr;
        if (!childView || childView->isDescendantOf(*view))
            continue;
        childView->removeFromSuperview();
        view->addSubview(*childView);
        peer->updateViewFrame();
    }
}

} // namespace zopUI
