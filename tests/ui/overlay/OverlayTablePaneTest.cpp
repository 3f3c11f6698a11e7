/*
 * Drives a table list pane through the input a user would give it, such as taps, keys, wheel,
 * hovering and drags, and checks offsets, selection, drops and drawing. A fixture puts the pane in
 * a root container, gives it a data source and lays it out, so most expected numbers follow from a
 * row pitch of 30 in a view 100 high. Sources answer the pane's questions and record what it
 * writes back, while the recording surface holds what the last draw produced. Timed scrolling runs
 * on a manual clock, so it moves only when a test advances it. Pointer tests usually hover before
 * they press, since hovering settles which arrow, handle or button is under the pointer.
 */
#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "core/cExceptionBase.h"
#include "ui/cKeyType.h"
#include "ui/cMenu.h"
#include "ui/cTableColumn.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "uibase/cImageButtonImageSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{

// Rows "Row 0" ... with programmable drop answers; drops are recorded.
class cRowsSource : public cTableListDataSource
{
public:
    explicit cRowsSource(size_t count) : mCount(count) {}

    zopCore::cString getText(IndexPath const& row, size_t) override
    {
        return zopCore::cString::format("Row %d", static_cast<int>(row.getIndex(0)));
    }
    size_t getNumberOfRows() override { return mCount; }
    // The default SIZE_MAX equals no row index, so every row is selectable until a test names one.
    // dropOntoRow uses the same value to refuse drops onto rows.
    bool isRowSelectable(IndexPath const& row) override { return row.getIndex(0) != unselectable; }
    bool canDropAbove(size_t, IndexPathSet const&) override { return dropBetween; }
    bool canDropOn(size_t row, IndexPathSet const&) override { return row == dropOntoRow; }
    bool dropAbove(size_t row, IndexPathSet const& dragged) override
    {
        // Recorded as target row, then the first dragged row. Reading begin() needs a set that is
        // not empty.
        drops.push_back("above " + std::to_string(row) + " " + std::to_string(dragged.begin()->getIndex(0)));
        return true;
    }
    bool dropOn(size_t row, IndexPathSet const& dragged) override
    {
        drops.push_back("on " + std::to_string(row) + " " + std::to_string(dragged.begin()->getIndex(0)));
        return true;
    }

    size_t unselectable = SIZE_MAX;
    bool dropBetween = true;
    size_t dropOntoRow = SIZE_MAX;
    std::vector<std::string> drops;

private:
    size_t mCount;
};

// A list pane of 200 x 100 over the recording surface whose rows have a
// pitch of 30 (row 25, padding 2 on each side, separator spacing 1), laid out.
struct TablePaneFixture : cManualClockTest
{
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer{surface};
    std::shared_ptr<cOverlayControlContainer> root =
        std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, 400, 300});
    std::shared_ptr<cOverlayControlTableListPane> pane =
        std::make_shared<cOverlayControlTableListPane>(zopMath::Rectangle<int>{0, 0, 200, 100});
    std::shared_ptr<cRowsSource> source;
    std::vector<int> reasons;

    explicit TablePaneFixture(size_t rows = 10) : source(std::make_shared<cRowsSource>(rows))
    {
        root->addOverlayControl(pane);
        // Integer 7 is the padding, counted above and below the row, and 8 the separator: 25 + 2 ×
        // 2 + 1 = 30. Changing either shifts nearly every expected offset here.
        pane->setInt(7, 2);
        pane->setInt(8, 1);
        pane->setMinimumRowHeight(25);
        pane->setListDataSource(source);
        // Keeps the reason codes in order, so tests can check both that an event fired and what
        // caused it. The tests below see 0 for a tap, 1 for an arrow key and 2 for
        // selectIndexPath.
        pane->mSelectionChanged.connect(this, [this](int32_t reason) { reasons.push_back(reason); });
        pane->layout(renderer);
    }
    void draw()
    {
        // Earlier calls are dropped, so the counts and texts read afterwards belong to one frame.
        surface->calls.clear();
        pane->draw(renderer);
    }
    std::vector<std::string> drawnTexts() const { return surface->named("text"); }
};

using OverlayTablePaneTest = TablePaneFixture;

