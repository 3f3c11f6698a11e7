/*
 * Tests the rules that decide how a list table looks and reacts, as free functions apart from any
 * drawing. The fixture joins a pane of four columns to a scripted data source; a rule reads the
 * column's type and settings from the pane, asks the source about the row or cell, and returns a
 * look, a value, a menu or a picture. The source also records calls, so the tests can check which
 * questions were asked and which answers were passed on. Its answers are plain members that a test
 * changes between calls.
 */
#include "ui/TableListRules.h"
#include "imaging/cImage.h"
#include "ui/cClipboard.h"
#include "ui/cMenu.h"
#include "ui/cTablePane.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;
using Color = zopMath::Color4<float>;

namespace
{
// Rows 1 and 3 are disabled, row 2 is not selectable, cell (0, 1) is disabled;
// cells have the colour of their row's number; every call is recorded.
class cRuleList : public cTableListDataSource
{
public:
    zopCore::cString getText(IndexPath const& row, size_t column) override { return "row"; }
    size_t getNumberOfRows() override { return 6; }
    bool isRowEnabled(IndexPath const& row) override
    {
        // The log shows which questions a rule asked and in what order, something its result alone
        // cannot tell.
        mCalls.push_back("enabled " + std::to_string(row[0]));
        return row[0] != 1 && row[0] != 3;
    }
    bool isRowSelectable(IndexPath const& row) override
    {
        mCalls.push_back("selectable " + std::to_string(row[0]));
        return row[0] != 2;
    }
    bool isCellEnabled(IndexPath const& row, size_t column) override { return !(row[0] == 0 && column == 1); }
    Color getTextColor(IndexPath const& row, size_t column) override
    {
        // Row 0 answers with the clear colour, which the look of an enabled cell must hand on
        // unchanged.
        return row[0] == 0 ? Color::kClear : Color(0.1f * float(row[0]), 0, 0, 1);
    }
    // One state serves all cells, so a test sets it once and may ask about any row.
    int getTriState(IndexPath const& row, size_t column) override { return mTri; }
    // Only logs the state and leaves mTri alone, unlike setCheckState, whose value can be read
    // back. Writing and reading the three states are therefore tested apart.
    void setTriState(int state, IndexPath const& row, size_t column) override { mTriSet.push_back(state); }
    bool getCheckState(IndexPath const& row, size_t column) override { return mCheck; }
    void setCheckState(bool checked, IndexPath const& row, size_t column) override { mCheck = checked; }
    int buttonClickedInTable(IndexPath const& row, size_t column, int modifiers) override
    {
        mModifiers = modifiers;
        return mButtonAnswer;
    }
    std::shared_ptr<cMenu> getContextMenu(IndexPath const& row, size_t column) override { return mMenu; }
    bool canDropAbove(size_t row, IndexPathSet const& dragged) override { return mDropAllowed; }
    bool dropAbove(size_t row, IndexPathSet const& dragged) override
    {
        // Logged before the answer is given, so a refused drop counts here too; only a drop that
        // never reached the source is missing.
        mDrops.emplace_back(row, dragged);
        return mDropTaken;
    }

    std::vector<std::string> mCalls;
    int mTri = kUnchecked;
    std::vector<int> mTriSet;
    bool mCheck = false;
    int mButtonAnswer = 1;
    // Starts at a value no test passes, so that modifiers never handed over cannot be taken for
    // none pressed.
    int mModifiers = -1;
    std::shared_ptr<cMenu> mMenu = std::make_shared<cMenu>("Row");
    bool mDropAllowed = true;
    bool mDropTaken = true;
    std::vector<std::pair<size_t, IndexPathSet>> mDrops;
};

// Columns: text, check box (hidden when disabled), button, custom view.
class TableListRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Name", -1.0f));
        auto check = std::make_shared<cTableColumn>(TableColumnType::CheckBox, "Shown", 20.0f);
        // Makes a disabled check box cell vanish instead of being greyed, which gives the look
        // tests both outcomes for a disabled cell.
        check->setHideOnDisabled(true);
        pane->addColumn(check);
        pane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Button, "", 40.0f));
        pane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CustomView, "", -1.0f));
        pane->setListDataSource(list);
        pane->setSelectionType(SelectionType::Multiple);
        pane->initialize();
    }

    std::shared_ptr<cRuleList> list = std::make_shared<cRuleList>();
    std::shared_ptr<cTableListPane> pane = std::make_shared<cTableListPane>();
};
} // namespace

