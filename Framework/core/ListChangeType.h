#pragma once

#include <cstdint>
#include <limits>

namespace zopCore
{

// The kind of change passed with list-change events.
enum ListChangeType : int
{
    kListChangeAdded = 0,
    kListChangeRemoved = 1,
    kListChangeChanged = 2,
    kListChangeAllRemoved = 3,
};

// Some lists announce "all removed" as kListChangeAllRemoved, others as
// kListChangeRemoved with the largest unsigned index; listeners that may hear
// both ask this.
inline bool isAllRemoved(ListChangeType type, uint64_t index)
{
    return type == kListChangeAllRemoved ||
           (type == kListChangeRemoved && index == std::numeric_limits<uint64_t>::max());
}

} // namespace zopCore
