#include "geometry/cTriangleRayIndex.h"

#include "core/cPartitionedRunnable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

namespace kwrGeometry
{

namespace
{

constexpr int kBins = 16;
// A leaf holds at most this many triangles.
constexpr uint32_t kMaxLeafSize = 4;
// Below this depth the heuristic cuts; deeper, ranges are halved by count, which
// ends within 32 more levels.
constexpr uint32_t kHeuristicDepth = 60;
// Binning looks at every k-th triangle of larger ranges, so the first levels,
// which run on one thread, cost little more than sorting the triangles aside.
constexpr uint32_t kSampledRange = 32768;
// Nodes a builder takes from the shared array at a time.
constexpr uint32_t kNodeBlock = 1024;

struct sBox
{
    std::array<float, 3> mMinimum{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::max()};
    std::array<float, 3> mMaximum{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max()};

    void grow(std::array<float, 3> const& minimum, std::array<float, 3> const& maximum)
    {
        for (int i = 0; i < 3; ++i)
        {
            mMinimum[i] = std::min(mMinimum[i], minimum[i]);
            mMaximum[i] = std::max(mMaximum[i], maximum[i]);
        }
    }
    void grow(sBox const& other) { grow(other.mMinimum, other.mMaximum); }
    bool isEmpty() const { return mMinimum[0] > mMaximum[0]; }
    float halfArea() const
    {
        if (isEmpty())
            return 0.0f;
        float const x = mMaximum[0] - mMinimum[0], y = mMaximum[1] - mMinimum[1],
                    z = mMaximum[2] - mMinimum[2];
        return x * y + y * z + z * x;
    }
};

struct sRange
{
    uint32_t mNode;
    uint32_t mBegin;
    uint32_t mEnd;
    uint32_t mDepth;
};

} // namespace

// Cuts ranges of the triangle order into nodes. The first levels run on the
// calling thread until the ranges are small enough to share out; the rest run
// on the workers, each taking the next range left.
class cTriangleRayIndex::cBuilder : public zopCore::cPartitionedRunnable
{
public:
    cBuilder(std::vector<sTriangle> const& triangles, uint32_t workers, std::vector<sNode>& nodes,
             std::vector<uint32_t>& order)
        : cPartitionedRunnable(static_cast<uint8_t>(std::clamp<uint32_t>(workers, 1, 64)),
                               "TriangleRayIndexBuilder"),
          mNodes(nodes), mOrder(order)
    {
        auto const count = static_cast<uint32_t>(triangles.size());
        mItems.resize(count);
        for (uint32_t k = 0; k < count; ++k)
        {
            sItem& item = mItems[k];
            for (Vector3 const* corner : {&triangles[k].a, &triangles[k].b, &triangles[k].c})
                item.mBox.grow({corner->x, corner->y, corner->z}, {corner->x, corner->y, corner->z});
            for (int i = 0; i < 3; ++i)
                item.mCentre[i] = 0.5f * (item.mBox.mMinimum[i] + item.mBox.mMaximum[i]);
            item.mRank = k;
        }
        // At most 2 n - 1 nodes, plus the unused tails of the workers' blocks.
        // Left as it comes: only the pages the nodes reach are ever touched.
        mNodeSpace = std::make_unique_for_overwrite<sNode[]>(
            2 * uint64_t{count} + uint64_t{kNodeBlock} * (getPartitionCount() + 1));
    }

