#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

class cImageSet;
class cOverlayControlDock;
class cOverlayControlDockButton;

// A line between groups of dock items: vertical for orientation 0, else
// horizontal (as in a vertical container).
class cOverlayControlDockSeparator : public cOverlayControl
{
public:
    cOverlayControlDockSeparator() : cOverlayControl(Rect{0, 0, 10, 10}) {}

    void draw(cOverlayControlRenderer& renderer) override;

    int32_t getOrientation() const { return mOrientation; }
    void setOrientation(int32_t orientation);

private:
    int32_t mOrientation = 0;
};

// The dock containers' way of making their buttons and separators.
class cOverlayControlDockItemContainer : public cOverlayControlContainer
{
public:
    using ButtonPtr = std::shared_ptr<cOverlayControlDockButton>;

    explicit cOverlayControlDockItemContainer(std::shared_ptr<cOverlayControlDock> const& ownerDock)
        : cOverlayControlContainer(Rect{0, 0, 10, 10}), mOwnerDock(ownerDock)
    {
    }

    ButtonPtr addButton(zopCore::cString const& text, std::shared_ptr<cImageSet> const& imageSet,
                        int32_t kind, float imageScale);
    // An index of SIZE_MAX appends.
    ButtonPtr insertButton(size_t index, zopCore::cString const& text,
                           std::shared_ptr<cImageSet> const& imageSet, int32_t kind, float imageScale);
    std::shared_ptr<cOverlayControlDockSeparator> addSeparator();

private:
    std::weak_ptr<cOverlayControlDock> mOwnerDock;
};

// A strip of dock buttons of limited length that scrolls by dragging. The
// scroll range keeps 20 pixels free before the first item when the container
// starts its dock (10 otherwise) and 10 after the last (20 at the dock's end).
class cOverlayControlDockScrollingContainer : public cOverlayControlDockItemContainer
{
public:
    static constexpr int kDefaultMaxLength = 400;

    using cOverlayControlDockItemContainer::cOverlayControlDockItemContainer;

    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    bool gestureEvent(bool&) override { return true; }
    void manipulation(ManipulationEventArg const& arg) override;

    int getMaxLength() const { return mMaxLength; }
    void setMaxLength(int length) { mMaxLength = length; }
    // 0 first child of its dock, 1 in between, 2 last; the first assignment scrolls to the start.
    int32_t getEdgePosition() const { return mEdgePosition; }
    void setEdgePosition(int32_t position);
    int getContentLength() const { return mContentLength; }
    int getScrollOffset() const { return mScrollOffset; }
    void scrollTo(int offset);

private:
    int mMaxLength = kDefaultMaxLength;
    int32_t mEdgePosition = 1;
    int mContentLength = 0;
    int mScrollOffset = 0;
    bool mScrollStarted = false;
};

// A column of dock buttons inside a dock's row; the dock layout places it.
class cOverlayControlDockVerticalContainer : public cOverlayControlDockItemContainer
{
public:
    using cOverlayControlDockItemContainer::cOverlayControlDockItemContainer;
};

} // namespace zopUI
