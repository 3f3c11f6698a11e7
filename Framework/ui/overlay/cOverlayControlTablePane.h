#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Point2.h"
#include "math/Rectangle.h"
#include "ui/IndexPath.h"
#include "ui/cTableDataSource.h"
#include "ui/overlay/cOverlayControlContainer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zopGraphics
{
class cTextRegion;
}
namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

class cImageButtonImageSet;
class cImageSet;
class cOverlayControlTableItem;
class cTableColumn;

// The scrolling table of the overlay toolkit: rows addressed by index paths,
// drawn from a data source in one or more text columns, with an optional
// header, row separators, border, a vertical scroll bar with two arrow buttons
// (held arrows and track repeat every 100 ms), an alphabetic index strip and a
// drag-handle column that reorders rows by drag and drop, scrolling by itself
// near the edges. Only the rows inside the view are drawn. Subclasses supply
// the data source and the mapping between rows and paths. With a custom-item
// factory each row is a table item instead, kept in a cache keyed by the
// row's identity (its data object's key, else its row number), drawn into
// its row and fed the input over it; the cache keeps the most recently used
// items and forgets the others beyond its limit.
class cOverlayControlTablePane : public cOverlayControl, public cOverlayControlContainable
{
public:
    using RectF = zopMath::Rectangle<float>;
    using PointF = zopMath::Point2<float>;

    // Reasons of a selection change.
    enum SelectionReason : int32_t
    {
        kReasonPointer = 0,
        kReasonKeyboard = 1,
        kReasonProgram = 2
    };
    // Strips a content rectangle leaves out.
    enum ContentFlag : int32_t
    {
        kContentCheck = 1,
        kContentHandle = 2,
        kContentIndex = 4,
        kContentScrollBar = 8,
        kContentInset = 16,
        kContentHeader = 32
    };
    static constexpr int kScrollRepeatMilliseconds = 100;
    static constexpr float kArrowHeight = 16;
    static constexpr float kMinimumThumb = 20;
    static constexpr float kHandleWidth = 44;
    static constexpr float kAutoScrollCap = 44;
    // Items beyond this many are forgotten, least recently used first; the
    // focused and hovered items stay.
    static constexpr size_t kCustomItemCacheLimit = 512;

    using ItemPtr = std::shared_ptr<cOverlayControlTableItem>;
    using CustomItemFactory = std::function<ItemPtr(zopCore::cString const&)>;
    using ItemIdentifierFunction = std::function<zopCore::cString(IndexPath const&)>;

    cOverlayControlTablePane() : cOverlayControlTablePane(Rect{0, 0, 10, 10}) {}
    explicit cOverlayControlTablePane(Rect const& bounds);
    ~cOverlayControlTablePane() override;

    zopCore::EventBase<int32_t> mSelectionChanged;

