/*
 * Keeps the configuration, geometry, scroll offset and selection of a table whose rows come from a
 * subclass through getRowCount() and the row-to-path mappings. Nearly all positions derive from
 * three values: the content rectangle after its side strips are taken off, the row pitch, and
 * mOffsetY, which is 0 at the top and negative further down. The scroll bar, index strip and
 * handle rectangles are computed from the same content rectangle, each leaving its own flag out of
 * the request so the calls do not recurse. Scrolling calls end in setOffsetY(), which snaps and
 * clamps. Changes that affect row size zero mRowHeight, and until it is set again the pitch is
 * only the row spacing.
 */
#include "ui/overlay/cOverlayControlTablePane.h"
#include "ui/overlay/OverlayTablePaneTheme.h"

#include "core/Rounding.h"
#include "core/cExceptionBase.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "ui/cKeyType.h"
#include "ui/cTableColumn.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "uibase/cImageButtonImageSet.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{
namespace
{

using namespace tablePaneTheme;

constexpr char const* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

cOverlayControlTablePane::cOverlayControlTablePane(Rect const& bounds)
    : cOverlayControl(bounds),
      mTextRegion(std::make_shared<zopGraphics::cTextRegion>(
          static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignVerticalCenter))),
      mScrollTimer(std::make_unique<zopUtilities::cTimer>(0, kScrollRepeatMilliseconds, false,
                                                          "overlayTablePaneScrollTimer"))
{
    mTextRegion->setTextColor(Color::kWhite);
    mTextRegion->setFont(std::make_shared<zopGraphics::cFont>("", getInt(kIntFontSize), false, false));
    mScrollTimer->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { scrollTimerFired(); });
}

// The timer's handler captures this, so the timer is stopped and disconnected before the members
// go. The destructor has to be defined where cTimer is a complete type, because the header only
// forward-declares it for the unique_ptr.
cOverlayControlTablePane::~cOverlayControlTablePane()
{
    mScrollTimer->stop();
    mScrollTimer->getFireEvent().disconnect(this);
}

// Drops every held or hovered pointer state together with the repeat timer, so that no arrow or
// track press goes on repeating. The offset and the selection are not reset here.
void cOverlayControlTablePane::resetInteractionState()
{
    mOverDragHandle = mPageUp = mTouchDown = mPointerInside = mThumbGrabbed = mOverTrack = false;
    mOverArrow = {false, false};
    mArrowPressed = {false, false};
    mThumbGrabPosition = mScrollRemainder = 0;
    mDraggedRow = -1;
    mHoverCell = {-1, -1};
    mCellPressActive = false;
    mPressedCell = {-1, -1};
    mDragging = false;
    stopScrollTimer();
}

// Configuration.

void cOverlayControlTablePane::setLinesPerRow(int32_t lines)
{
    if (lines == mLinesPerRow)
        return;
    mLinesPerRow = lines;
    // Zero marks the height as unmeasured; getDragHandleWidth(), for one, skips its row-based cap
    // while it is zero.
    mRowHeight = 0;
    repaint();
}

void cOverlayControlTablePane::setMinimumRowHeight(int32_t height)
{
    if (height == mMinimumRowHeight)
        return;
    mMinimumRowHeight = height;
    mRowHeight = 0;
    repaint();
}

// mColumnWidths keeps its old entries until the next layout, which is why getColumnRect() and
// getColumnAtPoint() compare its size with the columns before indexing it.
void cOverlayControlTablePane::setColumns(std::vector<std::shared_ptr<cTableColumn>> columns)
{
    mColumns = std::move(columns);
    mRowHeight = 0;
    setNeedsLayout();
}

void cOverlayControlTablePane::addColumns(std::vector<std::shared_ptr<cTableColumn>> const& columns)
{
    mColumns.insert(mColumns.end(), columns.begin(), columns.end());
    mRowHeight = 0;
    setNeedsLayout();
}

void cOverlayControlTablePane::removeAllColumns()
{
    mColumns.clear();
    mRowHeight = 0;
    setNeedsLayout();
}

void cOverlayControlTablePane::setRowSeparators(bool separators)
{
    mRowSeparators = separators;
    mRowHeight = 0;
}

bool cOverlayControlTablePane::isScrollBarEnabled() const
{
    return getInt(kIntScrollBarWidth) > 0;
}