    void build()
    {
        mAllocated = 1;
        uint32_t const shareBelow = getPartitionCount() == 1
                                        ? std::numeric_limits<uint32_t>::max()
                                        : std::max<uint32_t>(4096, count() / (16 * getPartitionCount()));
        sAllocator allocator;
        std::vector<sRange> pending{{0, 0, count(), 0}};
        while (!pending.empty())
        {
            sRange const range = pending.back();
            pending.pop_back();
            if (range.mEnd - range.mBegin < shareBelow)
            {
                mShared.push_back(range);
                continue;
            }
            for (sRange const& child : split(range, allocator))
                pending.push_back(child);
        }
        // Largest first, so that no worker starts a big range last.
        std::sort(mShared.begin(), mShared.end(),
                  [](sRange const& a, sRange const& b) { return a.mEnd - a.mBegin > b.mEnd - b.mBegin; });
        if (getPartitionCount() == 1)
            runPartition(0);
        else
            run();
        release(allocator);
        mNodes.assign(mNodeSpace.get(), mNodeSpace.get() + mAllocated.load());
        mOrder.resize(mItems.size());
        for (size_t k = 0; k < mItems.size(); ++k)
            mOrder[k] = mItems[k].mRank;
    }

protected:
    void prepare() override {}
    void runPartition(int) override
    {
        sAllocator allocator;
        for (size_t next = mNext++; next < mShared.size(); next = mNext++)
        {
            std::vector<sRange> pending{mShared[next]};
            while (!pending.empty())
            {
                sRange const range = pending.back();
                pending.pop_back();
                for (sRange const& child : split(range, allocator))
                    pending.push_back(child);
            }
        }
        release(allocator);
    }
    void finish() override {}

private:
    // A triangle's box, the box's centre and the triangle's rank.
    struct sItem
    {
        sBox mBox;
        std::array<float, 3> mCentre;
        uint32_t mRank;
    };

    uint32_t count() const { return static_cast<uint32_t>(mItems.size()); }

    struct sAllocator
    {
        uint32_t mNext = 0;
        uint32_t mEnd = 0;
    };

    // Clears the allocator's unused nodes, which the finished array holds too.
    void release(sAllocator& allocator)
    {
        std::fill(mNodeSpace.get() + allocator.mNext, mNodeSpace.get() + allocator.mEnd, sNode{});
        allocator.mNext = allocator.mEnd;
    }

    uint32_t allocatePair(sAllocator& allocator)
    {
        if (allocator.mNext + 2 > allocator.mEnd)
        {
            release(allocator);
            allocator.mNext = mAllocated.fetch_add(kNodeBlock);
            allocator.mEnd = allocator.mNext + kNodeBlock;
        }
        uint32_t const first = allocator.mNext;
        allocator.mNext += 2;
        return first;
    }

    struct sChildren
    {
        std::array<sRange, 2> mRanges;
        int mCount = 0;

        sRange const* begin() const { return mRanges.data(); }
        sRange const* end() const { return mRanges.data() + mCount; }
    };

    struct sCut
    {
        int mAxis = -1;
        int mBin = 0;
        float mCost = std::numeric_limits<float>::max();
    };

    static int binOf(float centre, float minimum, float scale)
    {
        return std::min(kBins - 1, static_cast<int>((centre - minimum) * scale));
    }

    // The cheapest cut between bins of the centres along any axis, by the
    // surface-area heuristic (a triangle test costs as much as a box test).
    sCut findCut(sRange const& range, sBox const& bounds, sBox const& centres) const
    {
        uint32_t const count = range.mEnd - range.mBegin;
        uint32_t const stride = count > kSampledRange ? count / (kSampledRange / 4) : 1;
        float const area = bounds.halfArea();
        sCut best;
        for (int axis = 0; axis < 3; ++axis)
        {
            float const extent = centres.mMaximum[axis] - centres.mMinimum[axis];
            if (!(extent > 0.0f))
                continue;
            float const scale = static_cast<float>(kBins) * 0.99999f / extent;
            std::array<sBox, kBins> boxes;
            std::array<uint32_t, kBins> counts{};
            for (uint32_t k = range.mBegin; k < range.mEnd; k += stride)
            {
                sItem const& item = mItems[k];
                int const bin = binOf(item.mCentre[axis], centres.mMinimum[axis], scale);
                boxes[bin].grow(item.mBox);
                ++counts[bin];
            }
            std::array<float, kBins> upperArea{};
            std::array<uint32_t, kBins> upperCount{};
            sBox upper;
            uint32_t above = 0;
            for (int bin = kBins - 1; bin > 0; --bin)
            {
                upper.grow(boxes[bin]);
                above += counts[bin];
                upperArea[bin] = upper.halfArea();
                upperCount[bin] = above;
            }
            sBox lower;
            uint32_t below = 0;
            for (int bin = 1; bin < kBins; ++bin)
            {
                lower.grow(boxes[bin - 1]);
                below += counts[bin - 1];
                if (below == 0 || upperCount[bin] == 0)
                    continue;
                float const cost = 1.0f + static_cast<float>(stride) *
                                              (lower.halfArea() * static_cast<float>(below) +
                                               upperArea[bin] * static_cast<float>(upperCount[bin])) /
                                              std::max(area, std::numeric_limits<float>::min());
                if (cost < best.mCost)
                    best = {axis, bin, cost};
            }
        }
        return best;
    }