TEST_F(TableListRules, CellLookFollowsRowAndCellState)
{
    struct sCase
    {
        size_t mRow;
        size_t mColumn;
        bool mEnabled;
        bool mHidden;
        Color mColor;
    };
    // Matches the source's colour for row 2: 0.1 times the row number. That row cannot be
    // selected, yet it is enabled and keeps its own colour.
    Color const red(0.2f, 0, 0, 1);
    for (sCase const& c :
         {sCase{0, 0, true, false, Color::kClear}, sCase{2, 0, true, false, red},
          sCase{0, 1, false, true, kDisabledCellTextColor}, sCase{1, 0, false, false, kDisabledCellTextColor},
          sCase{1, 1, false, true, kDisabledCellTextColor},
          sCase{1, 2, false, false, kDisabledCellTextColor}})
    {
        // A cell counts as enabled only if both its row and the cell itself are. Cell (0, 1) fails
        // by the cell and (1, 0) by the row, and both get the disabled text colour; of the
        // disabled cells only those in column 1 are hidden as well.
        sTableCellLook const look = tableCellLook(*pane, *list, IndexPath(c.mRow), c.mColumn);
        EXPECT_EQ(look.mEnabled, c.mEnabled) << c.mRow << "," << c.mColumn;
        EXPECT_EQ(look.mHidden, c.mHidden) << c.mRow << "," << c.mColumn;
        EXPECT_EQ(look.mTextColor, c.mColor) << c.mRow << "," << c.mColumn;
    }
}

TEST_F(TableListRules, OnlyTextClicksOnEnabledSelectableRowsSelect)
{
    EXPECT_TRUE(mayTableSelectRow(*pane, *list, IndexPath(size_t{0}), 0));
    // Column -1 stands for a click beside the columns, which selects the row like a click on text.
    EXPECT_TRUE(mayTableSelectRow(*pane, *list, IndexPath(size_t{0}), -1));
    // Check box, button and custom view keep the click for themselves, so the row is not selected
    // even though it could be.
    for (long column : {1L, 2L, 3L})
        EXPECT_FALSE(mayTableSelectRow(*pane, *list, IndexPath(size_t{0}), column)) << column;
    // A column out of range counts as no column.
    EXPECT_TRUE(mayTableSelectRow(*pane, *list, IndexPath(size_t{0}), 9));
    EXPECT_FALSE(mayTableSelectRow(*pane, *list, IndexPath(size_t{2}), 0));

    // A disabled row is not asked whether it is selectable.
    list->mCalls.clear();
    EXPECT_FALSE(mayTableSelectRow(*pane, *list, IndexPath(size_t{1}), 0));
    EXPECT_EQ(list->mCalls, std::vector<std::string>{"enabled 1"});

    pane->setSelectionType(SelectionType::None);
    EXPECT_FALSE(mayTableSelectRow(*pane, *list, IndexPath(size_t{0}), 0));
}

TEST_F(TableListRules, ToggleValuesMapTheMixedState)
{
    IndexPath const row(size_t{4});
    // The shown value is 0 for off, 1 for on and -1 for mixed, whatever numbers the stored
    // constants have.
    for (auto [stored, shown] : {std::pair{kUnchecked, 0}, std::pair{kChecked, 1}, std::pair{kMixed, -1}})
    {
        list->mTri = stored;
        EXPECT_EQ(tableToggleValue(*list, TableColumnType::TriStateCheckBox, row, 1), shown);
    }
    // Four values go in and three states come out: 7 is none of the known values and is dropped
    // without a call to the source.
    for (int value : {1, -1, 0, 7})
        setTableToggleValue(*list, TableColumnType::TriStateCheckBox, value, row, 1);
    EXPECT_EQ(list->mTriSet, (std::vector<int>{kChecked, kMixed, kUnchecked}));

    setTableToggleValue(*list, TableColumnType::CheckBox, 1, row, 1);
    EXPECT_EQ(tableToggleValue(*list, TableColumnType::CheckBox, row, 1), 1);
    // A text column has no toggle, so the 0 is ignored and the check set two steps earlier stays.
    setTableToggleValue(*list, TableColumnType::Text, 0, row, 1);
    EXPECT_TRUE(list->mCheck);
}

TEST_F(TableListRules, ButtonAnsweringTwoGivesItsContextMenu)
{
    IndexPath const row(size_t{0});
    // The source answers 1 here, which means no menu; the click is still reported with both
    // modifier bits.
    EXPECT_EQ(clickTableButton(*list, row, 2, kTableModifierOption | kTableModifierShift), nullptr);
    EXPECT_EQ(list->mModifiers, kTableModifierOption | kTableModifierShift);

    list->mButtonAnswer = 2;
    auto const menu = clickTableButton(*list, row, 2, 0);
    ASSERT_EQ(menu, list->mMenu);
    // The menu comes back with its native component already made, so the caller can display it
    // without preparing it first.
    EXPECT_NE(menu->nativeMenuComponent(), nullptr);
    EXPECT_TRUE(menu->displayable());

    // An answer of 2 with no menu to offer ends like an ordinary click, with null.
    list->mMenu = nullptr;
    EXPECT_EQ(clickTableButton(*list, row, 2, 0), nullptr);
}

