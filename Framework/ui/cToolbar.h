#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "math/Dimension2.h"
#include "ui/UITypes.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cToolbar;
class cWindow;

// One item of a toolbar: label, tool tip, enabled flag and size hints (-1 in
// a component: the peer's default). Every setter that changes a value fires
// its event with the new value.
class cToolbarItem : public std::enable_shared_from_this<cToolbarItem>
{
public:
    explicit cToolbarItem(zopCore::cString label = {}) : mLabel(std::move(label)) {}
    virtual ~cToolbarItem() = default;
    cToolbarItem(cToolbarItem const&) = delete;
    cToolbarItem& operator=(cToolbarItem const&) = delete;

    zopCore::EventBase<bool, std::shared_ptr<cToolbarItem> const&> enabledChanged;
    zopCore::EventBase<zopCore::cString const&> labelChanged;
    zopCore::EventBase<zopCore::cString const&> toolTipChanged;
    zopCore::EventBase<zopMath::Dimension2<int>> minimumSizeChanged;
    zopCore::EventBase<zopMath::Dimension2<int>> maximumSizeChanged;

    bool enabled() const { return mEnabled; }
    virtual void setEnabled(bool enabled);
    zopCore::cString title() const { return mLabel; }
    void setTitle(zopCore::cString const& label);
    zopCore::cString toolTip() const { return mToolTip; }
    void setToolTip(zopCore::cString const& toolTip);
    zopMath::Dimension2<int> minimumSize() const { return mMinimumSize; }
    void setMinimumSize(zopMath::Dimension2<int> size);
    zopMath::Dimension2<int> maximumSize() const { return mMaximumSize; }
    void setMaximumSize(zopMath::Dimension2<int> size);

    // The toolbar the item was added to; empty before.
    std::shared_ptr<cToolbar> toolbar() const { return mToolbar.lock(); }
    void setToolbar(std::shared_ptr<cToolbar> const& toolbar) { mToolbar = toolbar; }
    // The item's rectangle in its window's content coordinates, as the shown
    // toolbar places it; the zero rectangle while it is not shown.
    Bounds boundsInWindowCoords() const;

private:
    bool mEnabled = true;
    zopCore::cString mLabel;
    zopCore::cString mToolTip;
    zopMath::Dimension2<int> mMinimumSize{-1, -1};
    zopMath::Dimension2<int> mMaximumSize{-1, -1};
    std::weak_ptr<cToolbar> mToolbar;
};

// The peer of a toolbar: shows the items while the toolbar is displayable. The
// headless base shows nothing.
class cNativeToolbar
{
public:
    explicit cNativeToolbar(std::shared_ptr<cToolbar> const& toolbar);
    virtual ~cNativeToolbar();
    cNativeToolbar(cNativeToolbar const&) = delete;
    cNativeToolbar& operator=(cNativeToolbar const&) = delete;

    std::shared_ptr<cToolbar> toolbar() const { return mToolbar.lock(); }
    virtual void displayableChanged(bool) {}
    virtual Bounds itemBounds(cToolbarItem const&) const { return {}; }

private:
    std::weak_ptr<cToolbar> mToolbar;
};

// Made by a component factory that shows toolbars (cNativeComponentFactory
// implementations add it as a second base).
class cNativeToolbarFactory
{
public:
    virtual ~cNativeToolbarFactory() = default;
    virtual std::shared_ptr<cNativeToolbar> createToolbar(std::shared_ptr<cToolbar> const& toolbar) = 0;
};

// A window's toolbar: the ordered items and the toolbar-wide settings. The
// window that owns it (cWindow::setToolbar) gives it its window link and its
// displayable flag; the peer is made anew for every window by the installed
// component factory.
class cToolbar : public std::enable_shared_from_this<cToolbar>
{
public:
    using ItemPtr = std::shared_ptr<cToolbarItem>;

    cToolbar() = default;
    virtual ~cToolbar() = default;
    cToolbar(cToolbar const&) = delete;
    cToolbar& operator=(cToolbar const&) = delete;

    zopCore::EventBase<int> displayModeChanged;
    zopCore::EventBase<int> locationChanged;
    zopCore::EventBase<bool> displayableChanged;
    zopCore::EventBase<ItemPtr const&, unsigned long> itemAdded;
    zopCore::EventBase<ItemPtr const&, unsigned long> itemRemoved;
    zopCore::EventBase<std::shared_ptr<cWindow> const&> windowChanged;

    // 0 label only, 1 small icon and label, 2 icon and label, 3 icon only.
    int displayMode() const { return mDisplayMode; }
    void setDisplayMode(int mode);
    int location() const { return mLocation; }
    void setLocation(int location);
    bool displayable() const { return mDisplayable; }
    void setDisplayable(bool displayable);
    void setGradientColor(zopMath::Color3<unsigned char> const& first,
                          zopMath::Color3<unsigned char> const& second);
    bool getGradientColor(zopMath::Color3<unsigned char>& first,
                          zopMath::Color3<unsigned char>& second) const;

    std::vector<ItemPtr> const& toolbarItems() const { return mItems; }
    // Index -1 (or past the end) appends. Throws for an item already added.
    void addToolbarItem(ItemPtr const& item, unsigned long index = static_cast<unsigned long>(-1));
    void removeToolbarItem(ItemPtr const& item);
    // The item count when the item is absent.
    unsigned long indexOfToolbarItem(ItemPtr const& item) const;

    std::shared_ptr<cWindow> window() const { return mWindow.lock(); }
    // The link to the owning window (null: none), set by the window.
    void setWindow(std::shared_ptr<cWindow> const& window);
    std::shared_ptr<cNativeToolbar> nativeToolbar() const { return mNativeToolbar; }

private:
    int mDisplayMode = 1;
    int mLocation = 0;
    bool mColorsSet = false;
    zopMath::Color3<unsigned char> mFirstColor{0, 0, 0};
    zopMath::Color3<unsigned char> mSecondColor{0, 0, 0};
    bool mDisplayable = false;
    std::vector<ItemPtr> mItems;
    std::weak_ptr<cWindow> mWindow;
    std::shared_ptr<cNativeToolbar> mNativeToolbar;
};

} // namespace zopUI