// Disabling is stored as a width of 0, the value isScrollBarEnabled() and isScrollBarVisible()
// test. Enabling removes that entry instead of writing a width, so the pane keeps no number of its
// own.
void cOverlayControlTablePane::setScrollBarEnabled(bool enabled)
{
    if (enabled)
        removeInt(kIntScrollBarWidth);
    else
        setInt(kIntScrollBarWidth, 0);
    repaint();
}

void cOverlayControlTablePane::setScrollWheelMode(int32_t mode, float factor)
{
    mWheelMode = mode;
    mWheelFactor = factor;
}

void cOverlayControlTablePane::setIndexVisible(bool visible)
{
    if (visible == mIndexVisible)
        return;
    mIndexVisible = visible;
    // With the widths cleared, getIndexRect() returns an empty rectangle and the strip takes no
    // room until the letters are measured again.
    mIndexLetters.clear();
    mIndexLetterWidths.clear();
    if (visible)
        for (char const* letter = kLetters; *letter; ++letter)
            mIndexLetters.emplace_back(std::string(1, *letter));
    repaint();
}

void cOverlayControlTablePane::setSelectionMode(int32_t mode)
{
    if (mode == mSelectionMode)
        return;
    mSelectionMode = mode;
    // Going to single selection keeps a lone selected row but drops two or more entirely, since
    // there is no rule for which one should stay. This happens without firing mSelectionChanged.
    if (mode == 0 || (mode == 1 && mSelection.size() >= 2))
        mSelection.clear();
    updateCheckColumn();
    if (mSelectionStyle == 1)
        setNeedsLayout();
    repaint();
}

void cOverlayControlTablePane::setSelectionStyle(int32_t style)
{
    mSelectionStyle = style;
    mSelection.clear();
    updateCheckColumn();
    if (isCheckMode())
    {
        setNeedsLayout();
        repaint();
    }
}

// Brings mCheckColumn in line with isCheckMode(), so it must run after each change of mode or
// style. An existing column is kept as it is.
void cOverlayControlTablePane::updateCheckColumn()
{
    if (!isCheckMode())
    {
        mCheckColumn.reset();
        return;
    }
    if (mCheckColumn)
        return;
    mCheckColumn = std::make_shared<cTableColumn>(TableColumnType::CheckBox, "", getCheckColumnWidth());
    if (mCheckImageSet)
        mCheckColumn->addImageSet(mCheckImageSet);
}

void cOverlayControlTablePane::setCheckImageSet(std::shared_ptr<cImageSet> images)
{
    // The set is stored even when there is no check column, because updateCheckColumn() adds it to
    // the column it creates later.
    mCheckImageSet = std::move(images);
    if (!mCheckColumn)
        return;
    mCheckColumn->clearImageSets();
    if (mCheckImageSet)
        mCheckColumn->addImageSet(mCheckImageSet);
    repaint();
}

void cOverlayControlTablePane::setDragHandleVisible(bool visible)
{
    if (visible == mDragHandleVisible)
        return;
    mDragHandleVisible = visible;
    // The themed images are generated only on the first showing, and only if no set was supplied
    // before; hiding the handle keeps them.
    if (visible && !mDragHandleImageSet)
        setDragHandleImageSet(cImageButtonImageSet::generateThemedImageSet("UIDragHandleTemplate", false));
    repaint();
}

void cOverlayControlTablePane::setDragHandleImageSet(std::shared_ptr<cImageButtonImageSet> images)
{
    mDragHandleImageSet = std::move(images);
    repaint();
}

// Geometry.

float cOverlayControlTablePane::getHeaderHeight() const
{
    // A visible header without columns takes no height, so a pane that shows only custom items
    // starts its rows at the top.
    return mHeaderVisible && !mColumns.empty() ? mHeaderHeight : 0;
}

float cOverlayControlTablePane::getRowInset() const
{
    return mCustomItemFactory ? 0.0f : static_cast<float>(getInt(kIntRowInset));
}

// The gap that each row adds to the pitch: padding above and below plus the separator. With custom
// items, separators on and a padding of 3 this gives 7.
float cOverlayControlTablePane::getRowSpacing() const
{
    float separator = 0;
    if (mRowSeparators)
        separator = mCustomItemFactory ? 1.0f : static_cast<float>(getInt(kIntSeparatorSpacing));
    return 2 * mRowPadding + separator;
}

