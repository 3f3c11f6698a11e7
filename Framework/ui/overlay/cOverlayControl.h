#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color4.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/Rectangle.h"
#include "ui/cKeyEvent.h"
#include "ui/overlay/OverlayRegion.h"
#include "uibase/PointerEventArgs.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zopUI
{

class cOverlayControlAnimator;
class cOverlayControlContainer;
class cOverlayControlDock;
class cOverlayControlRenderer;
class cOverlayControlTheme;
class cOverlayController;

// A control that the overlay toolkit draws itself onto a 2D surface. Controls
// are owned by shared pointers; a parent container owns its children and a
// child knows its parent weakly. Bounds are in the parent's coordinates; the
// dirty region is kept in root coordinates, so that repaint requests climb to
// the root without conversion and the controller redraws one rectangle.
class cOverlayControl : public std::enable_shared_from_this<cOverlayControl>
{
public:
    using Rect = zopMath::Rectangle<int>;
    using Point = zopMath::Point2<int>;
    using Size = zopMath::Dimension2<int>;
    using Color = zopMath::Color4<float>;
    using FocusHandler = std::function<void(std::shared_ptr<cOverlayControl>, bool)>;
    using RequestHandler = std::function<void(std::shared_ptr<void>, Point const&)>;

    cOverlayControl();
    explicit cOverlayControl(Rect const& bounds);
    virtual ~cOverlayControl();
    cOverlayControl(cOverlayControl const&) = delete;
    cOverlayControl& operator=(cOverlayControl const&) = delete;

    zopCore::EventBase<Rect const&, Rect const&> mBoundsChanged;
    zopCore::EventBase<bool> mAutoSizeChanged;
    zopCore::EventBase<bool> mEnabledChanged;
    zopCore::EventBase<bool> mVisibleChanged;
    zopCore::EventBase<bool> mShowingChanged;
    zopCore::EventBase<float> mAlphaChanged;
    zopCore::EventBase<bool> mMouseOverChanged;
    zopCore::EventBase<cOverlayControl&> mRepaintRequested;
    zopCore::EventBase<> mLaidOut;

    virtual void setMouseOver(bool over);
    virtual bool contains(std::shared_ptr<cOverlayControl> const&) const { return false; }
    virtual std::shared_ptr<cOverlayControlContainer> getRootContainer();
    virtual bool isFocusable() const { return true; }
    virtual void setFocused(bool focus);
    virtual bool handleRequest(std::shared_ptr<void> object, Point const& location);
    virtual std::shared_ptr<cOverlayController> getOverlayController();
    // The nearest dock that holds the control; empty outside any dock.
    virtual std::shared_ptr<cOverlayControlDock> getDock();
    virtual void layout(cOverlayControlRenderer&) { mNeedsLayout = false; }
    virtual void repaint();
    // Grows the dirty region; fires the repaint request when it grew (tolerance
    // 0), grew by more than the tolerance, or never (negative tolerance).
    virtual void addDirtyRegion(sOverlayRegion const& region, int32_t tolerance);
    virtual void draw(cOverlayControlRenderer& renderer) = 0;
    virtual bool allowsFade() const { return true; }
    virtual void initialize() {}
    virtual bool needsRepaint() const { return !mDirtyRegion.isEmpty(); }
    virtual void clip(cOverlayControlRenderer& renderer, Rect const& rect);
    virtual int32_t getMouseCursor() const { return mMouseCursor; }
    virtual void enabledChanged() { repaint(); }
    virtual void showingChanged() { repaint(); }
    virtual void parentContainerChanged(std::shared_ptr<cOverlayControlContainer> const& parent,
                                        std::shared_ptr<cOverlayControlContainer> const& oldParent);
    virtual void fireShowingChanged();
    virtual void focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other);
    virtual void boundsChanged(Rect const&, Rect const&) { repaint(); }
    virtual int32_t keyEvent(cKeyEvent const&) { return 1; }
    virtual void manipulationEnded() {}
    virtual bool gestureEvent(bool&) { return false; }
    virtual void hitTest(HitTestEventArg const&) {}
    virtual void touch(TouchEventArg const&) {}
    virtual void tapBehaviorRequest(TapBehaviorRequestArg&) {}
    virtual void dragNotification(DragNotificationEventArg&) {}
    virtual void fingerCountChanged(FingerCountChangedEventArg&) {}
    virtual void manipulation(ManipulationEventArg const&) {}
    virtual bool keepsFocusOnTouch() const { return false; }
    virtual void updateHitTest();

    Rect const& getBounds() const { return mBounds; }
    void setBounds(Rect const& bounds);
    void setPosition(Point const& position)
    {
        setBounds({position.x, position.y, mBounds.width, mBounds.height});
    }
    void setSize(Size const& size) { setBounds({mBounds.x, mBounds.y, size.width, size.height}); }
    bool getAutoSize() const { return mAutoSize; }
    void setAutoSize(bool autoSize);
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible);
    bool isShowing() const;
    bool isFocused() const;
    // Whether the control takes text from the on-screen keyboard.
    bool isKeyboardTarget() const;
    // The bounds in the ancestor's coordinates, or in the root's for an empty one.
    Rect getBoundsIn(std::shared_ptr<cOverlayControlContainer> const& ancestor);
    float getAlpha() const { return mAlpha; }
    void setAlpha(float alpha);
    zopCore::cString getToolTip() const { return mToolTip; }
    void setToolTip(zopCore::cString const& toolTip) { mToolTip = toolTip; }
    std::shared_ptr<cOverlayControlTheme> getTheme() const { return mTheme; }
    void setTheme(std::shared_ptr<cOverlayControlTheme> theme);
    // Look-ups through the own theme, then the parents, then the current theme.
    Color getColor(int32_t id) const;
    void setColor(int32_t id, Color const& color);
    void removeColor(int32_t id);
    int32_t getInt(int32_t id) const;
    void setInt(int32_t id, int32_t value);
    void removeInt(int32_t id);
    std::shared_ptr<cOverlayControlContainer> getParentContainer() const { return mParent.lock(); }
    void setParentContainer(std::shared_ptr<cOverlayControlContainer> const& parent);
    bool isMouseOver() const { return mMouseOver; }
    std::shared_ptr<cOverlayControlAnimator> getAnimator() const { return mAnimator; }
    void setAnimator(std::shared_ptr<cOverlayControlAnimator> animator) { mAnimator = std::move(animator); }
    bool needsLayout() const { return mNeedsLayout; }
    void setNeedsLayout();
    void performLayout(cOverlayControlRenderer& renderer);
    // Draws the control at origin plus its position with the given opacity,
    // clipped to its bounds; the dirty region is empty afterwards.
    void paint(cOverlayControlRenderer& renderer, bool parentShowing, Point const& origin, float alpha);
    void displayOverlayPopup(std::shared_ptr<class cOverlayControlPopupContainer> const& popup);
    bool isInitialized() const { return mInitialized; }
    sOverlayRegion const& getDirtyRegion() const { return mDirtyRegion; }
    void setMouseCursor(int32_t cursor) { mMouseCursor = cursor; }
    void setFocusHandler(FocusHandler handler) { mFocusHandler = std::move(handler); }
    void setRequestHandler(RequestHandler handler) { mRequestHandler = std::move(handler); }

    static bool getDrawBounds();
    static void setDrawBounds(bool on);
    static bool getDrawHover();
    static void setDrawHover(bool on);

protected:
    // Empties the dirty region.
    void resetDirtyRegion() { mDirtyRegion = sOverlayRegion{}; }

private:
    bool mInitialized = false;
    Rect mBounds;
    bool mAutoSize = true;
    bool mEnabled = true;
    bool mVisible = true;
    float mAlpha = 1.0f;
    zopCore::cString mToolTip;
    std::shared_ptr<cOverlayControlTheme> mTheme;
    bool mMouseOver = false;
    FocusHandler mFocusHandler;
    RequestHandler mRequestHandler;
    sOverlayRegion mDirtyRegion;
    bool mNeedsLayout = true;
    int32_t mMouseCursor = 1;
    std::shared_ptr<cOverlayControlAnimator> mAnimator;
    std::weak_ptr<cOverlayControlContainer> mParent;
};

} // namespace zopUI
