#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>

namespace kwrGeometry
{

// Asks for the pages of a large array's memory in huge pages where the system
// offers them on request: the first touch of each small page costs more than
// writing it, and a build's work arrays are written once, whole. The whole huge
// pages within the range only; a smaller range is left as it is.
inline void adviseHugePages(void const* data, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    auto const start = reinterpret_cast<uintptr_t>(data);
    uintptr_t const first = (start + kHugePage - 1) / kHugePage * kHugePage,
                    last = (start + bytes) / kHugePage * kHugePage;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace kwrGeometry
