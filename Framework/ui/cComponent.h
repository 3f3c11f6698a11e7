#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "ui/UITypes.h"
#include "ui/cInputEventProducers.h"

#include <memory>

namespace zopGraphics
{
class cFont;
}

namespace zopUI
{

class cClipboard;
class cContainer;
class cMenu;
class cNativeComponent;

// The root of every element of the user interface. It keeps the element's
// state (bounds, size limits, flags, font, tool tip, cursor, context menu,
// colours, parent)
// and announces each change through its events; the look on screen belongs to
// its peer, which it makes on demand and which listens to these events.
//
// Setters compare first and do nothing for an equal value. Plain setters store
// and fire the changed event. Veto-able setters fire the will-change event with
// a reference to the proposed value, which listeners may alter; a proposal
// brought back to the stored value changes nothing (the displayable flag then
// fires displayableChangeRefused).
//
// Sizes: the owner requests a minimum and a maximum; the effective limits also
// hold the peer's native limits and, for containers, the layout's. The
// preferred size and the bounds always lie within the effective limits, and the
// latest limit wins when the two cross.
//
// Components are owned through shared pointers and used on the main thread.
class cComponent : public std::enable_shared_from_this<cComponent>,
                   public cMouseEventProducer,
                   public cKeyEventProducer
{
public:
    using Color = zopMath::Color4<unsigned char>;
    using FontPtr = std::shared_ptr<zopGraphics::cFont>;
    static constexpr Color kClear{0, 0, 0, 0};

    explicit cComponent(bool topLevel);
    virtual ~cComponent();
    cComponent(cComponent const&) = delete;
    cComponent& operator=(cComponent const&) = delete;

    zopCore::EventBase<Color const&> backgroundColorChanged;
    zopCore::EventBase<Bounds const&, Bounds const&> boundsChanged;
    zopCore::EventBase<Size const&, Size const&> maximumSizeChanged;
    zopCore::EventBase<Size const&, Size const&> minimumSizeChanged;
    zopCore::EventBase<Size const&, Size const&> preferredSizeChanged;
    zopCore::EventBase<std::shared_ptr<cMenu> const&> contextMenuChanged;
    // Announced just before the context menu shows: a listener may bring the
    // items up to date, or set the value back to false to keep the menu shut.
    zopCore::EventBase<bool&> contextMenuShowingWillChange;
    zopCore::EventBase<bool> contextMenuShowingChanged;
    zopCore::EventBase<bool&> displayableWillChange;
    zopCore::EventBase<bool> displayableChanged;
    zopCore::EventBase<bool> displayableChangeRefused;
    zopCore::EventBase<bool&> enabledWillChange;
    zopCore::EventBase<bool> enabledChanged;
    zopCore::EventBase<bool> focusChanged;
    zopCore::EventBase<FontPtr const&, FontPtr const&> fontChanged;
    zopCore::EventBase<bool> enabledInHierarchyChanged;
    zopCore::EventBase<bool> showingChanged;
    zopCore::EventBase<int> mouseCursorChanged;
    zopCore::EventBase<std::shared_ptr<cContainer> const&> parentChanged;
    zopCore::EventBase<zopCore::cString const&> toolTipChanged;
    zopCore::EventBase<Size const&> requestedMinimumSizeChanged;
    zopCore::EventBase<Size const&> requestedMaximumSizeChanged;
    zopCore::EventBase<bool&> visibleWillChange;
    zopCore::EventBase<bool> visibleChanged;

    Location getMousePosition() const override;
    virtual void setBounds(Bounds const& bounds);
    virtual void repaint();
    virtual void repaint(Bounds const& area);
    virtual void paintImmediately(bool includeChildren);
    virtual void disableEvents();
    virtual void enableEvents();
    virtual void* getNativeHandle() const;
    virtual Size computeMaximumSize() const;
    virtual Size computeMinimumSize() const;
    // Makes the peer when there is none.
    virtual void initialize();
    virtual std::shared_ptr<cNativeComponent> createNativeComponent() = 0;
    virtual void setNativeComponent(std::shared_ptr<cNativeComponent> peer);

    Bounds getBounds() const { return mBounds; }
    Size getMaximumSize() const { return mMaximumSize; }
    Size getMinimumSize() const { return mMinimumSize; }
    Size getPreferredSize() const { return mPreferredSize; }
    Size getRequestedMaximumSize() const { return mRequestedMaximumSize; }
    Size getRequestedMinimumSize() const { return mRequestedMinimumSize; }
    Color getBackgroundColor() const { return mBackgroundColor; }
    int getBackgroundMode() const { return mBackgroundMode; }
    // The menu a secondary click on the component shows; empty for none.
    std::shared_ptr<cMenu> const& getContextMenu() const { return mContextMenu; }
    bool isContextMenuShowing() const { return mContextMenuShowing; }
    bool isDisplayable() const { return mDisplayable; }
    bool isEnabled() const { return mEnabled; }
    bool isEnabledInHierarchy() const { return mEnabledInHierarchy; }
    FontPtr getFont() const { return mFont; }
    int getMouseCursor() const { return mMouseCursor; }
    bool getCustomFlag() const { return mCustomFlag; }
    std::shared_ptr<cNativeComponent> getNativeComponent() const { return mNativeComponent; }
    std::shared_ptr<cContainer> getParent() const { return mParent.lock(); }
    zopCore::cString getToolTip() const { return mToolTip; }
    bool isVisible() const { return mVisible; }
    bool isShowing() const { return mShowing; }
    bool isTopLevel() const { return mTopLevel; }
    bool areEventsEnabled() const { return mEventsEnabled; }

    void setMaximumSize(Size const& size);
    void setMinimumSize(Size const& size);
    void setPreferredSize(Size const& size);
    void updateMaximumSize();
    void updateMinimumSize();
    void setBackgroundColor(Color const& color);
    void setBackgroundColor(zopMath::Color3<unsigned char> const& color);
    void clearBackgroundColor() { setBackgroundColor(kClear); }
    void setBackgroundMode(int mode);
    // Stores the menu and makes its native menus; the view offers the menu
    // that the component has when the view is made.
    void setContextMenu(std::shared_ptr<cMenu> const& menu);
    void setContextMenuShowing(bool showing);
    // Pops the menu up at the point (top-left component coordinates); nothing
    // without a menu or a peer.
    void showPopupMenu(std::shared_ptr<cMenu> const& menu, Location const& location);
    // A secondary click at the point: the showing flag is proposed (listeners
    // may veto), the context menu pops up there and the flag falls back to
    // false. False without a context menu or when a listener kept it shut.
    bool showContextMenu(Location const& location);
    void setDisplayable(bool displayable);
    void setEnabled(bool enabled);
    void setFont(FontPtr font);
    void setMouseCursor(int cursor);
    void setCustomFlag(bool flag) { mCustomFlag = flag; }
    void setToolTip(zopCore::cString const& toolTip);
    void setVisible(bool visible);

    // Attaches to a container (empty: detaches); called by containers.
    void setParent(std::shared_ptr<cContainer> const& parent);
    // The top-most ancestor as a container; empty when it is not one.
    std::shared_ptr<cContainer> getRootContainer() const;
    // The editing actions the component offers: its peer's when the peer is
    // a clipboard, else the component's own when it is one; empty otherwise.
    virtual std::shared_ptr<cClipboard> getClipboard();
    // Whether the component is the focus owner of the window at its root.
    bool hasFocus() const;
    // The position in the ancestor's coordinates; an empty ancestor sums the
    // origins of this component and of every ancestor.
    Location getLocationIn(std::shared_ptr<cComponent> const& ancestor) const;
    float getBackingScaleFactor() const;
    Bounds getBoundsInPixels() const;
    void requestFocus();

private:
    void applyMaximumSize(Size size);
    void applyMinimumSize(Size size);
    void updateEnabledInHierarchy();
    void updateShowing();
    void onParentEnabledChange(bool);
    void onParentShowingChange(bool);
    void onNativeMaximumSizeChanged(Size const&) { updateMaximumSize(); }
    void onNativeMinimumSizeChanged(Size const&) { updateMinimumSize(); }
    void disconnectFromParent(cContainer& parent);
    void storeEnabledInHierarchy(bool value);
    void storeShowing(bool value);

    Color mBackgroundColor = kClear;
    int mBackgroundMode = 0;
    std::shared_ptr<cMenu> mContextMenu;
    bool mContextMenuShowing = false;
    Bounds mBounds;
    Size mMaximumSize = kUnlimitedSize;
    Size mMinimumSize;
    Size mPreferredSize;
    bool mDisplayable = false;
    bool mEnabled = true;
    bool mEnabledInHierarchy = true;
    FontPtr mFont;
    int mMouseCursor = 1;
    bool mCustomFlag = false;
    std::shared_ptr<cNativeComponent> mNativeComponent;
    std::weak_ptr<cContainer> mParent;
    zopCore::cString mToolTip;
    Size mRequestedMaximumSize = kUnlimitedSize;
    Size mRequestedMinimumSize;
    bool mVisible = true;
    bool mShowing;
    bool mTopLevel;
    bool mEventsEnabled = true;
};

} // namespace zopUI
