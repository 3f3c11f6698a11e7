#include "ui/cComponent.h"

#include "ui/SetterPatterns.h"
#include "ui/cClipboard.h"
#include "ui/cContainer.h"
#include "ui/cMenu.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cWindow.h"

#include <algorithm>
#include <utility>

namespace zopUI
{
namespace
{
Size smaller(Size const& a, Size const& b)
{
    return {std::min(a.width, b.width), std::min(a.height, b.height)};
}

Size larger(Size const& a, Size const& b)
{
    return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

bool below(Size const& a, Size const& b)
{
    return a.width < b.width || a.height < b.height;
}

} // namespace

cComponent::cComponent(bool topLevel) : mShowing(topLevel), mTopLevel(topLevel) {}

// Leaving the displayable state here would fire the connections of derived
// classes whose part is already destroyed; the most derived classes that care
// (windows) leave it in their own destructors. The peer goes with its view.
cComponent::~cComponent()
{
    mDisplayable = false;
    if (auto parent = mParent.lock())
        disconnectFromParent(*parent);
    mNativeComponent.reset();
}

Location cComponent::getMousePosition() const
{
    return mNativeComponent ? mNativeComponent->getMousePosition() : Location{};
}

void cComponent::setBounds(Bounds const& bounds)
{
    Bounds clamped = bounds;
    clamped.width = std::min(std::max(bounds.width, mMinimumSize.width), mMaximumSize.width);
    clamped.height = std::min(std::max(bounds.height, mMinimumSize.height), mMaximumSize.height);
    if (clamped == mBounds)
        return;
    Bounds const old = mBounds;
    mBounds = clamped;
    boundsChanged.fire(mBounds, old);
}

void cComponent::repaint()
{
    if (mNativeComponent)
        mNativeComponent->repaint();
}

void cComponent::repaint(Bounds const& area)
{
    if (mNativeComponent)
        mNativeComponent->repaint(area);
}

void cComponent::paintImmediately(bool includeChildren)
{
    if (mNativeComponent)
        mNativeComponent->paintImmediately(includeChildren);
}

void cComponent::disableEvents()
{
    mEventsEnabled = false;
    disableMouseEvents();
    disableKeyEvents();
}

void cComponent::enableEvents()
{
    mEventsEnabled = true;
    enableMouseEvents();
    enableKeyEvents();
}

void* cComponent::getNativeHandle() const
{
    return mNativeComponent ? mNativeComponent->getNativeHandle() : nullptr;
}

Size cComponent::computeMaximumSize() const
{
    if (!mNativeComponent)
        return mRequestedMaximumSize;
    Size const native = mNativeComponent->getNativeMaximumSize();
    if (mRequestedMaximumSize == Size{0, 0})
        return native;
    return smaller(mRequestedMaximumSize, native);
}

Size cComponent::computeMinimumSize() const
{
    if (!mNativeComponent)
        return mRequestedMinimumSize;
    return larger(mRequestedMinimumSize, mNativeComponent->getNativeMinimumSize());
}

void cComponent::initialize()
{
    if (!mNativeComponent)
        setNativeComponent(createNativeComponent());
}

void cComponent::setNativeComponent(std::shared_ptr<cNativeComponent> peer)
{
    if (peer == mNativeComponent)
        return;
    if (mNativeComponent)
    {
        mNativeComponent->nativeMaximumSizeChanged.removeConnection(this,
                                                                    &cComponent::onNativeMaximumSizeChanged);
        mNativeComponent->nativeMinimumSizeChanged.removeConnection(this,
                                                                    &cComponent::onNativeMinimumSizeChanged);
    }
    mNativeComponent = std::move(peer);
    if (mNativeComponent)
    {
        mNativeComponent->nativeMaximumSizeChanged.addConnection(this,
                                                                 &cComponent::onNativeMaximumSizeChanged);
        mNativeComponent->nativeMinimumSizeChanged.addConnection(this,
                                                                 &cComponent::onNativeMinimumSizeChanged);
    }
    updateMaximumSize();
    updateMinimumSize();
}

void cComponent::setMaximumSize(Size const& size)
{
    if (size == mRequestedMaximumSize)
        return;
    mRequestedMaximumSize = size;
    requestedMaximumSizeChanged.fire(mRequestedMaximumSize);
    updateMaximumSize();
}

void cComponent::setMinimumSize(Size const& size)
{
    if (size == mRequestedMinimumSize)
        return;
    mRequestedMinimumSize = size;
    requestedMinimumSizeChanged.fire(mRequestedMinimumSize);
    updateMinimumSize();
}

void cComponent::updateMaximumSize()
{
    applyMaximumSize(computeMaximumSize());
}

void cComponent::updateMinimumSize()
{
    applyMinimumSize(computeMinimumSize());
}

void cComponent::applyMaximumSize(Size size)
{
    if (size == mMaximumSize)
        return;
    if (below(size, mMinimumSize))
        applyMinimumSize(smaller(mMinimumSize, size));
    if (below(size, mMinimumSize))
        size = larger(size, mMinimumSize);
    if (size == mMaximumSize)
        return;
    Size const old = mMaximumSize;
    mMaximumSize = size;
    maximumSizeChanged.fire(mMaximumSize, old);
    setPreferredSize(mPreferredSize);
    setBounds(mBounds);
}

void cComponent::applyMinimumSize(Size size)
{
    if (size == mMinimumSize)
        return;
    if (below(mMaximumSize, size))
        applyMaximumSize(larger(mMaximumSize, size));
    if (below(mMaximumSize, size))
        size = smaller(size, mMaximumSize);
    if (size == mMinimumSize)
        return;
    Size const old = mMinimumSize;
    mMinimumSize = size;
    minimumSizeChanged.fire(mMinimumSize, old);
    setPreferredSize(mPreferredSize);
    setBounds(mBounds);
}

void cComponent::setPreferredSize(Size const& size)
{
    Size const clamped{std::min(std::max(size.width, mMinimumSize.width), mMaximumSize.width),
                       std::min(std::max(size.height, mMinimumSize.height), mMaximumSize.height)};
    if (clamped == mPreferredSize)
        return;
    Size const old = mPreferredSize;
    mPreferredSize = clamped;
    preferredSizeChanged.fire(mPreferredSize, old);
}

void cComponent::setBackgroundColor(Color const& color)
{
    changeProperty(mBackgroundColor, color, backgroundColorChanged);
}

void cComponent::setBackgroundColor(zopMath::Color3<unsigned char> const& color)
{
    setBackgroundColor(Color{color.red, color.green, color.blue, 255});
}

void cComponent::setBackgroundMode(int mode)
{
    if (mode == mBackgroundMode)
        return;
    mBackgroundMode = mode;
    repaint();
}

void cComponent::setDisplayable(bool displayable)
{
    if (displayable == mDisplayable)
        return;
    bool proposal = displayable;
    if (!proposeChange(displayableWillChange, proposal, mDisplayable))
    {
        displayableChangeRefused.fire(mDisplayable);
        return;
    }
    mDisplayable = proposal;
    displayableChanged.fire(mDisplayable);
}

void cComponent::setEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    bool proposal = enabled;
    if (!proposeChange(enabledWillChange, proposal, mEnabled))
        return;
    mEnabled = proposal;
    updateEnabledInHierarchy();
    enabledChanged.fire(mEnabled);
}

void cComponent::setVisible(bool visible)
{
    if (visible == mVisible)
        return;
    bool proposal = visible;
    if (!proposeChange(visibleWillChange, proposal, mVisible))
        return;
    mVisible = proposal;
    updateShowing();
    visibleChanged.fire(mVisible);
}

void cComponent::setFont(FontPtr font)
{
    if (font == mFont)
        return;
    FontPtr const old = std::exchange(mFont, std::move(font));
    fontChanged.fire(mFont, old);
}

void cComponent::setMouseCursor(int cursor)
{
    changeProperty(mMouseCursor, cursor, mouseCursorChanged);
}

void cComponent::setContextMenu(std::shared_ptr<cMenu> const& menu)
{
    if (menu == mContextMenu)
        return;
    mContextMenu = menu;
    contextMenuChanged.fire(mContextMenu);
    if (mContextMenu)
        mContextMenu->initialize();
}

void cComponent::setContextMenuShowing(bool showing)
{
    changeVetoableProperty(mContextMenuShowing, showing, contextMenuShowingWillChange,
                           contextMenuShowingChanged);
}

void cComponent::showPopupMenu(std::shared_ptr<cMenu> const& menu, Location const& location)
{
    if (!menu || !mNativeComponent)
        return;
    menu->initialize();
    if (auto const peer = std::dynamic_pointer_cast<cNativeMenuContainer>(menu->nativeMenuComponent()))
        peer->popUpContextMenu(getNativeHandle(), location);
}

bool cComponent::showContextMenu(Location const& location)
{
    if (!mContextMenu)
        return false;
    setContextMenuShowing(true);
    if (!mContextMenuShowing)
        return false;
    // The menu of the moment: a listener may have replaced it.
    auto const menu = mContextMenu;
    showPopupMenu(menu, location);
    setContextMenuShowing(false);
    return true;
}

void cComponent::setToolTip(zopCore::cString const& toolTip)
{
    changeProperty(mToolTip, toolTip, toolTipChanged);
}

void cComponent::storeEnabledInHierarchy(bool value)
{
    if (value == mEnabledInHierarchy)
        return;
    mEnabledInHierarchy = value;
    enabledInHierarchyChanged.fire(mEnabledInHierarchy);
}

void cComponent::storeShowing(bool value)
{
    if (value == mShowing)
        return;
    mShowing = value;
    showingChanged.fire(mShowing);
}

void cComponent::updateEnabledInHierarchy()
{
    auto const parent = getParent();
    storeEnabledInHierarchy(parent ? mEnabled && parent->isEnabledInHierarchy() : mTopLevel && mEnabled);
}

void cComponent::updateShowing()
{
    auto const parent = getParent();
    storeShowing(parent ? mVisible && parent->isShowing() : mTopLevel && mVisible);
}

void cComponent::onParentEnabledChange(bool)
{
    updateEnabledInHierarchy();
}

void cComponent::onParentShowingChange(bool)
{
    updateShowing();
}

void cComponent::disconnectFromParent(cContainer& parent)
{
    parent.enabledInHierarchyChanged.removeConnection(this, &cComponent::onParentEnabledChange);
    parent.enabledChanged.removeConnection(this, &cComponent::onParentEnabledChange);
    parent.showingChanged.removeConnection(this, &cComponent::onParentShowingChange);
    parent.visibleChanged.removeConnection(this, &cComponent::onParentShowingChange);
}

void cComponent::setParent(std::shared_ptr<cContainer> const& parent)
{
    initialize();
    auto const old = getParent();
    if (parent == old)
        return;
    if (old)
        disconnectFromParent(*old);
    mParent = parent;
    if (parent)
    {
        parent->enabledInHierarchyChanged.addConnection(this, &cComponent::onParentEnabledChange);
        parent->enabledChanged.addConnection(this, &cComponent::onParentEnabledChange);
        parent->showingChanged.addConnection(this, &cComponent::onParentShowingChange);
        parent->visibleChanged.addConnection(this, &cComponent::onParentShowingChange);
        updateEnabledInHierarchy();
        updateShowing();
    }
    else
    {
        storeEnabledInHierarchy(false);
        storeShowing(false);
    }
    parentChanged.fire(parent);
}

std::shared_ptr<cContainer> cComponent::getRootContainer() const
{
    std::shared_ptr<cComponent const> top = shared_from_this();
    while (auto parent = top->getParent())
        top = parent;
    return std::dynamic_pointer_cast<cContainer>(std::const_pointer_cast<cComponent>(top));
}

std::shared_ptr<cClipboard> cComponent::getClipboard()
{
    if (auto clipboard = std::dynamic_pointer_cast<cClipboard>(mNativeComponent))
        return clipboard;
    return std::dynamic_pointer_cast<cClipboard>(shared_from_this());
}

bool cComponent::hasFocus() const
{
    auto const window = std::dynamic_pointer_cast<cWindow>(getRootContainer());
    return window && window->getFocusOwner().get() == this;
}

Location cComponent::getLocationIn(std::shared_ptr<cComponent> const& ancestor) const
{
    if (ancestor.get() == this)
        return {};
    auto const parent = getParent();
    if ((parent && parent == ancestor) || (!parent && !ancestor))
        return {mBounds.x, mBounds.y};
    if (!parent)
        return {};
    Location const above = parent->getLocationIn(ancestor);
    return {above.x + mBounds.x, above.y + mBounds.y};
}

float cComponent::getBackingScaleFactor() const
{
    return mDisplayable && mNativeComponent ? mNativeComponent->getBackingScaleFactor() : 1.0f;
}

Bounds cComponent::getBoundsInPixels() const
{
    float const scale = getBackingScaleFactor();
    auto scaled = [scale](int value) { return static_cast<int>(static_cast<float>(value) * scale); };
    return {scaled(mBounds.x), scaled(mBounds.y), scaled(mBounds.width), scaled(mBounds.height)};
}

void cComponent::requestFocus()
{
    if (mNativeComponent)
        mNativeComponent->requestFocus();
}

} // namespace zopUI