    // The control's part.
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    void enabledChanged() override;
    void showingChanged() override;
    void fireShowingChanged() override;
    void focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other) override;
    int32_t keyEvent(cKeyEvent const& event) override;
    void manipulationEnded() override;
    bool gestureEvent(bool&) override { return true; }
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void tapBehaviorRequest(TapBehaviorRequestArg& arg) override;
    void manipulation(ManipulationEventArg const& arg) override;
    bool keepsFocusOnTouch() const override { return true; }
    int32_t getMouseCursor() const override;
    bool contains(std::shared_ptr<cOverlayControl> const& control) const override;

    // The containable part: the pane's only controls are its custom items.
    std::shared_ptr<cOverlayControl> getFocusedControl(bool recursive) override;
    std::shared_ptr<cOverlayControl> getOverlayControlAt(Point const& point, bool visibleOnly,
                                                         bool recursive) override;
    Rect getBoundsOf(std::shared_ptr<cOverlayControl> const& control) override;

    // What subclasses give.
    virtual std::shared_ptr<cTableDataSource> getDataSource() const = 0;
    virtual IndexPath getDrawIndexPath(int64_t row) const = 0;
    virtual IndexPath getIndexPathForRow(int64_t row) const = 0;
    virtual uint64_t getRowCount() const = 0;
    virtual uint64_t getRowForIndexPath(IndexPath const& path) const = 0;
    virtual void drawTextCell(cOverlayControlRenderer& renderer, zopCore::cString const& text,
                              IndexPath const& path, int64_t row, size_t column, RectF const& cell,
                              bool enabled, Color const& color) = 0;
    virtual float getContentHeight(bool snap) const;
    virtual RectF getRowRect(int64_t row, int32_t flags, bool withPadding) const;
    virtual int64_t getRowAtPoint(PointF const& point) const;
    virtual void reloadData();
    virtual void scrollToRow(int64_t row);
    virtual void clearSelection();
    virtual void setSelectedIndexPaths(IndexPathSet const& paths);
    // Replacing the factory measures the rows again at the next layout.
    virtual void setCustomItemFactory(CustomItemFactory factory);
    virtual void setItemIdentifierFunction(ItemIdentifierFunction function);

    // Custom items.
    CustomItemFactory getCustomItemFactory() const { return mCustomItemFactory; }
    bool hasCustomItems() const { return static_cast<bool>(mCustomItemFactory); }
    // The row's item, made through the factory when none is cached for the
    // row's identity; empty without a factory, data source or identifier.
    ItemPtr customTableItemForRow(IndexPath const& path);
    void removeCustomTableItem(IndexPath const& path);
    void forEachCustomTableItem(std::function<void(ItemPtr const&)> const& function) const;
    size_t getCustomItemCount() const { return mCustomItems.size(); }
    void setFocusedTableItem(ItemPtr item);
    ItemPtr const& getFocusedTableItem() const { return mFocusedItem; }
    ItemPtr const& getHoveredTableItem() const { return mHoveredItem; }
    // While set, the offset stays, rows are not dragged and forwarded input
    // reaches the hovered item only when it is this control.
    std::shared_ptr<cOverlayControl> const& getCapturedControl() const { return mCapturedControl; }
    void setCapturedControl(std::shared_ptr<cOverlayControl> control);
    void clearCapturedControl() { setCapturedControl(nullptr); }
    float getItemRowHeight() const { return mItemRowHeight; }

    // Configuration.
    int32_t getLinesPerRow() const { return mLinesPerRow; }
    void setLinesPerRow(int32_t lines);
    int32_t getMinimumRowHeight() const { return mMinimumRowHeight; }
    void setMinimumRowHeight(int32_t height);
    std::vector<std::shared_ptr<cTableColumn>> const& getColumns() const { return mColumns; }
    void setColumns(std::vector<std::shared_ptr<cTableColumn>> columns);
    void addColumns(std::vector<std::shared_ptr<cTableColumn>> const& columns);
    void removeAllColumns();
    bool isHeaderVisible() const { return mHeaderVisible; }
    void setHeaderVisible(bool visible) { mHeaderVisible = visible; }
    bool isUniformColumnWidth() const { return mUniformColumnWidth; }
    void setUniformColumnWidth(bool uniform) { mUniformColumnWidth = uniform; }
    bool hasBorder() const { return mBorder; }
    void setBorder(bool border) { mBorder = border; }
    bool hasRowSeparators() const { return mRowSeparators; }
    void setRowSeparators(bool separators);
    bool isScrollBarEnabled() const;
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarShown() const { return mScrollBarShown; }
    void setScrollBarShown(bool shown) { mScrollBarShown = shown; }
    bool isScrollSnapToItem() const { return mScrollSnapToItem; }
    void setScrollSnapToItem(bool snap) { mScrollSnapToItem = snap; }
    bool isDragScrolling() const { return mDragScrolling; }
    void setDragScrolling(bool on) { mDragScrolling = on; }
    // Mode 0 steps by rows, 1 by view heights, any other by points.
    void setScrollWheelMode(int32_t mode, float factor);
    bool isIndexVisible() const { return mIndexVisible; }
    void setIndexVisible(bool visible);
    // 0 none, 1 single, any other multiple.
    int32_t getSelectionMode() const { return mSelectionMode; }
    void setSelectionMode(int32_t mode);
    // 0 highlights the selected rows; 1 shows a check mark per row in a
    // column of its own at the left, which a tap anywhere on the row toggles.
    int32_t getSelectionStyle() const { return mSelectionStyle; }
    void setSelectionStyle(int32_t style);
    bool isCheckMode() const { return mSelectionMode != 0 && mSelectionStyle == 1; }
    // The check marks' toggle images; none draws the built-in box. A set of
    // another kind throws "ImageSet type does not match table column type".
    std::shared_ptr<cImageSet> const& getCheckImageSet() const { return mCheckImageSet; }
    void setCheckImageSet(std::shared_ptr<cImageSet> images);
    std::shared_ptr<cTableColumn> const& getCheckColumn() const { return mCheckColumn; }
    bool isDragHandleVisible() const { return mDragHandleVisible; }
    void setDragHandleVisible(bool visible);
    std::shared_ptr<cImageButtonImageSet> const& getDragHandleImageSet() const { return mDragHandleImageSet; }
    void setDragHandleImageSet(std::shared_ptr<cImageButtonImageSet> images);

    // Geometry in the pane's own space.
    RectF getContentRect(int32_t flags) const;
    float getVisibleRowsHeight() const;
    float getRowSpacing() const;
    float getRowPitch() const { return mRowHeight + getRowSpacing(); }
    float getHeaderHeight() const;
    float getRowInset() const;
    RectF getColumnRect(size_t column, int32_t flags) const;
    size_t getColumnAtPoint(PointF const& point) const;
    RectF getCellInnerRect(RectF const& cell) const;
    bool isScrollBarVisible() const;
    RectF getScrollBarRect(bool full) const;
    RectF getScrollThumbRect() const;
    RectF getScrollArrowRect(int32_t which) const;
    float getDragHandleWidth() const;
    float getCheckColumnWidth() const;
    RectF getCheckColumnRect() const;
    // The column's x and width with the row's y and height without padding.
    Rect getCellRect(IndexPath const& path, size_t column) const;
    // The button cell shown pressed or highlighted: (row, column), or -1s.
    std::pair<int64_t, int64_t> getPressedCell() const { return mPressedCell; }
    RectF getDragHandleRect() const;
    RectF getIndexRect() const;
    int32_t getIndexLetterAtPoint(PointF const& point) const;
    int32_t getTableItemCapacity() const;
    int64_t getFirstVisibleRow() const;
    Rect getRowRect(IndexPath const& path) const;

    // Scrolling: offsets are 0 or negative, clamped to the content and, with
    // snapping, whole rows (towards the top, or the next row down).
    float getOffsetY() const { return mOffsetY; }
    void setOffsetY(bool towardsTop, float offset);
    void reapplyOffsetY() { setOffsetY(true, mOffsetY); }
    void scrollToIndexPath(IndexPath const& path)
    {
        scrollToRow(static_cast<int64_t>(getRowForIndexPath(path)));
    }
    void pageUp(int32_t pages);
    void pageDown(int32_t pages);
    void lineUp(int32_t lines);
    void lineDown(int32_t lines);
    float getRowHeight() const { return mRowHeight; }
    float getRowPadding() const { return mRowPadding; }

    // Selection.
    IndexPathSet const& getSelectedIndexPaths() const { return mSelection; }
    void selectIndexPath(IndexPath const& path);
    void toggleIndexPathSelection(IndexPath const& path);
    void setIndexPathSelected(IndexPath const& path, bool selected, int32_t reason);
    bool isIndexPathSelected(IndexPath const& path) const { return mSelection.count(path) != 0; }
    void moveSelection(int32_t delta, bool byPage);

    // Input steps.
    void scrollTrackPressed(PointF const& point, RectF const& thumb);
    void updatePressedCell(size_t column, int64_t row, PointF const& point, RectF const& inner,
                           bool noModifiers, bool enabled);
    void cellTapped(size_t column, int64_t row, PointF const& point, RectF const& inner, bool fromMouse,
                    bool enabled, int32_t modifiers);
    // Hands the cell's request (its menu) up the tree.
    void cellSecondaryTapped(size_t column, int64_t row, PointF const& point);
    void scrollArrowPressed(int32_t which);
    void stopScrollTimer();
    void scrollToIndexLetter(int32_t letter);
    void dragMoved(PointF const& point);
    void updateDropTarget(PointF const& point);
    bool canDropAt(int64_t row, bool onto);
    void endRowDrag(bool cancel);
    void scrollTimerFired();
    bool isScrollTimerRunning() const;
    bool isDragging() const { return mDragging; }
    int64_t getDraggedRow() const { return mDraggedRow; }
    int64_t getDropOntoRow() const { return mDropOntoRow; }
    int64_t getDropInsertIndex() const { return mDropInsertIndex; }
    float getAutoScrollSpeed() const { return mAutoScrollSpeed; }
    // How many rows the last draw drew.
    int64_t getRowsDrawn() const { return mRowsDrawn; }

