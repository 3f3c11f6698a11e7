#pragma once

#include "core/cPartitionedRunnable.h"
#include "geometry/HugePages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <malloc.h>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace kwrGeometry
{

// Runs job(part) for every part in [0, parts), on the shared pool's threads when
// there are two or more.
class cParallelParts : public zopCore::cPartitionedRunnable
{
public:
    cParallelParts(uint32_t parts, std::function<void(uint32_t)> job)
        : cPartitionedRunnable(static_cast<uint8_t>(parts), "GeometryParts"), mJob(std::move(job))
    {
    }

protected:
    void prepare() override {}
    void runPartition(int index) override { mJob(static_cast<uint32_t>(index)); }
    void finish() override {}

private:
    std::function<void(uint32_t)> mJob;
};

inline void runParts(uint32_t parts, std::function<void(uint32_t)> job)
{
    cParallelParts(parts, std::move(job)).run();
}

// Gives the free pages of every heap of the process back to the system. A
// build on the pool's threads frees its work arrays into those threads' own
// heaps, which keep the pages otherwise: the process would hold more after a
// build on four workers than after the same build on one.
inline void returnFreedMemory()
{
    malloc_trim(0);
}

// Runs job(piece) for every piece in [0, pieces) on up to `parts` threads of
// the shared pool, each taking the next piece left, so that a thread the
// machine holds back delays only the piece it has.
inline void runPieces(uint32_t parts, uint32_t pieces, std::function<void(uint32_t)> const& job)
{
    std::atomic<uint32_t> next = 0;
    runParts(std::clamp<uint32_t>(pieces, 1, parts),
             [&](uint32_t)
             {
                 for (uint32_t piece; (piece = next++) < pieces;)
                     job(piece);
             });
}

// The part-th of parts nearly equal pieces of [begin, end).
inline std::pair<uint32_t, uint32_t> pieceOf(uint32_t begin, uint32_t end, uint32_t part, uint32_t parts)
{
    uint64_t const size = end - begin;
    return {begin + static_cast<uint32_t>(size * part / parts),
            begin + static_cast<uint32_t>(size * (part + 1) / parts)};
}

// Has the pages under the first `count` elements of an array's reserved space
// made ready on `parts` workers, each over a piece of it: the threads that
// then write the array meet no fault at every page. A kernel that cannot do it leaves the faults to the
// writes.
template <typename Array>
void populate(Array const& array, size_t count, uint32_t parts)
{
    auto const page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto const start = reinterpret_cast<uintptr_t>(array.data());
    uintptr_t const first = (start + page - 1) / page * page,
                    last = (start + count * sizeof(typename Array::value_type)) / page * page;
    if (last < first + 2 * parts * page)
        return;
    auto const pages = static_cast<uint32_t>((last - first) / page);
    adviseHugePages(array.data(), count * sizeof(typename Array::value_type));
    runParts(parts,
             [&](uint32_t part)
             {
                 auto const [begin, end] = pieceOf(0, pages, part, parts);
                 madvise(reinterpret_cast<void*>(first + begin * page), (end - begin) * page,
                         MADV_POPULATE_WRITE);
             });
}

} // namespace kwrGeometry
