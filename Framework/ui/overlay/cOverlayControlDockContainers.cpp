/*
 * Draws dock separators, fills dock containers with buttons and separators, and scrolls a strip of
 * items that is longer than its limit. Layout measures the content, and scrollTo uses that length
 * to limit the offset that drags and the first edge position ask for. Drawing then clips the
 * shifted items to the strip.
 */
#include "ui/overlay/cOverlayControlDockContainers.h"

#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDockButton.h"
#include "ui/overlay/cOverlayControlDockLayout.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

void cOverlayControlDockSeparator::setOrientation(int32_t orientation)
{
    if (orientation == mOrientation)
        return;
    mOrientation = orientation;
    setNeedsLayout();
}

void cOverlayControlDockSeparator::draw(cOverlayControlRenderer& renderer)
{
    int const W = getBounds().width, H = getBounds().height;
    renderer.setColor(getColor(53));
    if (mOrientation == 0)
        renderer.drawLine(W, W / 2, 0, W / 2, H);
    else
        renderer.drawLine(H, 0, H / 2, W, H / 2);
}

cOverlayControlDockItemContainer::ButtonPtr cOverlayControlDockItemContainer::addButton(
    zopCore::cString const& text, std::shared_ptr<cImageSet> const& imageSet, int32_t kind, float imageScale)
{
    return insertButton(SIZE_MAX, text, imageSet, kind, imageScale);
}

cOverlayControlDockItemContainer::ButtonPtr
cOverlayControlDockItemContainer::insertButton(size_t index, zopCore::cString const& text,
                                               std::shared_ptr<cImageSet> const& imageSet, int32_t kind,
                                               float imageScale)
{
    // The owner is held weakly; if it is gone, the button is made without one. A null result, from
    // a missing image set, is returned and nothing is added.
    ButtonPtr button = cOverlayControlDockButton::make(mOwnerDock.lock(), text, imageSet, kind, imageScale);
    if (button)
        addOverlayControl(button, index);
    return button;
}

std::shared_ptr<cOverlayControlDockSeparator> cOverlayControlDockItemContainer::addSeparator()
{
    auto separator = std::make_shared<cOverlayControlDockSeparator>();
    addOverlayControl(separator);
    return separator;
}

void cOverlayControlDockScrollingContainer::layout(cOverlayControlRenderer& renderer)
{
    cOverlayControlContainer::layout(renderer);
    // The children must be laid out before their total length is measured.
    mContentLength = cOverlayControlDockLayout::computeLength(
        std::static_pointer_cast<cOverlayControlContainer>(shared_from_this()), false, false, true);
}

void cOverlayControlDockScrollingContainer::draw(cOverlayControlRenderer& renderer)
{
    Point const origin = renderer.getTranslation();
    // Leaves 2 pixels free at the top and 3 at the bottom, so a strip 50 high draws its items in
    // rows 2 to 46.
    renderer.clip(origin.x, origin.y + 2, getBounds().width, getBounds().height - 5, 0.0f, true);
    cOverlayControlContainer::draw(renderer);
    renderer.endClip();
}

void cOverlayControlDockScrollingContainer::setEdgePosition(int32_t position)
{
    mEdgePosition = position;
    // Later calls only store the position, so a strip the user has scrolled does not jump back;
    // the new limits apply from the next scrollTo.
    if (mScrollStarted)
        return;
    mScrollStarted = true;
    scrollTo(position == 0 ? -20 : -10);
}

void cOverlayControlDockScrollingContainer::scrollTo(int offset)
{
    int const minimum = mEdgePosition == 0 ? -20 : -10;
    if (mContentLength < mMaxLength)
        offset = minimum;
    else
    {
        // With content of 600, a limit of 400 and edge position 0, offsets run from -20 to 600 +
        // 10 - 400 = 210, so 300 becomes 210. Content shorter than the limit stays at the minimum.
        int const maximum = mContentLength + (mEdgePosition == 2 ? 20 : 10) - mMaxLength;
        offset = std::min(std::max(offset, minimum), maximum);
    }
    mScrollOffset = offset;
    setContentOffset({-offset, getContentOffset().y});
    repaint();
}

void cOverlayControlDockScrollingContainer::manipulation(ManipulationEventArg const& arg)
{
    // Dragging right lowers the offset, so the items follow the pointer; fractions are cut towards
    // zero, equally in both directions.
    scrollTo(mScrollOffset - static_cast<int>(std::trunc(arg.deltaTranslation.x)));
    cOverlayControlContainer::manipulation(arg);
}

} // namespace zopUI
