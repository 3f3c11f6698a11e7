#include "ui/cOutlineExpansionState.h"

#include <algorithm>
#include <optional>

namespace zopUI
{
namespace
{
// Whether path lies at or below a row of parent's children (parent given by
// its first depth indices).
bool isBelow(IndexPath const& path, IndexPath const& first, size_t depth)
{
    return path.size() > depth && std::equal(first.begin(), first.begin() + depth, path.begin());
}
} // namespace

void cOutlineExpansionState::capture(std::vector<IndexPath> const& expandedRows)
{
    mExpanded = std::set<IndexPath>(expandedRows.begin(), expandedRows.end());
}

template <typename Move>
void cOutlineExpansionState::moveSiblings(IndexPath const& first, Move move)
{
    if (first.isEmpty() || first == kRootPath)
        return;
    size_t const depth = first.size() - 1;
    std::set<IndexPath> moved;
    for (IndexPath path : mExpanded)
    {
        if (isBelow(path, first, depth))
        {
            std::optional<size_t> const index = move(path.getIndex(depth));
            if (!index)
                continue;
            path[depth] = *index;
        }
        moved.insert(std::move(path));
    }
    mExpanded = std::move(moved);
}

void cOutlineExpansionState::rowsInserting(IndexPath const& first, size_t count)
{
    size_t const start = first.isEmpty() ? 0 : first.back();
    moveSiblings(
        first, [&](size_t index) -> std::optional<size_t> { return index >= start ? index + count : index; });
}

void cOutlineExpansionState::rowsRemoving(IndexPath const& first, size_t count)
{
    size_t const start = first.isEmpty() ? 0 : first.back();
    moveSiblings(first,
                 [&](size_t index) -> std::optional<size_t>
                 {
                     if (index < start)
                         return index;
                     if (index < start + count)
                         return std::nullopt;
                     return index - count;
                 });
}

void cOutlineExpansionState::rowShifting(IndexPath const& row, ShiftDirection direction)
{
    if (row.isEmpty() || row == kRootPath)
        return;
    size_t const index = row.back();
    if (direction == ShiftDirection::Up && index == 0)
        return;
    size_t const neighbour = direction == ShiftDirection::Up ? index - 1 : index + 1;
    moveSiblings(row,
                 [&](size_t at) -> std::optional<size_t> {
                     return at == index ? neighbour : at == neighbour ? index : at;
                 });
}

} // namespace zopUI