ManipulationEventArg drag(int x, int y, float dy = 0)
{
    ManipulationEventArg arg;
    arg.location = {x, y};
    arg.mouseButtonType = kButtonLeft;
    arg.sourceType = kSourceMouse;
    arg.deltaTranslation = {0, dy};
    arg.state = kManipulationChanged;
    return arg;
}

TouchEventArg touchAt(int action, int x, int y)
{
    TouchEventArg arg;
    arg.action = action;
    arg.location = {x, y};
    arg.mouseButtonType = kButtonLeft;
    arg.sourceType = kSourceMouse;
    return arg;
}

HitTestEventArg hoverAt(int x, int y)
{
    HitTestEventArg arg;
    arg.location = {x, y};
    arg.sourceType = kSourceMouse;
    arg.pointerPresent = true;
    return arg;
}

} // namespace

// Ten rows of pitch 30 in 100 points: the snapped content height carries the
// remainder, offsets snap towards the top or to the next row down and stay
// within [-210, 0].
TEST_F(OverlayTablePaneTest, OffsetsSnapToRowsAndClampToTheContent)
{
    ASSERT_EQ(pane->getRowPitch(), 30.0f);
    // Three whole rows fill 90 of the 100, and the 10 left over are added to the 300 of content.
    // The lowest offset is then 100 - 310 = -210, a multiple of 30, so the last row can be reached
    // without breaking the snapping.
    EXPECT_EQ(pane->getContentHeight(true), 310.0f);
    EXPECT_EQ(pane->getContentHeight(false), 300.0f);
    struct sCase
    {
        bool towardsTop;
        float asked;
        // -45 lies between two rows, so the direction decides: -30 towards the top, -60 otherwise.
        // -90 is already on a row and stays, even when rounding down the list.
        float stored;
    } const cases[] = {
        {true, -45, -30}, {false, -45, -60}, {true, -1000, -210}, {true, 50, 0}, {false, -90, -90}};
    for (auto const& c : cases)
    {
        pane->setOffsetY(c.towardsTop, c.asked);
        EXPECT_EQ(pane->getOffsetY(), c.stored) << c.asked;
    }
    pane->setScrollSnapToItem(false);
    pane->setOffsetY(true, -45);
    EXPECT_EQ(pane->getOffsetY(), -45.0f);
}

TEST_F(OverlayTablePaneTest, RowsAtPointsFollowTheOffset)
{
    struct sCase
    {
        // The row is (y - offset) / 30, rounded down. At offset -210, y 89 gives 299 and row 9,
        // while y 90 gives 300, just past the last row, hence -1. A y of -1 must not be cut to row
        // 0.
        float offset;
        float y;
        int64_t row;
    } const cases[] = {{0, 0, 0},     {0, 29.9f, 0},  {0, 30, 1}, {-60, 0, 2},
                       {-210, 89, 9}, {-210, 90, -1}, {0, -1, -1}};
    for (auto const& c : cases)
    {
        pane->setOffsetY(true, c.offset);
        EXPECT_EQ(pane->getRowAtPoint({10, c.y}), c.row) << c.offset << " " << c.y;
    }
    // scrollToRow brings a row below the view up to its bottom edge, one above
    // down to the top.
    pane->setOffsetY(true, 0);
    // Row 5 ends at 180, so showing it whole needs an offset of at least 80 down; snapping makes
    // that 90. Row 1 then lies above the view and is brought to the top at 30.
    pane->scrollToRow(5);
    EXPECT_EQ(pane->getOffsetY(), -90.0f);
    pane->scrollToRow(1);
    EXPECT_EQ(pane->getOffsetY(), -30.0f);
}

TEST_F(OverlayTablePaneTest, ShortContentKeepsTheScrollBarHiddenAndTheOffsetZero)
{
    pane->setInt(20, 12);
    EXPECT_TRUE(pane->isScrollBarVisible());
    // Two rows take 60 of the 100. -30 would be a row boundary, but there is nothing to scroll, so
    // the offset is held at 0.
    auto const shortSource = std::make_shared<cRowsSource>(2);
    pane->setListDataSource(shortSource);
    EXPECT_FALSE(pane->isScrollBarVisible());
    pane->setOffsetY(true, -30);
    EXPECT_EQ(pane->getOffsetY(), 0.0f);
}

