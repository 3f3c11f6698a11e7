/*
 * Turns pointer, touch, wheel and key events into scrolling, cell actions, selection and row
 * drops. hitTest records what lies under the pointer; contact relies on those hover flags to
 * decide what a press starts, manipulation continues it, and released or manipulationEnded
 * finishes it. One timer serves held presses on the scroll track and arrows as well as scrolling
 * during a row drag, and scrollTimerFired reads the shared flags to tell which applies. Cell
 * actions and drops go to the data source, while events over custom rows are passed on to the
 * hovered item.
 */
#include "ui/cKeyType.h"
#include "ui/cTableColumn.h"
#include "ui/overlay/OverlayTablePaneTheme.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/cOverlayControlTablePane.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <cmath>

// Pointer, touch, key and row-drag input of the overlay table pane.

namespace zopUI
{
namespace
{

using PointF = cOverlayControlTablePane::PointF;
using RectF = cOverlayControlTablePane::RectF;
using ItemPtr = cOverlayControlTablePane::ItemPtr;

// The width test keeps an empty rect from matching; otherwise {0, 0, 0, 0} would contain the point
// (0, 0). The edges count as inside: a rect at x 10 with width 5 takes both 10 and 15.
bool inside(RectF const& r, PointF const& p)
{
    return r.width > 0 && p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

PointF toFloat(zopMath::Point2<int> const& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorOpenHand = 3;
constexpr int32_t kCursorClosedHand = 4;
// Offset change per timer tick for each unit the dragged pointer is beyond the rows; dragMoved
// limits the product to kAutoScrollCap.
constexpr float kAutoScrollFactor = 0.8f;
// Side of the square hit box for a check box column that supplies no checked image.
constexpr float kCheckBoxSize = 12;
// Answer of the data source's buttonTapped that makes cellTapped show the cell's context menu.
constexpr int32_t kCellButtonShowsRequest = 2;

} // namespace

void cOverlayControlTablePane::enabledChanged()
{
    cOverlayControl::enabledChanged();
    resetInteractionState();
    repaint();
}

void cOverlayControlTablePane::showingChanged()
{
    if (!isShowing())
        resetInteractionState();
    repaint();
}

void cOverlayControlTablePane::fireShowingChanged()
{
    // The reset precedes the base call, so whatever that call triggers finds the interaction state
    // already reset. focusChanged keeps the same order.
    if (!isShowing())
        resetInteractionState();
    cOverlayControl::fireShowingChanged();
}

void cOverlayControlTablePane::focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other)
{
    if (!focused)
        resetInteractionState();
    cOverlayControl::focusChanged(focused, other);
}

bool cOverlayControlTablePane::isScrollTimerRunning() const
{
    return mScrollTimer->isRunning();
}

// Track presses, arrow presses and drag scrolling share this timer, so stopping it ends whichever
// of them is running.
void cOverlayControlTablePane::stopScrollTimer()
{
    if (mScrollTimer->isRunning())
        mScrollTimer->stop();
}

// Answers whether a flag changed, so that hitTest repaints only when needed. contact and
// scrollTimerFired later act on the track and arrow flags set here instead of testing those areas
// again.
bool cOverlayControlTablePane::updateScrollBarHover(PointF const& point)
{
    bool changed = false;
    if (!inside(getScrollBarRect(false), point))
    {
        if (mOverTrack)
        {
            mOverTrack = mOverThumb = false;
            changed = true;
        }
    }
    else
    {
        changed = !mOverTrack;
        mOverTrack = true;
        bool const overThumb = inside(getScrollThumbRect(), point);
        changed = changed || overThumb != mOverThumb;
        mOverThumb = overThumb;
    }
    for (int32_t which = 0; which < 2; ++which)
    {
        bool const over = inside(getScrollArrowRect(which), point);
        changed = changed || over != mOverArrow[static_cast<size_t>(which)];
        mOverArrow[static_cast<size_t>(which)] = over;
    }
    return changed;
}

bool cOverlayControlTablePane::updateIndexHover(PointF const& point)
{
    bool changed = false;
    bool const over = inside(getIndexRect(), point);
    if (over != mIndexHighlighted)
    {
        mIndexHighlighted = over;
        changed = true;
    }
    // The letter is looked up only over the index; once the pointer leaves, mIndexLetter keeps its
    // last value.
    if (mIndexHighlighted)
    {
        int32_t const letter = getIndexLetterAtPoint(point);
        changed = changed || letter != mIndexLetter;
        mIndexLetter = letter;
    }
    return changed;
}

// Besides the hover flag this sets mDraggedRow, the row a drag will move if a press follows. The
// row is thus known before contact runs, which looks it up itself only when it is still -1.
bool cOverlayControlTablePane::updateDragHandleHover(PointF const& point)
{
    if (!mDragHandleVisible)
    {
        mOverDragHandle = false;
        mDraggedRow = -1;
        return false;
    }
    bool changed = false;
    bool const over = inside(getDragHandleRect(), point);
    if (over != mOverDragHandle)
    {
        mOverDragHandle = over;
        changed = true;
    }
    else if (mDraggedRow != -1)
    {
        // Clearing the row makes a further move on the handle count as a change once the row is
        // found again below. hitTest shows the open hand only when this method answers true, so
        // without this step the second move would bring back the arrow.
        mDraggedRow = -1;
        changed = true;
    }
    if (mOverDragHandle)
    {
        int64_t const row = getRowAtPoint(point);
        changed = changed || row != mDraggedRow;
        mDraggedRow = row;
    }
    return changed;
}

void cOverlayControlTablePane::hitTest(HitTestEventArg const& arg)
{
    mPointer = toFloat(arg.location);
    // A negative x means that the pointer is not over the pane. hoverCustomItem uses the same
    // convention to tell an item that the pointer has left it.
    mPointerInside = arg.location.x >= 0;
    bool changed = false;
    if (isScrollBarVisible())
        changed = updateScrollBarHover(mPointer);
    if (mIndexVisible)
        changed = updateIndexHover(mPointer) || changed;
    if (updateDragHandleHover(mPointer))
    {
        setMouseCursor(mOverDragHandle ? kCursorOpenHand : kCursorArrow);
        changed = true;
    }
    else
        setMouseCursor(kCursorArrow);
    if (changed)
        repaint();
    // The scroll track, the arrows and the index take the pointer for themselves: the cell press
    // ends and no cell or custom item is hovered.
    if (mOverTrack || mOverArrow[0] || mOverArrow[1] || mIndexHighlighted)
    {
        mCellPressActive = false;
        return;
    }
    if (isCheckMode() || mOverDragHandle)
        return;
    if (showsCustomRows())
    {
        hoverCustomItem(arg);
        return;
    }
    int64_t const row = getRowAtPoint(mPointer);
    // Until there is a width for each column a position can't be matched to a column, so this
    // counts as being over no cell.
    if (row == -1 || mColumnWidths.size() != mColumns.size())
    {
        // second holds the row. Testing it limits the reset and repaint to moves that follow a
        // recorded cell hover, not to each move over empty space.
        if (mHoverCell.second != -1)
        {
            resetInteractionState();
            repaint();
        }
        return;
    }
    size_t const column = getColumnAtPoint(mPointer);
    auto const source = getDataSource();
    updatePressedCell(column, row, mPointer, getCellInnerRect(cellRectAt(column, row)), arg.modifierKeys == 0,
                      !source || source->isCellEnabled(getIndexPathForRow(row), column));
}

// Gives the cell in the pane's coordinates: the header height is added to the row's y so that
// pointer positions can be compared with the result directly.
cOverlayControlTablePane::RectF cOverlayControlTablePane::cellRectAt(size_t column, int64_t row) const
{
    RectF const c = getColumnRect(column, kContentCheck | kContentHandle | kContentIndex | kContentScrollBar |
                                              kContentInset);
    RectF const r = getRowRect(row, 15, false);
    return {c.x, r.y + getHeaderHeight(), c.width, r.height};
}

// Centres a box of the given size in inner and tests the point against it, edges included. With
// inner at x 10 and 41 wide, a box of 12 starts at floor(10 + 14.5) = 24 and takes x from 24 to
// 36. A box larger than inner reaches beyond it on both sides.
bool cOverlayControlTablePane::inCentredBox(PointF const& point, RectF const& inner, float width,
                                            float height)
{
    float const x = std::floor(inner.x + (inner.width - width) / 2);
    float const y = std::floor(inner.y + (inner.height - height) / 2);
    return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
}

// The hit area is the size of the column's normal button image. Without a column, image set or
// image it is the whole inner rect.
bool cOverlayControlTablePane::inButtonBox(size_t column, PointF const& point, RectF const& inner) const
{
    auto const images = column < mColumns.size() ? mColumns[column]->buttonImageSet(0) : nullptr;
    auto const image = images ? images->getImage(cImageButtonImageSet::kNormal) : nullptr;
    if (!image)
        return inCentredBox(point, inner, inner.width, inner.height);
    return inCentredBox(point, inner, static_cast<float>(image->getSize().x),
                        static_cast<float>(image->getSize().y));
}

// Uses the size of the checked image for either state of the box, and kCheckBoxSize when there is
// none.
bool cOverlayControlTablePane::inCheckBox(size_t column, PointF const& point, RectF const& inner) const
{
    auto const images = column < mColumns.size() ? mColumns[column]->toggleButtonImageSet(0) : nullptr;
    auto const image = images ? images->checkedImage() : nullptr;
    if (!image)
        return inCentredBox(point, inner, kCheckBoxSize, kCheckBoxSize);
    return inCentredBox(point, inner, static_cast<float>(image->getSize().x),
                        static_cast<float>(image->getSize().y));
}

void cOverlayControlTablePane::updatePressedCell(size_t column, int64_t row, PointF const& point,
                                                 RectF const& inner, bool noModifiers, bool enabled)
{
    // The two pairs are ordered differently: mHoverCell is {column, row}, but mPressedCell is
    // {row, column}. Code that compares or copies them must swap the members.
    mHoverCell = {static_cast<int64_t>(column), row};
    mCellPressActive = true;
    if (column < mColumns.size() && mColumns[column]->type() == TableColumnType::Button)
    {
        // With no modifier key held, an enabled button must be hit within its image. With one
        // held, the whole cell counts as long as it is enabled; a disabled cell never does.
        bool const hit = noModifiers && enabled ? inButtonBox(column, point, inner) : enabled;
        if (hit)
        {
            // Comparing first avoids a repaint on each move within the same button.
            if (mPressedCell != std::pair<int64_t, int64_t>{row, static_cast<int64_t>(column)})
            {
                mPressedCell = {row, static_cast<int64_t>(column)};
                repaint();
            }
            return;
        }
    }
    // Reached for other column types and for missed buttons, so a button marked earlier loses its
    // mark here.
    if (mPressedCell.first != -1)
    {
        mPressedCell = {-1, -1};
        repaint();
    }
}

// Each touch event first stops the repeating scroll. A contact on the track or an arrow starts it
// again, and a row drag does so from dragMoved.
void cOverlayControlTablePane::touch(TouchEventArg const& arg)
{
    stopScrollTimer();
    switch (arg.action)
    {
    case kTouchTapped:
    case kTouchDoubleTapped:
        tapped(arg);
        break;
    case kTouchReleased:
        released(arg);
        break;
    case kTouchContact:
        contact(arg);
        break;
    default:
        break;
    }
}

// The order of the branches gives the index priority, then check mode, then custom items, and last
// the pane's own cells. A tap on the scroll bar matches none of them, since its scrolling was done
// on contact.
void cOverlayControlTablePane::tapped(TouchEventArg const& arg)
{
    PointF const point = toFloat(arg.location);
    mIndexPressed = mThumbGrabbed = mTouchDown = false;
    mThumbGrabPosition = mScrollRemainder = 0;
    bool const onScrollBar = isScrollBarVisible() && inside(getScrollBarRect(true), point);
    if (mIndexVisible && inside(getIndexRect(), point))
        scrollToIndexLetter(getIndexLetterAtPoint(point));
    else if (!onScrollBar && isCheckMode())
    {
        // A double tap ends in this branch too but toggles nothing; otherwise it could undo the
        // check mark set by the tap before it.
        if (int64_t const row = getRowAtPoint(point); row != -1 && arg.action == kTouchTapped)
            toggleIndexPathSelection(getIndexPathForRow(row));
    }
    else if (!onScrollBar && showsCustomRows())
        forwardTouchToItem(arg);
    else if (!onScrollBar && arg.action == kTouchTapped)
    {
        int64_t const row = getRowAtPoint(point);
        // A tap away from the rows clears the selection.
        if (row == -1)
            clearSelection();
        else
        {
            size_t const column = getColumnAtPoint(point);
            auto const source = getDataSource();
            bool const enabled = !source || source->isCellEnabled(getIndexPathForRow(row), column);
            // The button type matters only for sources other than a gesture; a gesture is handled
            // as a primary tap whatever the button field holds.
            if (arg.sourceType == kSourceGesture || arg.mouseButtonType != kButtonRight)
                cellTapped(column, row, point, getCellInnerRect(cellRectAt(column, row)),
                           arg.sourceType == kSourceMouse, enabled, arg.modifierKeys);
            else
                cellSecondaryTapped(column, row, point);
        }
    }
    repaint();
}

// Needs a data source, which both callers check first. The answer false means that the cell has no
// menu, and cellTapped then goes on with the ordinary tap.
bool cOverlayControlTablePane::handleCellRequest(IndexPath const& path, size_t column, PointF const& point)
{
    auto const request = getDataSource()->getContextMenu(path, column);
    if (!request)
        return false;
    handleRequest(request, {static_cast<int>(point.x), static_cast<int>(point.y)});
    return true;
}

void cOverlayControlTablePane::cellSecondaryTapped(size_t column, int64_t row, PointF const& point)
{
    if (getDataSource())
        handleCellRequest(getIndexPathForRow(row), column, point);
}

// Needs a data source for any effect, even selection. A pane without columns selects the tapped
// row; otherwise the column type decides, and types without an action of their own select the row.
void cOverlayControlTablePane::cellTapped(size_t column, int64_t row, PointF const& point, RectF const& inner,
                                          bool fromMouse, bool enabled, int32_t modifiers)
{
    auto const source = getDataSource();
    if (!source)
        return;
    IndexPath const path = getIndexPathForRow(row);
    if (mColumns.empty())
    {
        if (mSelectionMode == 1 && enabled && mSelectionStyle == 0)
        {
            // Clearing first leaves the tapped row as the only selected one.
            clearSelection();
            setIndexPathSelected(path, true, kReasonPointer);
        }
        return;
    }
    if (column >= mColumns.size())
        return;
    cTableColumn const& kind = *mColumns[column];
    // The operands run from left to right, so the source is asked for a menu only with Control
    // held and a column that allows it. If it has none, the tap continues as usual.
    if ((modifiers & kModifierControl) && kind.checkAlternateContextMenu() &&
        handleCellRequest(path, column, point))
        return;
    // Only a mouse must hit the drawn box; a finger may tap anywhere in the cell. For a disabled
    // cell precise is false as well, and the tests below then yield enabled, which is false, so
    // nothing happens.
    bool const precise = fromMouse && enabled;
    switch (kind.type())
    {
    case TableColumnType::CheckBox:
    case TableColumnType::TriStateCheckBox:
        if (!(precise ? inCheckBox(column, point, inner) : enabled))
            return;
        // The tri-state branch writes only 0 or 1: state 1 becomes 0, and 0 or any other state
        // becomes 1. A tap can therefore leave a third state but not bring it back.
        if (kind.type() == TableColumnType::CheckBox)
            source->setCheckState(!source->getCheckState(path, column), path, column);
        else
            source->setTriState(source->getTriState(path, column) == 1 ? 0 : 1, path, column);
        repaint();
        return;
    case TableColumnType::Button:
        if (!(precise ? inButtonBox(column, point, inner) : enabled))
            return;
        if (source->buttonTapped(path, column, modifiers,
                                 {static_cast<int>(point.x), static_cast<int>(point.y)}) ==
            kCellButtonShowsRequest)
            handleCellRequest(path, column, point);
        return;
    default:
        if (mSelectionMode == 1 && enabled && mSelectionStyle == 0)
        {
            clearSelection();
            setIndexPathSelected(path, true, kReasonPointer);
        }
        return;
    }
}

void cOverlayControlTablePane::released(TouchEventArg const& arg)
{
    mIndexPressed = mThumbGrabbed = mTouchDown = false;
    mThumbGrabPosition = mScrollRemainder = 0;
    // Letting go completes the drag, so the drop is carried out here.
    if (mDragging)
        endRowDrag(false);
    if (isScrollBarVisible())
    {
        if (mOverTrack)
            stopScrollTimer();
        else if (mArrowPressed[0] || mArrowPressed[1])
        {
            mArrowPressed = {false, false};
            stopScrollTimer();
        }
    }
    repaint();
    if (!isCheckMode())
        forwardTouchToItem(arg);
}

// Picks the one thing that this press controls until release. The track and arrow flags come from
// the last hitTest, while the index and the drag handle are tested against the contact point
// itself.
void cOverlayControlTablePane::contact(TouchEventArg const& arg)
{
    PointF const point = toFloat(arg.location);
    mTouchDown = true;
    // The pane takes the focus before the touch is forwarded, as forwardTouchToItem may then hand
    // it on to an item.
    setFocused(true);
    bool const barVisible = isScrollBarVisible();
    if (barVisible && mOverTrack)
    {
        RectF const thumb = getScrollThumbRect();
        mThumbGrabbed = inside(thumb, point);
        // The thumb's centre is the fixed starting point to which manipulation adds the net
        // translation.
        if (mThumbGrabbed)
            mThumbGrabPosition = thumbCentre();
        else
            scrollTrackPressed(point, thumb);
    }
    else if (barVisible && (mOverArrow[0] || mOverArrow[1]))
    {
        int32_t const which = mOverArrow[0] ? 0 : 1;
        mArrowPressed[static_cast<size_t>(which)] = true;
        scrollArrowPressed(which);
    }
    else if (mIndexVisible && inside(getIndexRect(), point))
        mIndexPressed = true;
    else if (mDragHandleVisible && inside(getDragHandleRect(), point))
    {
        // A touch has no hover before it: the row comes from the contact.
        if (mDraggedRow == -1)
            mDraggedRow = getRowAtPoint(point);
        // A handle without a row beneath it starts no drag.
        mDragging = mDraggedRow != -1;
        setMouseCursor(kCursorClosedHand);
    }
    else if (!isCheckMode())
        forwardTouchToItem(arg);
    repaint();
}

// Scrolls one page at once and lets the timer repeat it. The direction is fixed here, so
// scrollTimerFired can stop paging when the thumb reaches the pointer instead of swinging back and
// forth around it.
void cOverlayControlTablePane::scrollTrackPressed(PointF const& point, RectF const& thumb)
{
    mPageUp = point.y < thumb.y;
    if (mPageUp)
        pageUp(1);
    else
        pageDown(1);
    if (!mScrollTimer->isRunning())
        mScrollTimer->start();
}

void cOverlayControlTablePane::scrollArrowPressed(int32_t which)
{
    if (which == 0)
        lineUp(1);
    else
        lineDown(1);
    if (!mScrollTimer->isRunning())
        mScrollTimer->start();
}

// A hover manipulation scrolls by the wheel; any other continues what contact started, and the
// order of the branches matches the flags set there.
void cOverlayControlTablePane::manipulation(ManipulationEventArg const& arg)
{
    mPointer = toFloat(arg.location);
    if (arg.isHover())
    {
        if (arg.state != kManipulationChanged)
            return;
        float const view = static_cast<float>(getBounds().height);
        float step = mWheelFactor;
        // Mode 1 takes the factor as a share of the pane's height and mode 0 as a number of rows;
        // in other modes the factor is itself the distance for each unit of delta.
        if (mWheelMode == 1)
            step = view * mWheelFactor;
        else if (mWheelMode == 0)
        {
            // Custom items' average height, else rows as they are drawn;
            // before the first layout, the minimum.
            float row = mItemRowHeight > 0 ? mItemRowHeight : mRowHeight;
            if (row <= 0)
                row = static_cast<float>(std::max(mMinimumRowHeight, 0));
            step = (row + getRowSpacing()) * mWheelFactor;
        }
        // One event moves at most the pane's height either way. In mode 0 with rows of 20, spacing
        // 2 and factor 3, a delta of 1 gives 66, which a pane 50 high cuts to 50.
        float const delta = std::clamp(step * arg.deltaTranslation.y, -view, view);
        setOffsetY(true, mOffsetY + delta);
        return;
    }
    if (mIndexPressed)
    {
        mIndexHighlighted = true;
        int32_t const letter = getIndexLetterAtPoint(mPointer);
        // Moving within one letter doesn't search the rows again, which matters because the search
        // may read the text of each row.
        if (letter != mIndexLetter)
        {
            mIndexLetter = letter;
            scrollToIndexLetter(letter);
        }
    }
    else if (mThumbGrabbed)
    {
        // The net translation is the whole distance since the grab, so it is added to the stored
        // centre and not summed up: a centre of 40 and a net 15 place the thumb at 55.
        if (arg.netTranslation.y != 0)
            setOffsetFromThumb(arg.netTranslation.y + mThumbGrabPosition);
    }
    else if (mDragging)
        dragMoved(mPointer);
    else if (mOverTrack || mArrowPressed[0] || mArrowPressed[1] || !mTouchDown)
        return;
    else if (mDragScrolling && !mCapturedControl)
    {
        // What setOffsetY doesn't apply is carried to the next event. If the offset is -10 and a
        // delta of 3.4 asks for -6.6 but -7 is set, 0.4 remains for the next move. If the offset
        // is held at a limit, the finger must first make up the excess before the rows move back.
        float const y = arg.deltaTranslation.y + mScrollRemainder + mOffsetY;
        setOffsetY(true, y);
        mScrollRemainder = y - mOffsetY;
    }
    else
        forwardManipulationToItem(arg);
}

void cOverlayControlTablePane::tapBehaviorRequest(TapBehaviorRequestArg& arg)
{
    // Set for the whole pane, whether or not there is an item under the point.
    arg.behavior |= kWaitForSingleTap;
    if (!mCustomItemFactory)
        return;
    PointF const point = toFloat(arg.location);
    int64_t const row = getRowAtPoint(point);
    if (row == -1)
        return;
    RectF const column = getColumnRect(getColumnAtPoint(point), 31);
    RectF const r = getRowRect(row, 15, false);
    RectF const inner = getCellInnerRect({column.x, r.y, column.width, r.height});
    if (ItemPtr const item = customTableItemForRow(getIndexPathForRow(row)))
    {
        // The item sees a copy; what it asks does not come back.
        TapBehaviorRequestArg copy(arg);
        copy.location = {static_cast<int>(point.x - inner.x), static_cast<int>(point.y - inner.y)};
        item->tapBehaviorRequest(copy);
    }
}

void cOverlayControlTablePane::manipulationEnded()
{
    // The drop needs the dragged row and its target, so it precedes the general reset.
    if (mDragging)
        endRowDrag(false);
    resetInteractionState();
    repaint();
}

// The answer is 0 for a key used by the pane; other keys get the focused item's answer, or 1
// without such an item. In selection mode 1 the Up and Down presses are used up even when the
// selection is empty or already at the first or last row.
int32_t cOverlayControlTablePane::keyEvent(cKeyEvent const& event)
{
    if (event.getType() == kKeyPressed && mSelectionMode == 1 &&
        (event.getKey() == kKeyDown || event.getKey() == kKeyUp))
    {
        if (!mSelection.empty())
        {
            auto const row = static_cast<int64_t>(getRowForIndexPath(*mSelection.begin()));
            int64_t const target = event.getKey() == kKeyDown ? row + 1 : row - 1;
            if (target >= 0 && static_cast<uint64_t>(target) < getRowCount())
            {
                clearSelection();
                setIndexPathSelected(getIndexPathForRow(target), true, kReasonKeyboard);
            }
        }
        return 0;
    }
    if (event.getType() == kKeyTyped && event.getKey() == kKeyEscape && mDragging)
    {
        endRowDrag(true);
        return 0;
    }
    return mFocusedItem ? mFocusedItem->keyEvent(event) : 1;
}

// Scrolls to the first row whose text doesn't sort before the letter, which presumes rows sorted
// by that text. For Apple, Beet and Date, the letter C leads to Date, and Z, which no row reaches,
// to the last row.
void cOverlayControlTablePane::scrollToIndexLetter(int32_t letter)
{
    auto const source = getDataSource();
    uint64_t const count = getRowCount();
    if (!source || letter < 0 || static_cast<size_t>(letter) >= mIndexLetters.size() || count == 0)
        return;
    // There is no break in the loop, so the last text column wins; column 0 serves when there is
    // none.
    size_t column = 0;
    for (size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i]->type() == TableColumnType::Text)
            column = i;
    zopCore::cString const& target = mIndexLetters[static_cast<size_t>(letter)];
    auto row = static_cast<int64_t>(count - 1);
    for (uint64_t i = 0; i < count; ++i)
        // compareNatural answers 1 when the row's text sorts first.
        if (source->getText(getIndexPathForRow(static_cast<int64_t>(i)), column).compareNatural(target) != 1)
        {
            row = static_cast<int64_t>(i);
            break;
        }
    // Offsets shrink as the content moves up, so subtracting the row's present y brings it to y 0.
    setOffsetY(true, mOffsetY - getRowRect(row, 15, true).y);
}

// Sets the scroll speed from the distance beyond the rows and then the drop target. The speed is
// positive above the rows, as a growing offset reveals earlier rows: 50 above gives 40 and 10
// below gives -8, before the cap.
void cOverlayControlTablePane::dragMoved(PointF const& point)
{
    float const pad = mBorder ? static_cast<float>(getInt(tablePaneTheme::kIntBorder)) : 0;
    // Without the border and header, 0 is the top of the visible rows and view their bottom.
    float const y = point.y - (pad + getHeaderHeight());
    float const view = getVisibleRowsHeight();
    float speed = 0;
    if (y < 0)
        speed = std::min(std::fabs(y) * kAutoScrollFactor, kAutoScrollCap);
    else if (y > view)
        speed = -std::min((y - view) * kAutoScrollFactor, kAutoScrollCap);
    mAutoScrollSpeed = speed;
    if (speed != 0 && !mScrollTimer->isRunning())
        mScrollTimer->start();
    else if (speed == 0)
        stopScrollTimer();
    updateDropTarget(point);
}

// Splits the row under the pointer into zones for dropping before, onto and after it, and leaves
// at most one of mDropInsertIndex and mDropOntoRow set. An insert index n means above row n.
void cOverlayControlTablePane::updateDropTarget(PointF const& point)
{
    if (!mDragHandleVisible)
        return;
    // Cleared first, so that the early return below leaves no target from the previous move.
    mDropOntoRow = mDropInsertIndex = -1;
    int64_t const a = getRowAtPoint(point);
    int64_t const d = mDraggedRow;
    // Outside the rows there is nothing to drop onto or between.
    if (a == -1 || a == d || d == -1)
    {
        repaint();
        return;
    }
    RectF const r = getRowRect(a, 15, true);
    auto const count = static_cast<int64_t>(getRowCount());
    // Inserting directly above or below the dragged row would leave it in place, so these cases
    // become -1. With row 2 dragged, row 3 offers only the index 4 and row 1 only the index 1.
    int64_t const before = a == d + 1 ? -1 : a;
    // Over the last row a + 1 equals the row count, so the source's canDropAbove and dropAbove
    // must accept that index as the end.
    int64_t const after = (a < count && d != a + 1) ? a + 1 : -1;
    float const f = r.height > 0 ? (point.y - (r.y + getHeaderHeight())) / r.height : 0.5f;
    float top = 0.5f, bottom = 0.5f;
    // If all three drops are allowed in a row 20 high, 5 from its top gives 0.25 and inserts
    // before, 10 gives 0.5 and drops onto, and 15 gives 0.75 and inserts after. A forbidden
    // insertion gives its zone to the middle; if dropping onto is forbidden, the row is split in
    // half.
    if (canDropAt(a, true))
    {
        top = (before != -1 && canDropAt(before, false)) ? 0.3f : 0.0f;
        bottom = (after != -1 && canDropAt(after, false)) ? 0.7f : 1.0f;
    }
    if (f <= top)
        mDropInsertIndex = before;
    else if (f >= bottom)
        mDropInsertIndex = after;
    // Only a permitted insertion is kept. Otherwise the code falls through to a drop onto the row,
    // if that is allowed.
    if (mDropInsertIndex != -1)
    {
        if (canDropAt(mDropInsertIndex, false))
        {
            repaint();
            return;
        }
        mDropInsertIndex = -1;
    }
    mDropOntoRow = canDropAt(a, true) ? a : -1;
    repaint();
}

bool cOverlayControlTablePane::canDropAt(int64_t row, bool onto)
{
    auto const source = getDataSource();
    if (row < 0 || !source)
        return false;
    // Each entry holds the answers for above (first) and onto (second): 2 means not asked yet, 0
    // no and 1 yes. The source is thus asked once per row and kind, not on each move. The answers
    // hold for one dragged row only, so endRowDrag discards them.
    auto& cached = mDropPermissions.try_emplace(static_cast<uint64_t>(row), 2, 2).first->second;
    int32_t& answer = onto ? cached.second : cached.first;
    if (answer == 2)
    {
        IndexPathSet const dragged{getIndexPathForRow(mDraggedRow)};
        bool const allowed = onto ? source->canDropOn(static_cast<size_t>(row), dragged)
                                  : source->canDropAbove(static_cast<size_t>(row), dragged);
        answer = allowed ? 1 : 0;
    }
    return answer == 1;
}

// Drops the row at the target that updateDropTarget chose last, or resets without dropping when
// cancelled. An insertion takes precedence over a drop onto a row, and with neither set the source
// isn't told.
void cOverlayControlTablePane::endRowDrag(bool cancel)
{
    if (!mDragging)
        return;
    if (cancel)
    {
        resetInteractionState();
        repaint();
    }
    setMouseCursor(mOverDragHandle ? kCursorOpenHand : kCursorArrow);
    auto const source = getDataSource();
    if (!cancel && mDraggedRow != -1 && source)
    {
        IndexPathSet const dragged{getIndexPathForRow(mDraggedRow)};
        if (mDropInsertIndex != -1)
            source->dropAbove(static_cast<size_t>(mDropInsertIndex), dragged);
        else if (mDropOntoRow != -1)
            source->dropOn(static_cast<size_t>(mDropOntoRow), dragged);
    }
    // A speed other than 0 shows that the drag was scrolling, so a timer that runs for another
    // purpose isn't stopped here.
    if (mAutoScrollSpeed != 0)
    {
        mAutoScrollSpeed = 0;
        stopScrollTimer();
    }
    // manipulationEnded may call this method again after released; with both targets at -1 the
    // second call drops nothing.
    mDropOntoRow = mDropInsertIndex = -1;
    mDropPermissions.clear();
}

// Repeats the scrolling that the hover flags and the speed call for. An arrow is tested by hover,
// so the repeat pauses while the pointer is off it and resumes on its return.
void cOverlayControlTablePane::scrollTimerFired()
{
    if (mOverTrack)
    {
        RectF const thumb = getScrollThumbRect();
        // Paging goes on only while the thumb is short of the pointer. With a thumb at y 50, 20
        // high, and the pointer at 120, it pages down until the thumb's lower edge reaches 120;
        // later ticks do nothing.
        if (mPageUp && thumb.y > mPointer.y)
            pageUp(1);
        else if (!mPageUp && mPointer.y > thumb.y + thumb.height)
            pageDown(1);
    }
    else if (mOverArrow[0])
        lineUp(1);
    else if (mOverArrow[1])
        lineDown(1);
    else if (mAutoScrollSpeed != 0)
        setOffsetY(true, mOffsetY + mAutoScrollSpeed);
}

} // namespace zopUI
