#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

class cImageButtonImageSet;
class cImageSet;
class cOverlayControlDockButton;
class cOverlayControlDockScrollingContainer;
class cOverlayControlDockSeparator;
class cOverlayControlDockVerticalContainer;

// Why a dock is asked to hide.
enum HideReason : int32_t
{
    HideReasonSwitch = 0,      // another sub-dock of the same dock is revealed or pinned
    HideReasonDismiss = 1,     // every sub-dock is dismissed at once
    HideReasonButtonPress = 2, // a dock button was pressed
    HideReasonControlTap = 3   // a control of the dock was tapped and closes it
};

// The handle by which a movable dock is dragged: its images and its top-left
// corner in the dock's coordinates.
class cDragHandle
{
public:
    cDragHandle(std::shared_ptr<cImageButtonImageSet> const& imageSet, zopMath::Point2<int> const& position)
        : mImageSet(imageSet), mPosition(position)
    {
    }
    virtual ~cDragHandle() = default;

    std::shared_ptr<cImageButtonImageSet> mImageSet;
    zopMath::Point2<int> mPosition;
};

// Told when the sub-docks of a root dock open and when they are all gone.
class cOverlayControlDockListener
{
public:
    virtual ~cOverlayControlDockListener() = default;

    virtual void subDockShown() = 0;
    virtual void subDocksHidden() = 0;
};

// A tool strip of overlay controls: buttons, separators, scrolling and vertical
// containers in one row on a rounded panel. A dock button can carry a sub-dock
// that it reveals and hides; sub-docks fade in and out through the animator,
// know their parent dock weakly and are owned through their button. A movable
// dock is dragged by its handle inside its dock area and is then detached: it
// keeps its place until its button re-attaches it. A pinned sub-dock stays
// open, keeps its ancestors open and, at the top level, makes every other dock
// button ignore input.
class cOverlayControlDock : public cOverlayControlContainer
{
public:
    using DockPtr = std::shared_ptr<cOverlayControlDock>;
    using ButtonPtr = std::shared_ptr<cOverlayControlDockButton>;
    using HandlePtr = std::shared_ptr<cDragHandle>;

    cOverlayControlDock();
    explicit cOverlayControlDock(Rect const& bounds);
    ~cOverlayControlDock() override;

    zopCore::EventBase<> revealStarted;
    zopCore::EventBase<> revealFinished;
    zopCore::EventBase<> hideStarted;
    zopCore::EventBase<> hideFinished;

    std::shared_ptr<cOverlayControlDock> getDock() override { return mParentDock.lock(); }
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void manipulation(ManipulationEventArg const& arg) override;
    bool isBackgroundTarget() const override { return mMovable; }
    void overlayControlAdded(std::shared_ptr<cOverlayControl> const& control, size_t index) override;
    void overlayControlRemoved(std::shared_ptr<cOverlayControl> const& control, size_t index) override;

    ButtonPtr addButton(zopCore::cString const& text, std::shared_ptr<cImageSet> const& imageSet,
                        int32_t kind, float imageScale);
    // An index of SIZE_MAX appends.
    ButtonPtr insertButton(size_t index, zopCore::cString const& text,
                           std::shared_ptr<cImageSet> const& imageSet, int32_t kind, float imageScale);
    void insertDockButton(ButtonPtr const& button, size_t index);
    ButtonPtr addSubDockButton(DockPtr const& subDock, zopCore::cString const& text,
                               std::shared_ptr<cImageSet> const& imageSet, int32_t kind, float imageScale);
    void attachSubDock(DockPtr const& subDock, ButtonPtr const& button);
    void attachLongPressDock(DockPtr const& dock, ButtonPtr const& button);
    void removeSubDock(DockPtr const& subDock);
    std::shared_ptr<cOverlayControlDockSeparator> addSeparator(size_t index = SIZE_MAX);
    std::shared_ptr<cOverlayControlDockScrollingContainer> addScrollingContainer();
    std::shared_ptr<cOverlayControlDockVerticalContainer> addVerticalContainer();