namespace
{
struct OverlayLongTablePaneTest : TablePaneFixture
{
    // Enough rows that walking through all of them per draw would show in the counts.
    OverlayLongTablePaneTest() : TablePaneFixture(100000) {}
};
} // namespace

// Only the rows inside the view are drawn, wherever it is scrolled.
TEST_F(OverlayLongTablePaneTest, DrawsOnlyTheVisibleRows)
{
    draw();
    // The view ends at 100, inside row 3 (90 to 120), so a row that shows only in part is drawn
    // too.
    EXPECT_EQ(drawnTexts(),
              (std::vector<std::string>{"text Row 0", "text Row 1", "text Row 2", "text Row 3"}));
    pane->setOffsetY(true, -30.0f * 50000);
    draw();
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"text Row 50000", "text Row 50001", "text Row 50002",
                                                      "text Row 50003"}));
    // The count is that of the last draw, not a running total over both.
    EXPECT_EQ(pane->getRowsDrawn(), 4);
}

TEST_F(OverlayTablePaneTest, SelectionModesAndEvents)
{
    pane->setSelectionMode(2);
    for (size_t row : {1u, 2u, 3u})
        pane->setIndexPathSelected(IndexPath(row), true, 2);
    reasons.clear();
    // Changing the mode drops the selection without an event, and clearing one that is already
    // empty is silent as well. The reasons were emptied just before, so the three selections above
    // do not count.
    pane->setSelectionMode(1);
    EXPECT_TRUE(pane->getSelectedIndexPaths().empty());
    EXPECT_TRUE(reasons.empty());
    pane->clearSelection();
    EXPECT_TRUE(reasons.empty());
    // An empty path selects nothing, yet the event is still sent, with reason 2.
    pane->selectIndexPath(IndexPath());
    EXPECT_TRUE(pane->getSelectedIndexPaths().empty());
    EXPECT_EQ(reasons, std::vector<int>{2});
    source->unselectable = 4;
    // A row the source refuses stays unselected and sends no event, so the count remains 1.
    pane->setIndexPathSelected(IndexPath(4), true, 0);
    EXPECT_FALSE(pane->isIndexPathSelected(IndexPath(4)));
    EXPECT_EQ(reasons.size(), 1u);
}

TEST_F(OverlayTablePaneTest, MoveSelectionWrapsByRowsAndPages)
{
    pane->setSelectionMode(1);
    // Rows 0 to 3 show at the top, the last of them in part, and that one counts as well.
    ASSERT_EQ(pane->getTableItemCapacity(), 4);
    struct sCase
    {
        size_t from;
        int delta;
        bool byPage;
        // A page step that would pass an end stops there first: 8 goes to 9 and 2 goes to 0. Only
        // a step that starts on the end row wraps to the other side, as single steps do.
        size_t to;
    } const cases[] = {{9, 1, false, 0},  {8, 1, true, 9},  {9, 1, true, 0},
                       {0, -1, false, 9}, {2, -1, true, 0}, {0, -1, true, 9}};
    for (auto const& c : cases)
    {
        pane->selectIndexPath(IndexPath(c.from));
        pane->moveSelection(c.delta, c.byPage);
        // Must stop the test on failure, because the next line reads begin(), which an empty set
        // does not have.
        ASSERT_EQ(pane->getSelectedIndexPaths().size(), 1u);
        EXPECT_EQ(pane->getSelectedIndexPaths().begin()->getIndex(0), c.to) << c.from << " " << c.delta;
    }
}

