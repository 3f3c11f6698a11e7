#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zopUI
{

class cOverlayControlPopupContainer;

// What every control holding other controls answers: its focused control, the
// control at a point and the bounds of a descendant.
class cOverlayControlContainable
{
public:
    virtual ~cOverlayControlContainable() = default;

    virtual std::shared_ptr<cOverlayControl> getFocusedControl(bool recursive) = 0;
    virtual std::shared_ptr<cOverlayControl> getOverlayControlAt(zopMath::Point2<int> const& point,
                                                                 bool visibleOnly, bool recursive) = 0;
    virtual zopMath::Rectangle<int> getBoundsOf(std::shared_ptr<cOverlayControl> const& control) = 0;

    zopCore::EventBase<std::shared_ptr<cOverlayControl>> mFocusedControlChanged;
};

// An overlay control that owns children (index 0 backmost), draws them, routes
// input to the hovered or focused child and keeps its subtree's focus. The
// content offset moves every child: children are drawn, hit, routed and
// reported at their position plus the offset.
class cOverlayControlContainer : public cOverlayControl, public cOverlayControlContainable
{
public:
    cOverlayControlContainer();
    explicit cOverlayControlContainer(Rect const& bounds);
    ~cOverlayControlContainer() override;

    zopCore::EventBase<std::shared_ptr<cOverlayControl>, size_t> mOverlayControlAdded;
    zopCore::EventBase<std::shared_ptr<cOverlayControl>, size_t> mOverlayControlRemoved;
    zopCore::EventBase<std::shared_ptr<cOverlayControl>> mPopupDisplayed;

    bool contains(std::shared_ptr<cOverlayControl> const& control) const override;
    std::shared_ptr<cOverlayControlContainer> getRootContainer() override;
    void layout(cOverlayControlRenderer& renderer) override { layoutChildren(renderer, false); }
    void draw(cOverlayControlRenderer& renderer) override;
    int32_t getMouseCursor() const override;
    void showingChanged() override { fireShowingChanged(); }
    void fireShowingChanged() override;
    void focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other) override;
    int32_t keyEvent(cKeyEvent const& event) override;
    void manipulationEnded() override {}
    bool gestureEvent(bool& query) override;
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void tapBehaviorRequest(TapBehaviorRequestArg& arg) override;
    void manipulation(ManipulationEventArg const& arg) override;
    bool keepsFocusOnTouch() const override;

    std::shared_ptr<cOverlayControl> getOverlayControlAt(Point const& point, bool visibleOnly,
                                                         bool recursive) override;
    Rect getBoundsOf(std::shared_ptr<cOverlayControl> const& control) override;
    virtual Rect convertBounds(cOverlayControl const& control,
                               std::shared_ptr<cOverlayControlContainer> const& ancestor) const;
    std::shared_ptr<cOverlayControl> getFocusedControl(bool recursive) override;
    virtual void hidePopup(std::shared_ptr<cOverlayControl> const& popup);
    virtual bool isBackgroundTarget() const { return false; }
    virtual void layoutChildren(cOverlayControlRenderer& renderer, bool recursive);
    virtual void overlayControlAdded(std::shared_ptr<cOverlayControl> const& control, size_t index);
    virtual void overlayControlRemoved(std::shared_ptr<cOverlayControl> const& control, size_t index);
    virtual void overlayControlsChanged() {}
    virtual void showPopup(std::shared_ptr<cOverlayControlContainer> const& container,
                           std::shared_ptr<cOverlayControl> const& popup, int32_t behavior);
    virtual void clearFocusOnTouch(TouchEventArg const&) { setFocusedControl(nullptr); }

    std::vector<std::shared_ptr<cOverlayControl>> const& getOverlayControls() const
    {
        return mOverlayControls;
    }
    // Throws "OverlayControl added to container twice" for a child it holds.
    void addOverlayControl(std::shared_ptr<cOverlayControl> const& control, size_t index = SIZE_MAX);
    void removeOverlayControl(std::shared_ptr<cOverlayControl> const& control);
    size_t indexOfOverlayControl(std::shared_ptr<cOverlayControl> const& control) const;
    void setFocusedControl(std::shared_ptr<cOverlayControl> const& control);
    std::shared_ptr<cOverlayControl> getHoveredControl() const { return mHoveredControl; }
    void setHoveredControl(std::shared_ptr<cOverlayControl> const& control);
    std::shared_ptr<cOverlayControl> getHoverTarget();
    Point const& getContentOffset() const { return mContentOffset; }
    void setContentOffset(Point const& offset) { mContentOffset = offset; }
    std::shared_ptr<cOverlayControl> getCurrentPopup() const { return mCurrentPopup; }
    void setCurrentPopup(std::shared_ptr<cOverlayControl> const& popup) { mCurrentPopup = popup; }
    bool getHandlesInput() const { return mHandlesInput; }
    void setHandlesInput(bool handles) { mHandlesInput = handles; }
    void sizeToFit(bool recursive);
    void showPopup(std::shared_ptr<cOverlayControl> const& popup, int32_t behavior);
    // Shows the popup next to a point of this container, placed by the root so
    // that it stays inside.
    void displayOverlayPopup(std::shared_ptr<cOverlayControlPopupContainer> const& popup,
                             Point const& location);

protected:
    std::shared_ptr<cOverlayControlContainer> sharedContainer();

private:
    // Where the child sits in this container's space: its position plus the offset.
    Point childOrigin(cOverlayControl const& child) const;
    Point translatedFor(cOverlayControl const& child, Point const& location) const;
    void drawOverlayControl(cOverlayControlRenderer& renderer, cOverlayControl& child, bool parentShowing,
                            Point const& origin, float alpha);
    void placePopup(cOverlayControlPopupContainer& popup, Point const& location);

    std::vector<std::shared_ptr<cOverlayControl>> mOverlayControls;
    Point mContentOffset;
    std::shared_ptr<cOverlayControl> mHoveredControl;
    std::shared_ptr<cOverlayControl> mFocusedControl;
    std::shared_ptr<cOverlayControl> mCurrentPopup;
    bool mHandlesInput = true;
};

// A container that paints a background (colour 5) and a border (colour 10)
// and clips its children to its rounded outline.
class cOverlayControlColoredBackgroundContainer : public cOverlayControlContainer
{
public:
    using cOverlayControlContainer::cOverlayControlContainer;

    void draw(cOverlayControlRenderer& renderer) override;
    bool allowsFade() const override { return false; }
    void clip(cOverlayControlRenderer& renderer, Rect const& rect) override;
    virtual void drawShape(cOverlayControlRenderer& renderer, Rect const& rect, Color const& color,
                           bool filled);

    Color getBackgroundColor() const { return getColor(5); }
    void setBackgroundColor(Color const& color);
    Color getBorderColor() const { return getColor(10); }
    void setBorderColor(Color const& color);
};

// The base of menus and popup lists; fires the close request once it has
// served its purpose.
class cOverlayControlPopupContainer : public cOverlayControlColoredBackgroundContainer
{
public:
    using cOverlayControlColoredBackgroundContainer::cOverlayControlColoredBackgroundContainer;

    // Called by the container that displays the popup, before it shows.
    virtual void aboutToDisplay() {}

    zopCore::EventBase<> mCloseRequested;
};

} // namespace zopUI
