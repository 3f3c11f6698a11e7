/*
 * Gives cOutlineExpansionState a set of expanded rows, announces a change of rows and compares the
 * expanded rows it then reports. The comparison includes the order: shorter paths come first and
 * paths of one length go by index, so a parent stands before its children.
 */
#include "ui/cOutlineExpansionState.h"

#include "UITestSupport.h"

#include <gtest/gtest.h>

using namespace zopUI;
using uitest::path;

namespace
{
std::vector<IndexPath> paths(std::initializer_list<std::initializer_list<size_t>> list)
{
    std::vector<IndexPath> result;
    for (auto const& indices : list)
        result.push_back(path(indices));
    return result;
}
} // namespace

TEST(OutlineExpansionState, InsertingMovesLaterSiblingsWithTheirSubtrees)
{
    cOutlineExpansionState state;
    state.capture(paths({{0}, {0, 1}, {0, 3}, {0, 3, 2}, {1}}));
    // Two rows at (0, 2) push (0, 3) to (0, 5) and its child along; (0, 1) lies before them and
    // (1) under another parent, so both stay.
    state.rowsInserting(path({0, 2}), 2);
    EXPECT_EQ(state.expandedRows(), paths({{0}, {1}, {0, 1}, {0, 5}, {0, 5, 2}}));
}

TEST(OutlineExpansionState, RemovingDropsTheRemovedRowsAndMovesTheRestUp)
{
    cOutlineExpansionState state;
    state.capture(paths({{2}, {2, 0}, {3}, {5}, {5, 1}}));
    state.rowsRemoving(path({2}), 2);
    // (2) and (3) went with their subtree; the row that now has index 2 was not
    // expanded before and stays collapsed.
    EXPECT_EQ(state.expandedRows(), paths({{3}, {3, 1}}));
}

TEST(OutlineExpansionState, ShiftingSwapsARowWithItsNeighbour)
{
    cOutlineExpansionState state;
    state.capture(paths({{1}, {1, 0}, {4}}));
    // Row 2 was collapsed, so after the swap row 1 is, while the child (1, 0) travels along to (2,
    // 0).
    state.rowShifting(path({1}), ShiftDirection::Down);
    EXPECT_EQ(state.expandedRows(), paths({{2}, {4}, {2, 0}}));
    state.rowShifting(path({2}), ShiftDirection::Up);
    EXPECT_EQ(state.expandedRows(), paths({{1}, {4}, {1, 0}}));
    state.rowShifting(path({0}), ShiftDirection::Up);
    EXPECT_EQ(state.expandedRows(), paths({{1}, {4}, {1, 0}})) << "the first row has no upper neighbour";
}

TEST(OutlineExpansionState, ChangesAtTheRootMoveNothing)
{
    cOutlineExpansionState state;
    state.capture(paths({{0}, {1}}));
    // Neither path names a row among siblings, so no index can move.
    state.rowsInserting(kRootPath, 1);
    state.rowsRemoving(kEmptyPath, 1);
    EXPECT_EQ(state.expandedRows(), paths({{0}, {1}}));
}