TEST_F(OverlayTablePaneTest, ArrowKeysMoveASingleSelectionAndTapsSelect)
{
    pane->setSelectionMode(1);
    // With nothing selected there is no row to move from, so the key selects nothing, though the
    // answer is still 0.
    EXPECT_EQ(pane->keyEvent(cKeyEvent(kKeyPressed, 0, kKeyDown, 0, false, nullptr)), 0);
    EXPECT_TRUE(pane->getSelectedIndexPaths().empty());
    // y 35 falls in row 1, which spans 30 to 60.
    pane->touch(touchAt(kTouchTapped, 20, 35));
    EXPECT_TRUE(pane->isIndexPathSelected(IndexPath(1)));
    EXPECT_EQ(reasons.back(), 0);
    pane->keyEvent(cKeyEvent(kKeyPressed, 0, kKeyDown, 0, false, nullptr));
    EXPECT_TRUE(pane->isIndexPathSelected(IndexPath(2)));
    EXPECT_EQ(reasons.back(), 1);
    pane->keyEvent(cKeyEvent(kKeyPressed, 0, kKeyUp, 0, false, nullptr));
    EXPECT_TRUE(pane->isIndexPathSelected(IndexPath(1)));
    // A tap below the last row clears the selection.
    pane->setOffsetY(true, -210);
    // 95 + 210 = 305, beyond the 300 the ten rows take.
    pane->touch(touchAt(kTouchTapped, 20, 95));
    EXPECT_TRUE(pane->getSelectedIndexPaths().empty());
    pane->setSelectionMode(2);
    // Under selection mode 2 the arrow key gets the answer 1, where mode 1 gave 0.
    EXPECT_EQ(pane->keyEvent(cKeyEvent(kKeyPressed, 0, kKeyDown, 0, false, nullptr)), 1);
}

// The wheel steps by rows as drawn (row height plus spacing, times the
// factor), never more than the view per event.
TEST_F(OverlayTablePaneTest, WheelStepsByRowsAndIsCappedByTheView)
{
    pane->setInt(7, 5);
    pane->setMinimumRowHeight(24);
    pane->layout(renderer);
    // 2 × 5 of padding plus the separator's 1. With the height of 24 a row takes 35.
    ASSERT_EQ(pane->getRowSpacing(), 11.0f);
    // The distances below are no multiples of 35, so snapping would hide them.
    pane->setScrollSnapToItem(false);
    ManipulationEventArg wheel;
    wheel.state = kManipulationChanged;
    wheel.deltaTranslation = {0, -1};
    pane->manipulation(wheel);
    // One notch moves 35 × 2.6 = 91.
    EXPECT_FLOAT_EQ(pane->getOffsetY(), -91.0f);
    wheel.deltaTranslation = {0, -5};
    pane->manipulation(wheel);
    // Five notches would ask for 455, but one event moves at most the view's 100, so -91 becomes
    // -191. The content ends only at -250, so it is the cap that is measured here and not the end
    // of the list.
    EXPECT_FLOAT_EQ(pane->getOffsetY(), -191.0f);
}

TEST_F(OverlayTablePaneTest, HeldScrollArrowRepeatsEvery100MillisecondsWhileThePointerStays)
{
    pane->setInt(20, 12);
    auto const down = pane->getScrollArrowRect(1);
    int const x = static_cast<int>(down.x) + 4;
    int const y = static_cast<int>(down.y) + 4;
    // The hover comes first: the repeat depends on the pointer being over the arrow, as the move
    // to (20, 20) shows below.
    pane->hitTest(hoverAt(x, y));
    pane->touch(touchAt(kTouchContact, x, y));
    // The press itself scrolls one row at once; the timer adds the later ones.
    EXPECT_EQ(pane->getOffsetY(), -30.0f);
    advance(100ms);
    EXPECT_EQ(pane->getOffsetY(), -60.0f);
    // The button is still held here, but with the pointer elsewhere the next 100 ms must not
    // scroll. The release then ends the timer.
    pane->hitTest(hoverAt(20, 20));
    advance(100ms);
    EXPECT_EQ(pane->getOffsetY(), -60.0f);
    pane->touch(touchAt(kTouchReleased, 20, 20));
    EXPECT_FALSE(pane->isScrollTimerRunning());
}

