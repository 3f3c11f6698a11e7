#pragma once

#include "graphics/cTextRegion.h"
#include "math/Color4.h"
#include "math/Dimension2.h"
#include "math/Rectangle.h"
#include "ui/cManipulationEventProducer.h"
#include "ui/overlay/cControllerContainer.h"

#include <json11.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cGestureEventProducer;
class cMouseEventProducer;
class cOverlayControlAnimator;
class cOverlayControlDock;
class cOverlayControlKeyboard;
class cOverlayControlLayoutManager;
class cOverlayControlRenderer;

// Hosts a tree of overlay controls on one surface: turns the host's mouse and
// gesture input into touch-style records and routes them through the popups to
// the root container, captures the mouse while the pointer is over a control,
// dims the controls the pointer is not over, shows tool tips and renders the
// dirty region. The creator registers it with its root container
// (getRootContainer()->setOverlayController).
class cOverlayController : public cManipulationEventProducer
{
public:
    using Rect = zopMath::Rectangle<int>;
    using Point = zopMath::Point2<int>;

    static constexpr int kToolTipDelayMilliseconds = 900;
    static constexpr float kDimmedAlpha = 0.25f;

    explicit cOverlayController(bool neverCapture = false);
    ~cOverlayController() override;

    zopCore::EventBase<std::shared_ptr<cOverlayControl>> mFocusChanged;
    zopCore::EventBase<bool> mPointerOverControlChanged;
    zopCore::EventBase<Rect const&> mResized;

    // Listens to the producer's mouse events, ahead of its other listeners.
    void setMouseEventProducer(std::shared_ptr<cMouseEventProducer> producer);
    // Leaves the gesture producer it has and answers the new one's gestures,
    // tap-behaviour requests and capture questions (none detaches); with first
    // its gesture handler runs ahead of the producer's other listeners.
    void setGestureEventProducer(std::shared_ptr<cGestureEventProducer> producer, bool first);
    virtual void mouseEvent(cMouseEvent const& event);
    virtual int32_t gestureEvent(cGestureEvent const& event);
    virtual void tapBehavior(cGestureEvent const& event, int& behavior, zopMath::Inset<float>& bounds);
    virtual bool handlesGesture(bool& query);
    virtual void setExclusiveControl(std::shared_ptr<cOverlayControl> const& control, bool hideOnReplace);
    virtual void render(zopMath::Color4<float> const& clearColor);
    virtual void focusedControlChanged(std::shared_ptr<cOverlayControl> const& control);
    // Shows the popup on top of the stack, after closing the popups that do not
    // contain the parent; an empty popup only closes.
    virtual void showPopup(std::shared_ptr<cOverlayControlContainer> const& parent,
                           std::shared_ptr<cOverlayControl> const& popup, int32_t behavior);
    // Closes the popup and every popup above it.
    virtual void hidePopup(std::shared_ptr<cOverlayControl> const& popup);

    // Throws "Duplicate identifier not allowed" for a control it holds already.
    void addOverlayControl(std::shared_ptr<cOverlayControl> const& control, unsigned index = UINT32_MAX);
    void removeOverlayControl(std::shared_ptr<cOverlayControl> const& control);
    void removeAllOverlayControls();
    unsigned indexOfOverlayControl(std::shared_ptr<cOverlayControl> const& control) const;
    std::vector<std::shared_ptr<cOverlayControl>> const& getOverlayControls() const
    {
        return mOverlayControls;
    }
    std::shared_ptr<cControllerContainer> const& getRootContainer() const { return mRootContainer; }
    // Makes the root dock, anchored at the bottom centre of the view with the
    // margin; empty when it exists already.
    std::shared_ptr<cOverlayControlDock> createRootDock(Point const& margin);
    std::shared_ptr<cOverlayControlDock> const& getRootDock() const { return mRootDock; }
    // A new top-level dock drawn just above the root dock.
    std::shared_ptr<cOverlayControlDock> addDock();
    std::shared_ptr<cOverlayControlRenderer> const& getRenderer() const { return mRenderer; }
    void setRenderer(std::shared_ptr<cOverlayControlRenderer> renderer) { mRenderer = std::move(renderer); }
    bool isOverlayVisible() const { return mOverlayVisible; }
    void setOverlayVisible(bool visible);
    void repaint();
    Rect getBounds() const { return mRootContainer->getBounds(); }
    void setSize(zopMath::Dimension2<int> const& size) { setViewBounds({0, 0, size.width, size.height}); }
    void setViewBounds(Rect const& bounds);
    bool isFadeEnabled() const { return mFadeEnabled; }
    void setFadeEnabled(bool enabled) { mFadeEnabled = enabled; }
    void setCurrentOverlayControl(std::shared_ptr<cOverlayControl> const& control, Point const& location,
                                  int32_t source);
    std::shared_ptr<cOverlayControl> const& getCurrentOverlayControl() const { return mCurrentControl; }
    std::shared_ptr<cOverlayControl> const& getInitialFocusControl() const { return mInitialFocusControl; }
    void setInitialFocusControl(std::shared_ptr<cOverlayControl> control);
    bool isPointerOverControl() const { return mPointerOverControl; }
    std::shared_ptr<void> const& getToolTipStyle() const { return mToolTipStyle; }
    void setToolTipStyle(std::shared_ptr<void> style);
    zopGraphics::cTextRegion const& getToolTipRegion() const { return *mToolTipRegion; }
    std::shared_ptr<cOverlayControl> const& getExclusiveControl() const { return mExclusiveControl; }
    std::shared_ptr<cOverlayControlAnimator> const& getAnimator() const { return mAnimator; }
    int32_t sendKeyEvent(cKeyEvent const& event);
    int32_t typeKey(int32_t character);
    // Lays a control out while visible, to measure a hidden one.
    void layoutControl(std::shared_ptr<cOverlayControl> const& control);
    // Closes the top popups that a tap outside would close; answers whether the
    // top one was such a popup.
    bool closeDismissiblePopups();
    Rect getAbsoluteBounds(std::shared_ptr<cOverlayControl> const& control);
    size_t getPopupCount() const { return mPopups.size(); }