float cOverlayControlTablePane::getVisibleRowsHeight() const
{
    float const pad = mBorder ? static_cast<float>(getInt(kIntBorder)) : 0;
    return static_cast<float>(getBounds().height) - (2 * pad + getHeaderHeight());
}

// The check strip comes off the left, moving x; the handle, index and scroll bar come off the
// right and change only the width. This calls isScrollBarVisible(), and through it
// getContentHeight(), so an override of getContentHeight() must not call back here.
cOverlayControlTablePane::RectF cOverlayControlTablePane::getContentRect(int32_t flags) const
{
    float const pad = mBorder ? static_cast<float>(getInt(kIntBorder)) : 0;
    float const inset = (flags & kContentInset) ? getRowInset() : 0;
    bool const barVisible = isScrollBarVisible();
    // With a visible bar and no index strip the inset is applied on the right as well. For a width
    // of 200, border 2, inset 4 and bar 16, the inset and scroll bar flags give x 6 and width 172,
    // ending at 178, 4 short of the bar at 182.
    float const extra = (barVisible && !mIndexVisible) ? inset : 0;
    float const check = ((flags & kContentCheck) && isCheckMode()) ? getCheckColumnWidth() : 0;
    float const handle = ((flags & kContentHandle) && mDragHandleVisible) ? getDragHandleWidth() : 0;
    float const index = ((flags & kContentIndex) && mIndexVisible) ? getIndexRect().width : 0;
    float const bar = ((flags & kContentScrollBar) && barVisible) ? getScrollBarRect(false).width : 0;
    float const header = (flags & kContentHeader) ? getHeaderHeight() : 0;
    return {pad + inset + check, pad + header,
            static_cast<float>(getBounds().width) - (2 * pad + inset + extra + check + handle + index + bar),
            static_cast<float>(getBounds().height) - (2 * pad + header)};
}

// Rows above the view get a negative y. With a pitch of 30, an offset of -45 and a content top of
// 0, row 1 starts at -15 and row 2 at 15. The x and width depend on the flags, and y includes the
// header only with kContentHeader.
cOverlayControlTablePane::RectF cOverlayControlTablePane::getRowRect(int64_t row, int32_t flags,
                                                                     bool withPadding) const
{
    RectF const c = getContentRect(flags);
    float const y =
        c.y + mOffsetY + getRowPitch() * static_cast<float>(row) + (withPadding ? 0 : mRowPadding);
    return {c.x, y, c.width, mRowHeight + (withPadding ? 2 * mRowPadding : 0)};
}