// Row 2 dragged by its handle: over the top 30 % of row 5 it would go before
// it, over the middle onto it, and the release drops it there.
TEST_F(OverlayTablePaneTest, RowDragChoosesInsertionOrDropOntoAndDrops)
{
    pane->setDragHandleVisible(true);
    source->dropOntoRow = 5;
    auto const handle = pane->getDragHandleRect();
    int const hx = static_cast<int>(handle.x) + 4;
    pane->hitTest(hoverAt(hx, 65));
    // Hovering the handle already chooses the row: y 65 lies in row 2 (60 to 90). The contact that
    // follows starts the drag.
    ASSERT_EQ(pane->getDraggedRow(), 2);
    pane->touch(touchAt(kTouchContact, hx, 65));
    ASSERT_TRUE(pane->isDragging());
    // Row 5 now spans 60 to 90.
    pane->setOffsetY(true, -90);
    struct sCase
    {
        // y 62 is 2 of 30 into the row, so the drop goes before 5. y 88 is 28 of 30, in the bottom
        // part, and goes before 6, which is behind 5. y -5 is outside the view and gives no
        // target, although a row lies there in the scrolled content.
        int y;
        int64_t insert;
        int64_t onto;
    } const cases[] = {{62, 5, -1}, {75, -1, 5}, {88, 6, -1}, {-5, -1, -1}};
    for (auto const& c : cases)
    {
        pane->manipulation(drag(hx, c.y));
        EXPECT_EQ(pane->getDropInsertIndex(), c.insert) << c.y;
        EXPECT_EQ(pane->getDropOntoRow(), c.onto) << c.y;
    }
    // The last case left no target, so the pointer goes back to the middle of row 5 before the
    // release.
    pane->manipulation(drag(hx, 75));
    pane->touch(touchAt(kTouchReleased, hx, 75));
    // Target row 5, dragged row 2. Exactly one drop, and none between rows.
    EXPECT_EQ(source->drops, std::vector<std::string>{"on 5 2"});
    pane->manipulationEnded();
    EXPECT_FALSE(pane->isDragging());
}

// Near the edges a drag scrolls by 0.8 of the distance per 100 ms tick, at
// most 44; Escape cancels without a drop.
TEST_F(OverlayTablePaneTest, DragNearTheEdgesAutoScrolls)
{
    // Without snapping each tick's distance can be read directly from the offset.
    pane->setScrollSnapToItem(false);
    pane->setDragHandleVisible(true);
    int const hx = static_cast<int>(pane->getDragHandleRect().x) + 4;
    pane->hitTest(hoverAt(hx, 5));
    pane->touch(touchAt(kTouchContact, hx, 5));
    pane->manipulation(drag(hx, 150));
    // y 150 is 50 below the view's bottom edge: 0.8 × 50 = 40, negative because the content moves
    // up.
    EXPECT_FLOAT_EQ(pane->getAutoScrollSpeed(), -40.0f);
    advance(100ms);
    EXPECT_FLOAT_EQ(pane->getOffsetY(), -40.0f);
    pane->manipulation(drag(hx, 200));
    advance(100ms);
    // At y 200 the distance is 100, which would give 80, so the limit of 44 applies: -40 - 44 =
    // -84.
    EXPECT_FLOAT_EQ(pane->getOffsetY(), -84.0f);
    // Escape must end the timer together with the drag, or the list would go on scrolling with
    // nothing held.
    pane->keyEvent(cKeyEvent(kKeyTyped, 27, kKeyEscape, 0, false, nullptr));
    EXPECT_FALSE(pane->isDragging());
    EXPECT_FALSE(pane->isScrollTimerRunning());
    EXPECT_TRUE(source->drops.empty());
}

TEST_F(OverlayTablePaneTest, IndexLetterJumpsToTheFirstRowAtOrAfterIt)
{
    // The six names must match the count given to the base class, as the row indexes the array
    // directly. They are sorted, which the jump to the first name at or after a letter relies on.
    struct cNames : cRowsSource
    {
        cNames() : cRowsSource(6) {}
        zopCore::cString getText(IndexPath const& row, size_t) override
        {
            static char const* const names[] = {"Atlas", "Axis", "Femur", "Mandible", "Radius", "Ulna"};
            return names[row.getIndex(0)];
        }
    };
    pane->setListDataSource(std::make_shared<cNames>());
    pane->setIndexVisible(true);
    pane->layout(renderer);
    // Letters count from 0 for A, so 12 is M and finds Mandible in row 3, at 3 × 30 = 90.
    pane->scrollToIndexLetter(12);
    EXPECT_EQ(pane->getOffsetY(), -90.0f);
    // No name starts with Z or comes after it, and the offset stays at -90, which is also the
    // lowest for six rows.
    pane->scrollToIndexLetter(25);
    EXPECT_EQ(pane->getOffsetY(), -90.0f);
    pane->scrollToIndexLetter(0);
    EXPECT_EQ(pane->getOffsetY(), 0.0f);
}