    // The on-screen keyboard: built once from "KeyboardLayouts.json" (or a
    // parsed definition), shown for a focused keyboard target while enabled,
    // hidden when another kind of control takes the focus or its hide key is
    // pressed. Loading lets the parser's and the keyboard's errors through.
    void loadOverlayKeyboard();
    void initializeOverlayKeyboard(json11::Json const& definition);
    void showOverlayKeyboard(std::shared_ptr<cOverlayControl> const& target);
    void hideOverlayKeyboard();
    std::shared_ptr<cOverlayControlKeyboard> const& getKeyboard() const { return mKeyboard; }
    bool isKeyboardEnabled() const { return mKeyboardEnabled; }
    void setKeyboardEnabled(bool enabled) { mKeyboardEnabled = enabled; }
    std::shared_ptr<cOverlayControl> getPopup(size_t index) const { return mPopups[index].mPopup; }

private:
    struct sPopupRecord
    {
        std::shared_ptr<cOverlayControlContainer> mParent;
        std::shared_ptr<cOverlayControl> mPopup;
        int32_t mBehavior;
    };

    void handleHitTest(HitTestEventArg const& arg);
    void handleTouch(TouchEventArg const& arg);
    void handleTapBehaviorRequest(TapBehaviorRequestArg& arg);
    void handleManipulation(ManipulationEventArg const& arg);
    // The popup record that takes input at the root location, or the first one
    // that blocks it; null when input goes on to the root container.
    sPopupRecord const* routeThroughPopups(Point const& location, bool& inside) const;
    sPopupRecord const* popupContaining(std::shared_ptr<cOverlayControl> const& control) const;
    // Whether a shown popup keeps input from reaching the root container.
    bool popupsBlockInput() const;
    static Point originOf(cOverlayControlContainer& parent);
    static Point popupLocal(sPopupRecord const& record, Point const& location);
    void closePopup(sPopupRecord const& record);
    void growRootDirtyRegion(sOverlayRegion const& region);
    void hideToolTip();
    void toolTipTimerFired();
    void placeToolTip();
    void fadeControl(std::shared_ptr<cOverlayControl> const& control, bool animated, float alpha);
    void mouseOverChanged(std::shared_ptr<cOverlayControl> const& control, bool over);
    void captureMouse();
    void releaseMouse();
    void disconnectKeyboard();

    std::shared_ptr<cControllerContainer> mRootContainer;
    std::shared_ptr<cOverlayControl> mExclusiveControl;
    bool mHideExclusiveOnReplace = false;
    std::shared_ptr<cOverlayControlRenderer> mRenderer;
    std::shared_ptr<cOverlayControlDock> mRootDock;
    std::shared_ptr<cOverlayControlLayoutManager> mDockLayoutManager;
    std::vector<std::shared_ptr<cOverlayControl>> mOverlayControls;
    bool mOverlayVisible = true;
    bool mFadeEnabled = true;
    std::shared_ptr<cOverlayControlAnimator> mAnimator;
    std::shared_ptr<cOverlayControl> mInitialFocusControl;
    bool mInitialFocusPending = true;
    bool mPointerOverControl = false;
    bool mNeverCapture;
    std::shared_ptr<HitTestEventArg> mLastHitTest;
    std::shared_ptr<cOverlayControl> mCurrentControl;
    std::shared_ptr<void> mToolTipStyle;
    std::unique_ptr<zopUtilities::cTimer> mToolTipTimer;
    std::shared_ptr<zopGraphics::cTextRegion> mToolTipRegion;
    Point mLastPointerLocation;
    bool mToolTipPlacementPending = false;
    std::vector<sPopupRecord> mPopups;
    std::shared_ptr<cMouseEventProducer> mMouseProducer;
    std::shared_ptr<cGestureEventProducer> mGestureProducer;
    std::shared_ptr<cOverlayControlKeyboard> mKeyboard;
    bool mKeyboardEnabled = false;
};

} // namespace zopUI