cOverlayControl::Rect cOverlayControlTablePane::getRowRect(IndexPath const& path) const
{
    RectF const r = getRowRect(static_cast<int64_t>(getRowForIndexPath(path)), 15, true);
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

// The check and handle strips are not taken off, so a point over them still finds its row. Points
// over the header, index, scroll bar or insets give -1.
int64_t cOverlayControlTablePane::getRowAtPoint(PointF const& point) const
{
    RectF const c = getContentRect(kContentIndex | kContentScrollBar | kContentInset | kContentHeader);
    if (point.x < c.x || point.y < c.y || point.x >= c.x + c.width || point.y >= c.y + c.height)
        return -1;
    float const y = point.y - c.y - mOffsetY;
    float const pitch = getRowPitch();
    // The unsnapped height is used so that the blank filler below the last row is not taken for a
    // row. The pitch test also guards the division that follows.
    if (y < 0 || y >= getContentHeight(false) || pitch <= 0)
        return -1;
    return static_cast<int64_t>(y / pitch);
}

float cOverlayControlTablePane::getContentHeight(bool snap) const
{
    float const pitch = getRowPitch();
    float height = static_cast<float>(getRowCount()) * pitch;
    if (snap && pitch > 0)
    {
        // The filler makes the lowest offset a whole number of rows. Ten rows of 30 in a view of
        // 100 give 300 + 10, so the limit is 100 - 310 = -210, exactly seven rows.
        float const remainder = std::fmod(getVisibleRowsHeight(), pitch);
        if (remainder != 0)
            height += remainder;
    }
    return height;
}

// A row partly scrolled off the top counts as the first one; an empty table gives -1.
int64_t cOverlayControlTablePane::getFirstVisibleRow() const
{
    RectF const c = getContentRect(kContentIndex | kContentScrollBar | kContentInset | kContentHeader);
    return getRowAtPoint({c.x, c.y});
}

// An unknown column, or one not laid out yet, yields the whole content rectangle. The header is
// taken off here, so passing kContentHeader as well would subtract it twice.
cOverlayControlTablePane::RectF cOverlayControlTablePane::getColumnRect(size_t column, int32_t flags) const
{
    RectF const c = getContentRect(flags);
    if (column >= mColumns.size() || column >= mColumnWidths.size())
        return c;
    float const padding = static_cast<float>(getInt(kIntColumnPadding));
    float x = c.x;
    for (size_t i = 0; i < column; ++i)
        x += mColumnWidths[i] + 2 * padding;
    float const header = getHeaderHeight();
    return {x, header, mColumnWidths[column], c.height - header};
}

// A miss also returns 0, which cannot be told from a hit on the first column, so callers have to
// check the row separately. The handle flag can be left out because only x is read and the handle
// lies on the right.
size_t cOverlayControlTablePane::getColumnAtPoint(PointF const& point) const
{
    float const header = getHeaderHeight();
    if (mColumns.empty() || mColumnWidths.size() != mColumns.size() || point.y <= header ||
        point.y >= header + getVisibleRowsHeight())
        return 0;
    float const padding = static_cast<float>(getInt(kIntColumnPadding));
    float x = getContentRect(kContentCheck | kContentIndex | kContentScrollBar | kContentInset).x;
    for (size_t i = 0; i < mColumnWidths.size(); ++i)
    {
        float const span = mColumnWidths[i] + 2 * padding;
        if (point.x >= x && point.x < x + span)
            return i;
        x += span;
    }
    return 0;
}

cOverlayControlTablePane::RectF cOverlayControlTablePane::getCellInnerRect(RectF const& cell) const
{
    float const padding = static_cast<float>(getInt(kIntColumnPadding));
    float const pad = mBorder ? static_cast<float>(getInt(kIntBorder)) : 0;
    return {cell.x + padding - pad, cell.y, cell.width - 2 * padding, cell.height};
}

// The thumb takes the share of the track that the view takes of the content: a view of 232 over a
// content of 464 gives half of the 200 between the arrows. When everything fits, it equals the
// whole track, which is how isScrollBarVisible() knows to hide the bar.
float cOverlayControlTablePane::thumbLength() const
{
    float const v = getVisibleRowsHeight();
    float const h = getContentHeight(mScrollSnapToItem);
    return v < h ? v / h * (v - 2 * kArrowHeight) : v - 2 * kArrowHeight;
}

// Also false when the view is no taller than the two arrows, since no track is left between them.
bool cOverlayControlTablePane::isScrollBarVisible() const
{
    return getInt(kIntScrollBarWidth) > 0 && mScrollBarShown &&
           getVisibleRowsHeight() - 2 * kArrowHeight > thumbLength();
}

cOverlayControlTablePane::RectF cOverlayControlTablePane::getScrollBarRect(bool full) const
{
    if (!isScrollBarVisible())
        return {};
    auto const w = static_cast<float>(getInt(kIntScrollBarWidth));
    // Asking for no strips is essential: kContentScrollBar would make getContentRect() call this
    // method again without end.
    RectF const c = getContentRect(0);
    return {c.x + c.width - w, c.y + (full ? 0 : kArrowHeight), w, c.height - (full ? 0 : 2 * kArrowHeight)};
}

cOverlayControlTablePane::RectF cOverlayControlTablePane::getScrollArrowRect(int32_t which) const
{
    if (!isScrollBarVisible())
        return {};
    RectF const track = getScrollBarRect(false);
    return {track.x, which == 0 ? track.y - kArrowHeight : track.y + track.height, track.width, kArrowHeight};
}

// Places the middle of the view, as a fraction of the content, along the track. The result is
// measured from the track's top, not the pane's.
float cOverlayControlTablePane::thumbCentre() const
{
    float const t = getScrollBarRect(false).height;
    float const length = thumbLength();
    float const shown = std::max(length, kMinimumThumb);
    if (t == shown)
        return t / 2;
    // The length added to reach the minimum thumb is taken out of the travel, half at each end, so
    // the enlarged thumb stays on the track. With a track of 200, a view of 232 and a content of
    // 11600, the length is 4 and e is 16, so the centre at the top is 8 + 183 * 0.01 = 9.83, about
    // half of the 20 shown.
    float const e = shown - length;
    return e / 2 +
           (t - 1 - e) * ((getVisibleRowsHeight() / 2 - mOffsetY) / getContentHeight(mScrollSnapToItem));
}

cOverlayControlTablePane::RectF cOverlayControlTablePane::getScrollThumbRect() const
{
    RectF const track = getScrollBarRect(false);
    float const shown = std::max(static_cast<float>(zopCore::roundToInt(thumbLength())), kMinimumThumb);
    auto const y = static_cast<float>(zopCore::roundToInt(track.y + thumbCentre() - shown / 2));
    return {track.x + 2, y, track.width - 4, shown};
}

// The offset that puts the thumb's centre at a position of the track: the
// inverse of the thumb's placement.
void cOverlayControlTablePane::setOffsetFromThumb(float position)
{
    float const t = getScrollBarRect(false).height;
    float const length = thumbLength();
    float const e = std::max(kMinimumThumb, length) - length;
    // Without travel the division below would be by zero or a negative number, so the offset is
    // left alone.
    if (t - 1 - e <= 0)
        return;
    float const h = getContentHeight(mScrollSnapToItem);
    setOffsetY(true, getVisibleRowsHeight() / 2 - h * ((position - e / 2) / (t - 1 - e)));
}

float cOverlayControlTablePane::getDragHandleWidth() const
{
    auto const image =
        mDragHandleImageSet ? mDragHandleImageSet->getImage(cImageButtonImageSet::kNormal) : nullptr;
    if (!image)
        return kHandleWidth;
    // The row cap comes last and wins over the minimum: a measured row height of 20 narrows the
    // handle to 30.
    float width = std::max(static_cast<float>(image->getSize().x) + 4, kHandleWidth);
    if (mRowHeight > 0)
        width = std::min(width, 1.5f * mRowHeight);
    return width;
}

float cOverlayControlTablePane::getCheckColumnWidth() const
{
    auto const image = mCheckImageSet ? mCheckImageSet->getImage(0) : nullptr;
    return image ? std::max(static_cast<float>(image->getSize().x) + 4, kHandleWidth) : kHandleWidth;
}

cOverlayControlTablePane::RectF cOverlayControlTablePane::getCheckColumnRect() const
{
    if (!isCheckMode())
        return {};
    // The check flag is left out on purpose, so that x is where the check strip begins rather than
    // where the text columns do.
    RectF const c = getContentRect(kContentHandle | kContentInset);
    float const header = getHeaderHeight();
    return {c.x, header, getCheckColumnWidth(), c.height - header};
}

cOverlayControl::Rect cOverlayControlTablePane::getCellRect(IndexPath const& path, size_t column) const
{
    RectF const c = getColumnRect(column, kContentCheck | kContentHandle | kContentIndex | kContentScrollBar |
                                              kContentInset);
    RectF const r = getRowRect(static_cast<int64_t>(getRowForIndexPath(path)), 15, false);
    return {static_cast<int>(c.x), static_cast<int>(r.y), static_cast<int>(c.width),
            static_cast<int>(r.height)};
}

cOverlayControlTablePane::RectF cOverlayControlTablePane::getDragHandleRect() const
{
    if (!mDragHandleVisible)
        return {};
    RectF const c =
        getContentRect(kContentCheck | kContentIndex | kContentScrollBar | kContentInset | kContentHeader);
    float const width = getDragHandleWidth();
    return {c.x + c.width - width, c.y, width, c.height};
}

// Leaves 30 points free above and below the letters; letterStep() subtracts the same 60 from its
// room. The index flag must stay out of the request, because getContentRect() calls this method
// for it.
cOverlayControlTablePane::RectF cOverlayControlTablePane::getIndexRect() const
{
    if (!mIndexVisible || mIndexLetterWidths.empty())
        return {};
    RectF const c = getContentRect(kContentScrollBar | kContentHeader);
    float const widest = *std::max_element(mIndexLetterWidths.begin(), mIndexLetterWidths.end());
    float const width = 3 * std::floor(widest);
    return {c.x + c.width - width, c.y + 30, width, c.height - 60};
}

// Finds the smallest number of letters to skip so that the rest fit. With 26 letters of height 12
// in a view of 300, all of them need 312 and fail; skipping one shows 13, leaving 84 over 14 gaps,
// a spacing of 6. The loop ends at one letter or none at the latest, with the spacing held at 0 or
// above.
cOverlayControlTablePane::sLetterStep cOverlayControlTablePane::letterStep() const
{
    auto const count = static_cast<int32_t>(mIndexLetters.size());
    float const v = getVisibleRowsHeight();
    for (int32_t step = 0;; ++step)
    {
        int32_t const shown = (count + step) / (step + 1);
        float const spacing =
            (v - mIndexLetterHeight * static_cast<float>(shown) - 60) / static_cast<float>(shown + 1);
        if (spacing >= 0 || shown <= 1)
            return {step, shown, std::max(spacing, 0.0f)};
    }
}

// Only y matters, and points beyond either end give the first or last slot. The slot is rounded
// down to a multiple of the stride, so with every second letter shown slot 7 answers 6.
int32_t cOverlayControlTablePane::getIndexLetterAtPoint(PointF const& point) const
{
    auto const count = static_cast<int32_t>(mIndexLetters.size());
    RectF const r = getIndexRect();
    if (count == 0 || r.height <= 0)
        return -1;
    int32_t const step = letterStep().step + 1;
    auto const k = std::clamp(static_cast<int32_t>((point.y - r.y) / (r.height / static_cast<float>(count))),
                              0, count - 1);
    return k / step * step;
}

// Rounds up, so a partly visible row counts: a view of 100 with a pitch of 30 holds 4.
int32_t cOverlayControlTablePane::getTableItemCapacity() const
{
    if (mCustomItemFactory)
        throw zopCore::cExceptionBase("getTableItemCapacity() not implemented for custom items");
    float const pitch = getRowPitch();
    return pitch > 0 ? static_cast<int32_t>(std::ceil(getVisibleRowsHeight() / pitch)) : 0;
}

// Scrolling.

void cOverlayControlTablePane::setOffsetY(bool towardsTop, float offset)
{
    if (mCapturedControl)
        return;
    // Snapping is on by default, so a pane with custom items has to turn it off before anything
    // scrolls it, including the page and line steps.
    if (mScrollSnapToItem && mCustomItemFactory)
        throw zopCore::cExceptionBase("setOffsetY() scrollSnapToItem no implemented for custom items.");
    float const pitch = getRowPitch();
    // Truncation moves a negative offset towards the top. With a pitch of 30, an offset of -70
    // becomes -60 towards the top and -90 otherwise.
    if (mScrollSnapToItem && pitch != 0 && std::fmod(offset, pitch) != 0)
        offset = pitch * (std::trunc(offset / pitch) - (towardsTop ? 0.0f : 1.0f));
    // Clamping follows snapping, because rounding down a row can pass the end. Content shorter
    // than the view gives a limit of 0, so it cannot scroll.
    float const low = std::min(getVisibleRowsHeight() - getContentHeight(mScrollSnapToItem), 0.0f);
    offset = offset < low ? low : std::min(offset, 0.0f);
    if (offset != mOffsetY)
    {
        mOffsetY = offset;
        repaint();
    }
}

// Moves only as far as needed and leaves a fully visible row alone. With a pitch of 30 and a view
// of 100 at offset 0, row 3 ends at 120 and asks for -20; passing false snaps that to -30, where
// rounding to the top would give 0 and leave the row cut off.
void cOverlayControlTablePane::scrollToRow(int64_t row)
{
    RectF const r = getRowRect(row, 15, true);
    float const view = getVisibleRowsHeight();
    if (r.y < 0)
        setOffsetY(true, mOffsetY - r.y);
    else if (r.y + r.height > view)
        setOffsetY(false, view - (r.y + r.height) + mOffsetY);
}

float cOverlayControlTablePane::scrollPitch() const
{
    return (mCustomItemFactory ? mItemRowHeight : mRowHeight) + getRowSpacing();
}

// A page is the view less one row, so one row of context stays in sight. Counts below 1 act as 1,
// whereas the line steps ignore them.
void cOverlayControlTablePane::pageUp(int32_t pages)
{
    setOffsetY(true,
               mOffsetY + (getVisibleRowsHeight() - scrollPitch()) * static_cast<float>(std::max(pages, 1)));
}

void cOverlayControlTablePane::pageDown(int32_t pages)
{
    // Snapping towards the top is kept when moving down too, so a page lands a little short rather
    // than skipping a row: -70 becomes -60 with a pitch of 30.
    setOffsetY(true,
               mOffsetY - (getVisibleRowsHeight() - scrollPitch()) * static_cast<float>(std::max(pages, 1)));
}

void cOverlayControlTablePane::lineUp(int32_t lines)
{
    if (lines >= 1)
        setOffsetY(true, mOffsetY + scrollPitch() * static_cast<float>(lines));
}

void cOverlayControlTablePane::lineDown(int32_t lines)
{
    if (lines >= 1)
        setOffsetY(true, mOffsetY - scrollPitch() * static_cast<float>(lines));
}

// Selection.

void cOverlayControlTablePane::setSelectedIndexPaths(IndexPathSet const& paths)
{
    // getSelectedIndexPaths() hands out mSelection itself, so a caller may pass it straight back.
    // Neither the selection mode nor the data source is consulted, and mSelectionChanged does not
    // fire.
    if (&paths != &mSelection)
        mSelection = paths;
    repaint();
}

void cOverlayControlTablePane::clearSelection()
{
    if (mSelection.empty())
        return;
    mSelection.clear();
    repaint();
    mSelectionChanged.fire(kReasonProgram);
}

// An empty path leaves nothing selected. The event fires even if the selection ends up the same,
// and the data source is not asked whether the row may be selected.
void cOverlayControlTablePane::selectIndexPath(IndexPath const& path)
{
    mSelection.clear();
    if (!path.isEmpty())
        mSelection.insert(path);
    repaint();
    mSelectionChanged.fire(kReasonProgram);
}

void cOverlayControlTablePane::toggleIndexPathSelection(IndexPath const& path)
{
    setIndexPathSelected(path, !isIndexPathSelected(path), kReasonProgram);
    repaint();
}

// Disabled or unselectable rows are ignored both ways, so they cannot be deselected here either.
// Selecting adds to the set whatever the mode, so single selection needs the caller to clear it
// first.
void cOverlayControlTablePane::setIndexPathSelected(IndexPath const& path, bool selected, int32_t reason)
{
    auto const source = getDataSource();
    if (!source || !source->isRowEnabled(path) || !source->isRowSelectable(path))
        return;
    if (selected)
        mSelection.insert(path);
    else
        mSelection.erase(path);
    mSelectionChanged.fire(reason);
    repaint();
}

// Works only in single selection with a row already selected. Paging needs getTableItemCapacity(),
// which throws for custom items.
void cOverlayControlTablePane::moveSelection(int32_t delta, bool byPage)
{
    if (mSelectionMode != 1 || mSelection.empty())
        return;
    if (byPage)
        delta *= getTableItemCapacity();
    auto const count = static_cast<int32_t>(getRowCount());
    auto const current = static_cast<int32_t>(getRowForIndexPath(*mSelection.begin()));
    int32_t target = current + delta;
    // A single step wraps around at once, while a page stops at the edge first. With 10 rows and a
    // page of 4, row 8 goes to 9 and only from there to 0; upwards, row 2 goes to 0 and then to 9.
    if (target < 0)
        target = (byPage && current != 0) ? 0 : count - 1;
    else if (target >= count)
        target = byPage ? (current == count - 1 ? 0 : count - 1) : 0;
    selectIndexPath(getIndexPathForRow(target));
    scrollToRow(target);
}

void cOverlayControlTablePane::reloadData()
{
    // The items are moved into a temporary map that lives for the whole loop, so detaching one
    // cannot disturb the iteration if it reaches back into the cache.
    for (auto const& [key, entry] : std::map(std::move(mCustomItems)))
        detachItem(entry.mItem);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    mCustomItems.clear();
    // While a control is captured setOffsetY() does nothing, so leaving it set here would keep the
    // reloaded table from scrolling.
    mCapturedControl = nullptr;
    mHoveredItem = nullptr;
    setFocusedTableItem(nullptr);
    clearSelection();
    updateHitTest();
}

} // namespace zopUI