namespace
{
// A check box, a three-state box, a button and a text column; every change
// and press is recorded, and each cell offers a request (its menu).
class cCellsSource : public cTableListDataSource
{
public:
    zopCore::cString getText(IndexPath const& row, size_t column) override
    {
        return column == 2 ? "Go" : zopCore::cString::format("Row %d", static_cast<int>(row.getIndex(0)));
    }
    size_t getNumberOfRows() override { return 3; }
    // The column is ignored: a row has one check state, held by its presence in the set.
    bool getCheckState(IndexPath const& row, size_t) override { return checked.count(row.getIndex(0)) != 0; }
    void setCheckState(bool on, IndexPath const& row, size_t) override
    {
        // insert and erase return different types, and the casts to void let both stand in one
        // conditional expression.
        on ? void(checked.insert(row.getIndex(0))) : void(checked.erase(row.getIndex(0)));
    }
    // One value serves every row, so a tap in row 1 changes the three-state boxes of all three
    // rows. 2 is mixed, 1 on and 0 off.
    int getTriState(IndexPath const&, size_t) override { return triState; }
    void setTriState(int state, IndexPath const&, size_t) override { triState = state; }
    int buttonTapped(IndexPath const& row, size_t column, int modifiers, zopMath::Point2<int> const&) override
    {
        // Written as "row,column modifiers", for instance "1,2 0" for a plain press in row 1,
        // column 2.
        presses.push_back(std::to_string(row.getIndex(0)) + "," + std::to_string(column) + " " +
                          std::to_string(modifiers));
        // The pane acts on this answer: with 2 it also asks for the cell's request, with 1 it does
        // not.
        return buttonAnswer;
    }
    std::shared_ptr<cMenu> getContextMenu(IndexPath const&, size_t) override { return menu; }

    std::set<size_t> checked;
    int triState = 2;
    int buttonAnswer = 1;
    std::vector<std::string> presses;
    std::shared_ptr<cMenu> menu = std::make_shared<cMenu>("Cell");
};

// Replaces the plain rows of the base fixture, whose constructor has already run, with three rows
// of four columns.
struct CellsFixture : TablePaneFixture
{
    std::shared_ptr<cCellsSource> cells = std::make_shared<cCellsSource>();
    std::vector<std::shared_ptr<void>> requests;

    CellsFixture()
    {
        pane->setListDataSource(cells);
        pane->setColumns({std::make_shared<cTableColumn>(TableColumnType::CheckBox, "", 30),
                          std::make_shared<cTableColumn>(TableColumnType::TriStateCheckBox, "", 30)});
        // Appended behind the two set above, so the button is column 2 and the text column 3. Both
        // the source and the tests use these numbers.
        pane->addColumns({std::make_shared<cTableColumn>(TableColumnType::Button, "", 40),
                          std::make_shared<cTableColumn>(TableColumnType::Text, "Name", -1)});
        pane->setRequestHandler([this](std::shared_ptr<void> request, zopMath::Point2<int> const&)
                                { requests.push_back(std::move(request)); });
        pane->layout(renderer);
    }
    // The centre of a cell of row 1, moved by (dx, dy), where the pointer finds it.
    zopMath::Point2<int> cellPoint(size_t column, int dx = 0, int dy = 0) const
    {
        auto const cell = pane->getCellRect(IndexPath(1), column);
        // The cell rectangle does not include the header, while pointer positions start at the
        // pane's top, so its height is added. Without it a tap would land too high whenever a
        // header shows.
        return {cell.x + cell.width / 2 + dx,
                cell.y + static_cast<int>(pane->getHeaderHeight()) + cell.height / 2 + dy};
    }
    void tap(size_t column, int dx = 0, int dy = 0, int from = kSourceMouse, int modifiers = 0,
             int button = kButtonLeft)
    {
        auto const at = cellPoint(column, dx, dy);
        TouchEventArg arg = touchAt(kTouchTapped, at.x, at.y);
        arg.sourceType = from;
        arg.modifierKeys = modifiers;
        arg.mouseButtonType = button;
        pane->touch(arg);
    }
};
} // namespace