    static void setBounds(sNode& node, sBox const& box)
    {
        // Padded, so that rounding in the box test never loses a triangle's hit.
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach = std::max({reach, std::fabs(box.mMinimum[i]), std::fabs(box.mMaximum[i])});
        float const pad = reach * 1e-5f + std::numeric_limits<float>::min();
        for (int i = 0; i < 3; ++i)
        {
            node.mMinimum[i] = box.mMinimum[i] - pad;
            node.mMaximum[i] = box.mMaximum[i] + pad;
        }
    }

    // Makes the range's node a leaf or an inner node; returns the children's ranges.
    sChildren split(sRange const& range, sAllocator& allocator)
    {
        uint32_t const count = range.mEnd - range.mBegin;
        sBox bounds, centres;
        for (uint32_t k = range.mBegin; k < range.mEnd; ++k)
        {
            sItem const& item = mItems[k];
            bounds.grow(item.mBox);
            centres.grow(item.mCentre, item.mCentre);
        }
        sNode& node = mNodeSpace[range.mNode];
        setBounds(node, bounds);
        sCut const cut =
            range.mDepth < kHeuristicDepth && count > 1 ? findCut(range, bounds, centres) : sCut{};
        if (count <= kMaxLeafSize && (cut.mAxis < 0 || cut.mCost >= static_cast<float>(count)))
        {
            node.mIndex = range.mBegin;
            node.mCount = count;
            return {};
        }
        auto const first = mItems.begin() + range.mBegin, last = mItems.begin() + range.mEnd;
        auto middle = first;
        if (cut.mAxis >= 0)
        {
            float const minimum = centres.mMinimum[cut.mAxis];
            float const scale =
                static_cast<float>(kBins) * 0.99999f / (centres.mMaximum[cut.mAxis] - minimum);
            middle = std::partition(first, last,
                                    [&](sItem const& item)
                                    { return binOf(item.mCentre[cut.mAxis], minimum, scale) < cut.mBin; });
        }
        if (middle == first || middle == last)
        {
            // No cut (or a sampled one that left a side empty): halves by count
            // along the widest spread of the centres.
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (centres.mMaximum[i] - centres.mMinimum[i] >
                    centres.mMaximum[axis] - centres.mMinimum[axis])
                    axis = i;
            middle = first + count / 2;
            std::nth_element(first, middle, last,
                             [&](sItem const& a, sItem const& b)
                             { return a.mCentre[axis] < b.mCentre[axis]; });
        }
        uint32_t const children = allocatePair(allocator);
        node.mIndex = children;
        node.mCount = 0;
        auto const cutAt = static_cast<uint32_t>(middle - mItems.begin());
        sChildren result;
        result.mRanges = {sRange{children + 1, cutAt, range.mEnd, range.mDepth + 1},
                          sRange{children, range.mBegin, cutAt, range.mDepth + 1}};
        result.mCount = 2;
        return result;
    }

    std::vector<sNode>& mNodes;
    std::unique_ptr<sNode[]> mNodeSpace;
    std::vector<uint32_t>& mOrder;
    // The triangles' boxes, kept in the order the cuts sort them into.
    std::vector<sItem> mItems;
    std::vector<sRange> mShared;
    std::atomic<size_t> mNext = 0;
    std::atomic<uint32_t> mAllocated = 0;
};

cTriangleRayIndex::cTriangleRayIndex(std::vector<sTriangle> const& triangles, uint32_t workers)
{
    if (triangles.empty())
        return;
    std::vector<uint32_t> order;
    cBuilder(triangles, workers, mNodes, order).build();
    mRanks = std::move(order);
    mTriangles.reserve(mRanks.size());
    for (uint32_t rank : mRanks)
        mTriangles.push_back(triangles[rank]);
}

size_t cTriangleRayIndex::getMemorySize() const
{
    return mNodes.capacity() * sizeof(sNode) + mTriangles.capacity() * sizeof(sTriangle) +
           mRanks.capacity() * sizeof(uint32_t);
}

} // namespace kwrGeometry