TEST_F(TableListRules, TakenDropSelectsTheMovedRowsWhereTheyAreNow)
{
    IndexPathSet const dragged{IndexPath(size_t{2}), IndexPath(size_t{5})};
    // No dragged row lies before target 0, so the two land on rows 0 and 1, and these become the
    // selection in place of the old numbers 2 and 5.
    EXPECT_TRUE(dropTableRowsAbove(*pane, 0, dragged));
    EXPECT_EQ(pane->selectedIndices(), (IndexPathSet{IndexPath(size_t{0}), IndexPath(size_t{1})}))
        << "not the rows that now hold what was above them";
    // Rows before the target leave a gap the moved rows close up.
    EXPECT_EQ(movedTableRows(6, dragged), (IndexPathSet{IndexPath(size_t{4}), IndexPath(size_t{5})}));
    EXPECT_EQ(movedTableRows(4, dragged), (IndexPathSet{IndexPath(size_t{3}), IndexPath(size_t{4})}));
    ASSERT_EQ(list->mDrops.size(), 1u);
    EXPECT_EQ(list->mDrops[0].first, 0u);

    pane->clearSelection();
    // The source is asked and declines, so the selection just cleared has to stay empty.
    list->mDropTaken = false;
    EXPECT_FALSE(dropTableRowsAbove(*pane, 1, dragged));
    EXPECT_TRUE(pane->selectedIndices().empty());

    // With custom cells the data source is asked first.
    list->mDropTaken = true;
    list->mDropAllowed = false;
    pane->setCustomRowXibName([](IndexPath const&) { return zopCore::cString("Cell"); });
    EXPECT_FALSE(dropTableRowsAbove(*pane, 1, dragged));
    // The two entries are the accepted and the declined drop above; the third attempt ended at
    // canDropAbove and never reached dropAbove.
    EXPECT_EQ(list->mDrops.size(), 2u);
    EXPECT_FALSE(dropTableRowsAbove(*pane, 1, {}));
}

namespace
{
// A 2 by 1 picture: an opaque pixel of the grey level, then a transparent one.
std::shared_ptr<zopImaging::cImage> picture(unsigned char level)
{
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{2, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // Two pixels of four bytes each. Byte 0 carries the grey level, by which the tests recognise a
    // picture, and bytes 3 and 7 are the alpha values that a tint has to preserve.
    unsigned char const pixels[8] = {level, level, level, 255, 0, 0, 0, 0};
    image->setData(pixels);
    return image;
}
} // namespace

TEST_F(TableListRules, ImageSetColumnsShowTheCellsPictures)
{
    auto const normal = picture(10), disabled = picture(20);
    // The order is normal, pressed, disabled and pointer inside, as the levels 30 and 40 show in
    // the checks below.
    pane->column(2)->addImageSet(
        std::make_shared<cImageButtonImageSet>(normal, picture(30), disabled, picture(40)));
    auto const on = picture(50), off = picture(60), mixed = picture(70), disabledOff = picture(80);
    auto toggles = std::make_shared<cImageToggleButtonImageSet>(on, off, mixed);
    toggles->setImage(4, disabledOff);
    auto tri = std::make_shared<cTableColumn>(TableColumnType::TriStateCheckBox, "", 20.0f);
    tri->addImageSet(toggles);
    pane->addColumn(tri);
    // Hiding has to be off for now, or the disabled check box in row 1 would give no picture to
    // examine.
    pane->column(1)->setHideOnDisabled(false);
    pane->column(1)->addImageSet(toggles);

    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{0}), 2), normal);
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{1}), 2), disabled) << "row 1 is disabled";
    // Disabled goes before the pointer and the press: with both flags set the cell still shows its
    // disabled picture.
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{1}), 2, true, true), disabled);
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{0}), 2, true, true)->getConstData()[0], 30)
        << "pressed wins over the pointer inside";
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{0}), 2, true, false)->getConstData()[0], 40);
    // Column 4 is the tri-state column added above and follows mTri, while the check box in column
    // 1 reads mCheck, still false, and so shows the off picture from the same set.
    list->mTri = kMixed;
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{2}), 4), mixed);
    list->mTri = kChecked;
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{2}), 4), on);
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{2}), 1), off);
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{2}), 0), nullptr) << "a text column";

    // A disabled toggle shows its picture in the disabled colour, transparent where it was.
    auto const tinted = tableCellPicture(*pane, *list, IndexPath(size_t{1}), 1);
    ASSERT_TRUE(tinted);
    unsigned char const* pixels = tinted->getConstData();
    // No picture of this test has the level 85, so the colour comes from the tint; the picture
    // contributes only its alpha, 255 for the first pixel and 0 for the second.
    EXPECT_EQ(pixels[0], 85);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[7], 0);
    pane->column(1)->setHideOnDisabled(true);
    EXPECT_EQ(tableCellPicture(*pane, *list, IndexPath(size_t{1}), 1), nullptr) << "a hidden cell";
}