    void hide(HideReason reason, bool hideParents, bool animated);
    void reveal();
    // Asks the sub-docks and long-press docks of the dock buttons to hide.
    bool hideSubDocks(HideReason reason, bool animated);
    bool closeSubDocks(bool skip);
    bool hasPinnedSubDock() const;
    Rect const& getDockArea() const { return mDockArea; }
    void setDockArea(Rect const& area);
    bool isPinned() const { return mPinned; }
    void setPinned(bool pinned);
    DockPtr const& getPinnedChild() const { return mPinnedChild; }
    void setPinnedChild(DockPtr const& child);
    DockPtr getParentDock() const { return mParentDock.lock(); }
    void setParentDock(DockPtr const& parent) { mParentDock = parent; }
    DockPtr const& getRevealedChild() const { return mRevealedChild; }
    // The outermost dock above the control.
    static DockPtr getRootDock(std::shared_ptr<cOverlayControl> const& control);
    // The pinned sub-dock of a dock without parent, shared by the whole process.
    static DockPtr const& getPinnedTopLevelSubDock();
    void reattach();

    int32_t getDockPosition() const { return mDockPosition; }
    void setDockPosition(int32_t position) { mDockPosition = position; }
    bool getDrawsBackground() const { return mDrawsBackground; }
    void setDrawsBackground(bool draws);
    bool getUniformButtonWidth() const { return mUniformButtonWidth; }
    void setUniformButtonWidth(bool uniform) { mUniformButtonWidth = uniform; }
    bool isMovable() const { return mMovable; }
    void setMovable(bool movable) { mMovable = movable; }
    HandlePtr const& getDragHandle() const { return mDragHandle; }
    void setDragHandle(HandlePtr handle) { mDragHandle = std::move(handle); }
    float getKeepInsideFraction() const { return mKeepInsideFraction; }
    void setKeepInsideFraction(float fraction) { mKeepInsideFraction = fraction; }
    std::shared_ptr<cOverlayControlDockListener> const& getListener() const { return mListener; }
    void setListener(std::shared_ptr<cOverlayControlDockListener> listener)
    {
        mListener = std::move(listener);
    }
    bool isRootDock() const { return mIsRootDock; }
    void setRootDock(bool isRoot) { mIsRootDock = isRoot; }
    bool isDetached() const { return mDetached; }
    bool isHiding() const { return mHiding; }

    // Relayouts the dock when a child's size changes; moves are ignored.
    void overlayControlBoundsChanged(Rect const& bounds, Rect const& oldBounds);
    Rect getHandleRect(HandlePtr const& handle) const;
    HandlePtr getHandleAt(Point const& location) const;

private:
    DockPtr sharedDock();
    void notifyShown();
    void notifyHidden(HideReason reason);
    void notifyPinning(bool pinned);
    // The end of a reveal or a hide: the dock's state follows the hiding flag.
    void finishFade();
    bool handleDragHandleTouch(TouchEventArg const& arg);
    void routeTap(TouchEventArg const& arg);
    void moveBy(zopMath::Vector2<float> const& delta);
    void drawHandle(cOverlayControlRenderer& renderer);

    int32_t mDockPosition = 1;
    bool mDrawsBackground = true;
    bool mUniformButtonWidth = true;
    Rect mDockArea;
    bool mHiding = false;
    bool mPinned = false;
    std::shared_ptr<cOverlayControlDockListener> mListener;
    bool mIsRootDock = false;
    bool mListenerNotified = false;
    std::weak_ptr<cOverlayControlDock> mParentDock;
    DockPtr mRevealedChild;
    DockPtr mPinnedChild;
    bool mMovable = false;
    HandlePtr mDragHandle;
    float mKeepInsideFraction = 1.0f;
    bool mDetached = false;
    HandlePtr mHoveredHandle;
    HandlePtr mPressedHandle;
};

} // namespace zopUI