TEST_F(CellsFixture, ColumnsAreAddedAndRemovedAsOneList)
{
    ASSERT_EQ(pane->getColumns().size(), 4u);
    EXPECT_EQ(pane->getColumns()[2]->type(), TableColumnType::Button);
    pane->removeAllColumns();
    EXPECT_TRUE(pane->getColumns().empty());
    // Changing the columns must ask for a new layout, since the cell rectangles depend on them.
    EXPECT_TRUE(pane->needsLayout());
}

// A mouse tap must hit the box drawn in the cell; a touch anywhere in the
// cell counts. Three-state boxes step mixed -> on -> off.
TEST_F(CellsFixture, TapsOnCheckAndThreeStateCellsWriteTheirValues)
{
    // The box reaches 6 from the centre and the 30 wide column 15, so 10 is outside the box but
    // still inside the cell. The same point counts when it comes from a gesture.
    tap(0, 10, 0);
    EXPECT_TRUE(cells->checked.empty()) << "a mouse tap beside the 12 x 12 box";
    tap(0, 10, 0, kSourceGesture);
    EXPECT_EQ(cells->checked, (std::set<size_t>{1}));
    tap(0);
    EXPECT_TRUE(cells->checked.empty());

    // From mixed (2) the taps give on, off, on: a tap never brings the mixed state back.
    for (int expected : {1, 0, 1})
    {
        tap(1);
        EXPECT_EQ(cells->triState, expected);
    }
    EXPECT_TRUE(cells->presses.empty());
    EXPECT_TRUE(requests.empty());
}

TEST_F(CellsFixture, ButtonCellsPressAndAskForTheirRequestWhenTheyAnswerTwo)
{
    tap(2);
    EXPECT_EQ(cells->presses, (std::vector<std::string>{"1,2 0"}));
    EXPECT_TRUE(requests.empty());
    cells->buttonAnswer = 2;
    // An answer of 2 does not replace the press: it is recorded with its modifiers, and the
    // request follows.
    tap(2, 0, 0, kSourceMouse, kModifierShift);
    EXPECT_EQ(cells->presses.back(), "1,2 8");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], cells->menu);

    // The secondary button asks any cell for its request without pressing.
    tap(3, 0, 0, kSourceMouse, 0, kButtonRight);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(cells->presses.size(), 2u);
}

TEST_F(CellsFixture, ControlClickOnAClickableColumnShowsTheRequestInsteadOfTheTap)
{
    tap(0, 0, 0, kSourceMouse, kModifierControl);
    EXPECT_EQ(cells->checked, (std::set<size_t>{1})) << "an ordinary column takes the tap";
    // From here on a Control click on this column looks for a request first. When there is one the
    // tap is used up and the check stays.
    pane->getColumns()[0]->setCheckAlternateContextMenu(true);
    tap(0, 0, 0, kSourceMouse, kModifierControl);
    EXPECT_EQ(cells->checked, (std::set<size_t>{1}));
    EXPECT_EQ(requests.size(), 1u);
    // The source now has no request to offer, so the same click falls through to the box and
    // clears row 1.
    cells->menu.reset();
    tap(0, 0, 0, kSourceMouse, kModifierControl);
    EXPECT_TRUE(cells->checked.empty()) << "without a request the tap follows";
}

