#include "ui/cToolbar.h"

#include "core/cExceptionBase.h"
#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

#include <algorithm>

namespace zopUI
{

void cToolbarItem::setEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    enabledChanged.fire(enabled, shared_from_this());
}

void cToolbarItem::setTitle(zopCore::cString const& label)
{
    changeProperty(mLabel, label, labelChanged);
}

void cToolbarItem::setToolTip(zopCore::cString const& toolTip)
{
    changeProperty(mToolTip, toolTip, toolTipChanged);
}

void cToolbarItem::setMinimumSize(zopMath::Dimension2<int> size)
{
    changeProperty(mMinimumSize, size, minimumSizeChanged);
}

void cToolbarItem::setMaximumSize(zopMath::Dimension2<int> size)
{
    changeProperty(mMaximumSize, size, maximumSizeChanged);
}

Bounds cToolbarItem::boundsInWindowCoords() const
{
    auto const bar = toolbar();
    auto const peer = bar ? bar->nativeToolbar() : nullptr;
    return peer ? peer->itemBounds(*this) : Bounds{};
}

cNativeToolbar::cNativeToolbar(std::shared_ptr<cToolbar> const& toolbar) : mToolbar(toolbar)
{
    toolbar->displayableChanged.connect(this, [this](bool displayable) { displayableChanged(displayable); });
}

cNativeToolbar::~cNativeToolbar()
{
    if (auto const bar = toolbar())
        bar->displayableChanged.disconnect(this);
}

void cToolbar::setDisplayMode(int mode)
{
    changeProperty(mDisplayMode, mode, displayModeChanged);
}

void cToolbar::setLocation(int location)
{
    changeProperty(mLocation, location, locationChanged);
}

void cToolbar::setDisplayable(bool displayable)
{
    changeProperty(mDisplayable, displayable, displayableChanged);
}

void cToolbar::setGradientColor(zopMath::Color3<unsigned char> const& first,
                                zopMath::Color3<unsigned char> const& second)
{
    mFirstColor = first;
    mSecondColor = second;
    mColorsSet = true;
}

bool cToolbar::getGradientColor(zopMath::Color3<unsigned char>& first,
                                zopMath::Color3<unsigned char>& second) const
{
    first = mFirstColor;
    second = mSecondColor;
    return mColorsSet;
}

void cToolbar::addToolbarItem(ItemPtr const& item, unsigned long index)
{
    if (!item)
        return;
    if (indexOfToolbarItem(item) != mItems.size())
        throw zopCore::cExceptionBase("ToolbarItem added twice to Toolbar");
    if (index >= mItems.size())
        index = mItems.size();
    mItems.insert(mItems.begin() + static_cast<long>(index), item);
    item->setToolbar(shared_from_this());
    itemAdded.fire(item, index);
}

void cToolbar::removeToolbarItem(ItemPtr const& item)
{
    unsigned long const index = indexOfToolbarItem(item);
    if (!item || index == mItems.size())
        return;
    mItems.erase(mItems.begin() + static_cast<long>(index));
    itemRemoved.fire(item, index);
}

unsigned long cToolbar::indexOfToolbarItem(ItemPtr const& item) const
{
    return static_cast<unsigned long>(std::find(mItems.begin(), mItems.end(), item) - mItems.begin());
}

void cToolbar::setWindow(std::shared_ptr<cWindow> const& window)
{
    if (window == mWindow.lock())
        return;
    mWindow = window;
    windowChanged.fire(window);
    mNativeToolbar.reset();
    auto* const factory = dynamic_cast<cNativeToolbarFactory*>(&cNativeComponentFactory::get());
    mNativeToolbar = factory ? factory->createToolbar(shared_from_this())
                             : std::make_shared<cNativeToolbar>(shared_from_this());
}

} // namespace zopUI