// A template set holds one picture for every state: an off toggle shows it as
// it is, an on toggle in the checked colour, so that the two can be told apart.
TEST_F(TableListRules, TemplateTogglesShowTheirStateByColour)
{
    auto const glyph = picture(90);
    auto column = std::make_shared<cTableColumn>(TableColumnType::CheckBox, "Pinned", 40.0f);
    column->addImageSet(cImageToggleButtonImageSet::generateThemedImageSet(glyph, true, false));
    pane->addColumn(column);
    IndexPath const row(size_t{0});

    // The off state is checked by its exact level, since any tint would replace the 90.
    list->mCheck = false;
    EXPECT_EQ(tableCellPicture(*pane, *list, row, 4)->getConstData()[0], 90);
    list->mCheck = true;
    auto const on = tableCellPicture(*pane, *list, row, 4);
    ASSERT_TRUE(on);
    unsigned char const* pixels = on->getConstData();
    // The glyph is grey, with equal red and blue, so more blue than red can come only from the
    // tint. The check leaves the exact shade open.
    EXPECT_GT(pixels[2], pixels[0]) << "the checked colour is blue";
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[7], 0) << "transparent where the picture is";
}

namespace
{
class cCopyOnlyClipboard : public cClipboard
{
public:
    // Copy is the one action switched on, so a table that asks the clipboard gets yes for it and
    // no for the rest.
    cCopyOnlyClipboard() { setCopyEnabled(true); }
    void cut() override {}
    void copy() override { ++mCopies; }
    void paste() override {}
    void selectAll() override {}
    int mCopies = 0;
};
} // namespace

// Without a clipboard only Select All is enabled, and only with multiple
// selection; with one the clipboard decides, Select All included.
TEST_F(TableListRules, EditActionsFollowTheClipboardAndTheSelectionType)
{
    struct sCase
    {
        bool mClipboard;
        SelectionType mSelection;
        EditAction mAction;
        bool mEnabled;
    };
    // Select All shows the difference best: with multiple selection it is enabled without a
    // clipboard, but disabled once this clipboard is set, because the table then no longer decides
    // by itself.
    for (sCase const& c : std::vector<sCase>{{false, SelectionType::Multiple, EditAction::kCopy, false},
                                             {false, SelectionType::Multiple, EditAction::kDelete, false},
                                             {false, SelectionType::Multiple, EditAction::kSelectAll, true},
                                             {false, SelectionType::Single, EditAction::kSelectAll, false},
                                             {true, SelectionType::Multiple, EditAction::kCopy, true},
                                             {true, SelectionType::Multiple, EditAction::kCut, false},
                                             {true, SelectionType::Multiple, EditAction::kSelectAll, false},
                                             {true, SelectionType::None, EditAction::kSelectAll, false}})
    {
        // Both settings are made anew for every case, since one pane serves them all and would
        // otherwise carry over the last clipboard.
        pane->setClipboard(c.mClipboard ? std::make_shared<cCopyOnlyClipboard>() : nullptr);
        pane->setSelectionType(c.mSelection);
        EXPECT_EQ(tableEditActionEnabled(*pane, c.mAction), c.mEnabled)
            << "clipboard " << c.mClipboard << ", selection " << int(c.mSelection) << ", action "
            << int(c.mAction);
    }
    auto const clipboard = std::make_shared<cCopyOnlyClipboard>();
    pane->setClipboard(clipboard);
    // The result tells whether the clipboard carried out the action. False leaves it to the
    // caller, as with Select All, or with Copy when no clipboard is set.
    EXPECT_TRUE(runTableEditAction(*pane, EditAction::kCopy));
    EXPECT_EQ(clipboard->mCopies, 1);
    EXPECT_FALSE(runTableEditAction(*pane, EditAction::kSelectAll)) << "the table selects its rows itself";
    pane->setClipboard(nullptr);
    EXPECT_FALSE(runTableEditAction(*pane, EditAction::kCopy));
}
