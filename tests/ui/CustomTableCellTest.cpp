#include "ui/cCustomTableCell.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{
class cCountingCell : public cCustomTableCell
{
public:
    void updateUI() override { ++mUpdates; }
    bool isCellSelectable() const override { return mSelectable; }
    void setCellSelectable(bool selectable) override { mSelectable = selectable; }
    int mUpdates = 0;
    bool mSelectable = false;
};
} // namespace

// A cell reads and writes the state of its row's object; without a state it
// reads nothing and stores nothing. Only a selectable cell takes its clicks.
TEST(CustomTableCell, StateSelectionAndClicks)
{
    cCountingCell cell;
    cell.setBoolState(true, "selected");
    EXPECT_FALSE(cell.isCellSelected()) << "no state to store into";
    EXPECT_EQ(cell.stringStateForKey("title"), "");

    auto const state = std::make_shared<cCustomTableCell::State>();
    cell.setStateDictionary(state);
    cell.setIntState(7, "count");
    cell.setStringState("femur", "title");
    EXPECT_EQ(cell.intStateForKey("count"), 7);
    EXPECT_EQ(cell.stringStateForKey("title"), "femur");
    EXPECT_FALSE(cell.boolStateForKey("count")) << "a value of another kind reads as absent";
    EXPECT_EQ(cell.intStateForKey("absent"), 0);

    int told = 0;
    cell.setSelectionObserver([&](cCustomTableCell&) { ++told; });
    EXPECT_TRUE(cell.mouseClick()) << "a cell that is not selectable leaves the click to the table";
    EXPECT_FALSE(cell.isCellSelected());
    cell.setCellSelectable(true);
    EXPECT_FALSE(cell.mouseClick());
    EXPECT_TRUE(cell.isCellSelected());
    EXPECT_FALSE(cell.mouseClick());
    EXPECT_FALSE(cell.isCellSelected());
    EXPECT_EQ(told, 2);

    // The state outlives the cell: another cell of the same object sees it.
    cCountingCell other;
    other.setStateDictionary(state);
    EXPECT_EQ(other.stringStateForKey("title"), "femur");

    int const before = cell.mUpdates;
    cell.setDataObject(boost::any());
    EXPECT_TRUE(cell.dataObject().empty());
    EXPECT_EQ(cell.mUpdates, before + 1) << "an empty value refreshes the cell too";
}
