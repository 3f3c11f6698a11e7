#pragma once

#include "ui/cTableDataSource.h"

#include <set>
#include <vector>

namespace zopUI
{

// The expanded rows of an outline, recorded before its data source changes the
// tree's shape and moved with the rows whose paths change, so that the outline
// can expand the same rows again after it reloaded. Rows that go away take
// their records (and those of their subtrees) with them, so a row that takes
// over a removed row's index is not expanded in its place.
class cOutlineExpansionState
{
public:
    void capture(std::vector<IndexPath> const& expandedRows);
    void clear() { mExpanded.clear(); }
    bool isEmpty() const { return mExpanded.empty(); }

    // Rows about to be inserted at first: the later siblings and their
    // subtrees move down by count.
    void rowsInserting(IndexPath const& first, size_t count);
    // Rows about to be removed: their records go, the later siblings move up.
    void rowsRemoving(IndexPath const& first, size_t count);
    // A row about to change places with its neighbour (Down: the next one).
    void rowShifting(IndexPath const& row, ShiftDirection direction);

    // The rows to expand, parents before children.
    std::vector<IndexPath> expandedRows() const { return {mExpanded.begin(), mExpanded.end()}; }

private:
    // Rewrites the index at the depth of first of every record below first's
    // parent; the function answers the new index, or false to drop the record.
    template <typename Move>
    void moveSiblings(IndexPath const& first, Move move);

    std::set<IndexPath> mExpanded;
};

} // namespace zopUI