protected:
    zopGraphics::cTextRegion& textRegion() const { return *mTextRegion; }
    // The text cell the list pane draws: padded, in the given colour unless
    // it is clear, vertically centred.
    void drawTextCellDefault(cOverlayControlRenderer& renderer, zopCore::cString const& text,
                             int32_t alignment, bool enabled, Color const& color, RectF const& cell);
    void resetInteractionState();
    void setItemRowHeight(float height) { mItemRowHeight = height; }

private:
    // Rows whose data object has no key are cached under their row number.
    using ItemKey = std::pair<bool, uint64_t>;
    struct sCachedItem
    {
        ItemPtr mItem;
        uint64_t mLastUse = 0;
    };

    struct sLetterStep
    {
        int32_t step;
        int32_t shown;
        float spacing;
    };

    void setFontSize(int32_t themeInt);
    void measureRows(cOverlayControlRenderer& renderer);
    void measureIndex(cOverlayControlRenderer& renderer);
    void layoutColumns(cOverlayControlRenderer& renderer);
    void drawHeader(cOverlayControlRenderer& renderer);
    void drawRows(cOverlayControlRenderer& renderer);
    void drawRow(cOverlayControlRenderer& renderer, int64_t row, float rowTop);
    void drawCells(cOverlayControlRenderer& renderer, IndexPath const& path, int64_t row, RectF const& r);
    void drawDragHandle(cOverlayControlRenderer& renderer, RectF const& cell, bool highlighted);
    void drawScrollBar(cOverlayControlRenderer& renderer);
    void drawArrow(cOverlayControlRenderer& renderer, int32_t which);
    void drawIndex(cOverlayControlRenderer& renderer);
    float thumbLength() const;
    float thumbCentre() const;
    void setOffsetFromThumb(float position);
    sLetterStep letterStep() const;
    bool updateScrollBarHover(PointF const& point);
    bool updateIndexHover(PointF const& point);
    bool updateDragHandleHover(PointF const& point);
    void contact(TouchEventArg const& arg);
    void released(TouchEventArg const& arg);
    // Rows shown as custom items rather than cells.
    bool showsCustomRows() const { return mCustomItemFactory && mColumns.empty(); }
    void tapped(TouchEventArg const& arg);
    RectF cellRectAt(size_t column, int64_t row) const;
    // Whether the point lies in a box of the size centred in the inner rectangle.
    static bool inCentredBox(PointF const& point, RectF const& inner, float width, float height);
    bool inButtonBox(size_t column, PointF const& point, RectF const& inner) const;
    bool inCheckBox(size_t column, PointF const& point, RectF const& inner) const;
    bool handleCellRequest(IndexPath const& path, size_t column, PointF const& point);
    void drawCheckCell(cOverlayControlRenderer& renderer, int32_t state, bool enabled,
                       std::shared_ptr<cImageSet> const& images, RectF const& cell);
    void drawButtonCell(cOverlayControlRenderer& renderer, bool enabled, bool highlighted, bool pressed,
                        zopCore::cString const& text, std::shared_ptr<cImageSet> const& images,
                        RectF const& cell);
    void updateCheckColumn();
    // The pitch of line and page steps: custom items' average height.
    float scrollPitch() const;
    ItemKey itemKey(sDataObject const& object, IndexPath const& path) const;
    void detachItem(ItemPtr const& item);
    void evictItems();
    ItemPtr cachedItemAtRow(int64_t row) const;
    void paintCustomItem(cOverlayControlRenderer& renderer, IndexPath const& path, RectF const& r,
                         bool rowEnabled);
    void hoverCustomItem(HitTestEventArg const& arg);
    // Whether forwarded input may reach the hovered item.
    bool mayForwardToItem() const;
    void forwardTouchToItem(TouchEventArg const& arg);
    void forwardManipulationToItem(ManipulationEventArg const& arg);
    Point relativeToRow(Point const& location) const;

    int32_t mLinesPerRow = 1;
    int32_t mMinimumRowHeight = -1;
    std::vector<std::shared_ptr<cTableColumn>> mColumns;
    std::vector<float> mColumnWidths;
    bool mHeaderVisible = true;
    bool mUniformColumnWidth = false;
    float mHeaderHeight = 0;
    bool mBorder = false;
    bool mRowSeparators = true;
    bool mScrollBarShown = true;
    bool mScrollSnapToItem = true;
    bool mDragScrolling = true;
    bool mScrollBarWasVisible = false;
    int32_t mWheelMode = 0;
    float mWheelFactor = 2.6f;
    bool mIndexVisible = false;
    bool mIndexHighlighted = false;
    bool mIndexPressed = false;
    int32_t mIndexLetter = -1;
    std::vector<zopCore::cString> mIndexLetters;
    std::vector<float> mIndexLetterWidths;
    float mIndexLetterHeight = 0;
    int32_t mSelectionMode = 0;
    int32_t mSelectionStyle = 0;
    IndexPathSet mSelection;
    std::shared_ptr<cTableColumn> mCheckColumn;
    std::shared_ptr<cImageSet> mCheckImageSet;
    bool mDragHandleVisible = false;
    std::shared_ptr<cImageButtonImageSet> mDragHandleImageSet;
    bool mOverDragHandle = false;
    int64_t mDraggedRow = -1;
    int64_t mDropOntoRow = -1;
    int64_t mDropInsertIndex = -1;
    bool mDragging = false;
    float mAutoScrollSpeed = 0;
    // Per row: the data source's (between, onto) answers; 2 not asked yet.
    std::map<uint64_t, std::pair<int32_t, int32_t>> mDropPermissions;
    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    float mOffsetY = 0;
    float mRowHeight = 0;
    float mRowPadding = 0;
    PointF mPointer{0, 0};
    bool mPointerInside = false;
    bool mThumbGrabbed = false;
    bool mOverTrack = false;
    bool mOverThumb = false;
    std::array<bool, 2> mOverArrow{false, false};
    std::array<bool, 2> mArrowPressed{false, false};
    float mThumbGrabPosition = 0;
    float mScrollRemainder = 0;
    std::unique_ptr<zopUtilities::cTimer> mScrollTimer;
    bool mPageUp = false;
    bool mCellPressActive = false;
    std::pair<int64_t, int64_t> mPressedCell{-1, -1};
    bool mTouchDown = false;
    std::pair<int64_t, int64_t> mHoverCell{-1, -1};
    int64_t mRowsDrawn = 0;
    ItemPtr mHoveredItem;
    ItemPtr mFocusedItem;
    std::shared_ptr<cOverlayControl> mCapturedControl;
    CustomItemFactory mCustomItemFactory;
    ItemIdentifierFunction mItemIdentifierFunction;
    std::map<ItemKey, sCachedItem> mCustomItems;
    uint64_t mItemUseCounter = 0;
    float mItemRowHeight = 0;
};

} // namespace zopUI