// Hovering a button highlights it; a contact draws it pressed, in theme
// colours 26 and 23 over the button fill 20.
TEST_F(CellsFixture, TheButtonUnderThePointerIsDrawnHighlightedThenPressed)
{
    // The three alphas differ so that each fill can be told by the end of its recorded call. The
    // same values must not turn up in other fills, or the filter below would pick those up too.
    pane->setColor(20, {0, 0, 1, 0.2f});
    pane->setColor(23, {0, 0, 1, 0.3f});
    pane->setColor(26, {0, 0, 1, 0.6f});
    auto const fills = [this]
    {
        draw();
        std::vector<std::string> found;
        for (auto const& call : surface->named("fillRect"))
            if (call.ends_with(" 0.2") || call.ends_with(" 0.3") || call.ends_with(" 0.6"))
                found.push_back(call.substr(call.rfind(' ') + 1));
        return found;
    };
    // One fill per row's button, from top to bottom.
    EXPECT_EQ(fills(), (std::vector<std::string>{"0.2", "0.2", "0.2"}));
    auto const at = cellPoint(2);
    pane->hitTest(hoverAt(at.x, at.y));
    // The cell is set by the hover alone, as row 1 and column 2, before anything is pressed.
    EXPECT_EQ(pane->getPressedCell(), (std::pair<int64_t, int64_t>{1, 2}));
    EXPECT_EQ(fills(), (std::vector<std::string>{"0.2", "0.6", "0.2"}));
    pane->touch(touchAt(kTouchContact, at.x, at.y));
    EXPECT_EQ(fills(), (std::vector<std::string>{"0.2", "0.3", "0.2"}));

    auto const text = cellPoint(3);
    pane->hitTest(hoverAt(text.x, text.y));
    // A text cell has nothing to press, so moving onto it clears the cell to (-1, -1).
    EXPECT_EQ(pane->getPressedCell(), (std::pair<int64_t, int64_t>{-1, -1}));
}

TEST_F(CellsFixture, BuiltInBoxesShowTheCheckMarkAndTheMixedDash)
{
    auto const lines = [this]
    {
        draw();
        return surface->named("line").size();
    };
    draw();
    EXPECT_EQ(surface->named("strokeRect").size(), 9u) << "a check box, a three-state box and a button per row";
    // The base count already holds the three mixed dashes and any other lines of the frame, so the
    // checks below compare differences only.
    size_t const mixed = lines();
    cells->checked = {0};
    EXPECT_EQ(lines(), mixed + 8) << "the check mark's eight strokes";
    cells->triState = 0;
    // The three-state value is shared by the rows, so setting it to off removes one dash from each
    // of the three, while row 0 keeps its check mark.
    EXPECT_EQ(lines(), mixed + 8 - 3) << "each row's mixed dash gone";
}

// In the check-mark style a column at the left shows each row's mark; a tap
// anywhere on a row toggles it, and the rows are not highlighted.
TEST_F(OverlayTablePaneTest, TheCheckMarkStyleTogglesRowsFromAColumnOfItsOwn)
{
    // Taken before the style changes, to show that the content moves right by exactly the width of
    // the new column.
    float const textX = pane->getContentRect(cOverlayControlTablePane::kContentCheck).x;
    pane->setSelectionMode(2);
    pane->setSelectionStyle(1);
    ASSERT_TRUE(pane->getCheckColumn());
    EXPECT_EQ(pane->getCheckColumn()->type(), TableColumnType::CheckBox);
    EXPECT_EQ(pane->getContentRect(cOverlayControlTablePane::kContentCheck).x, textX + 44);
    EXPECT_EQ(pane->getCheckColumnRect().width, 44);

    // The two taps differ in x on purpose: 150 is far from the check column and 20 inside it, and
    // both toggle their row (y 35 is row 1, y 65 row 2).
    pane->touch(touchAt(kTouchTapped, 150, 35));
    pane->touch(touchAt(kTouchTapped, 20, 65));
    EXPECT_EQ(pane->getSelectedIndexPaths(), (IndexPathSet{IndexPath(1), IndexPath(2)}));
    pane->touch(touchAt(kTouchTapped, 150, 35));
    EXPECT_EQ(pane->getSelectedIndexPaths(), (IndexPathSet{IndexPath(2)}));

    pane->setColor(9, {0, 1, 0, 0.5f});
    draw();
    EXPECT_EQ(surface->named("strokeRect").size(), 4u) << "one box per visible row";
    for (auto const& fill : surface->named("fillRounded"))
        ADD_FAILURE() << "a row was highlighted: " << fill;

    // A button image set is of the wrong kind for check marks.
    EXPECT_THROW(pane->setCheckImageSet(std::make_shared<cImageButtonImageSet>()), zopCore::cExceptionBase);
    // Leaving the style takes its column away and drops the selection, so row 2 does not stay
    // selected.
    pane->setSelectionStyle(0);
    EXPECT_FALSE(pane->getCheckColumn());
    EXPECT_TRUE(pane->getSelectedIndexPaths().empty());
}
