#include "geometry/cTriangleRayIndex.h"

#include "core/cPartitionedRunnable.h"
#include "core/cSharedWork.h"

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

constexpr uint32_t kBins = 16;
// A leaf holds at most this many triangles.
constexpr uint32_t kMaxLeafSize = 4;
// Below this depth the heuristic cuts; deeper, ranges are halved by count, which
// ends within 32 more levels.
constexpr uint32_t kHeuristicDepth = 60;
// Binning looks at every k-th triangle of larger ranges, so the first levels
// cost little more than sorting the triangles aside.
constexpr uint32_t kSampledRange = 32768;
// Nodes a builder takes from the shared array at a time.
constexpr uint32_t kNodeBlock = 1024;
// Ranges smaller than this stay with the worker that cut them.
constexpr uint32_t kSharedRange = 2048;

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
    void grow(std::array<float, 3> const& point) { grow(point, point); }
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

// A range of the triangle order with the node it becomes, its depth, the box of
// its triangles and the box of their centres.
struct sRange
{
    uint32_t mNode;
    uint32_t mBegin;
    uint32_t mEnd;
    uint32_t mDepth;
    sBox mBounds;
    sBox mCentres;

    uint32_t size() const { return mEnd - mBegin; }
};

using sTriangle = cTriangleRayIndex::sTriangle;

// A node of the binary tree the builder cuts. A leaf when mCount > 0: the
// triangles mIndex to mIndex + mCount - 1 of the builder's order. Else the
// children are the nodes mIndex and mIndex + 1.
struct sBinaryNode
{
    sBox mBox;
    uint32_t mIndex;
    uint32_t mCount;
};

// Cuts ranges of the triangle order into a binary tree. The workers start from
// the whole range and share their work (the second child of a cut goes to a
// waiting worker), so that every worker is busy from the second level on.
class cBuilder : public zopCore::cPartitionedRunnable
{
public:
    using sNode = sBinaryNode;

    cBuilder(std::vector<sTriangle> const& triangles, uint32_t workers, std::vector<sNode>& nodes,
             std::vector<uint32_t>& order)
        : cPartitionedRunnable(static_cast<uint8_t>(std::clamp<uint32_t>(workers, 1, 64)),
                               "TriangleRayIndexBuilder"),
          mNodes(nodes), mOrder(order)
    {
        auto const count = static_cast<uint32_t>(triangles.size());
        mItems.resize(count);
        sRange root{0, 0, count, 0, {}, {}};
        for (uint32_t k = 0; k < count; ++k)
        {
            sItem& item = mItems[k];
            for (Vector3 const* corner : {&triangles[k].a, &triangles[k].b, &triangles[k].c})
                item.mBox.grow(std::array<float, 3>{corner->x, corner->y, corner->z});
            for (int i = 0; i < 3; ++i)
                item.mCentre[i] = 0.5f * (item.mBox.mMinimum[i] + item.mBox.mMaximum[i]);
            item.mRank = k;
            root.mBounds.grow(item.mBox);
            root.mCentres.grow(item.mCentre);
        }
        mWork.reset({root});
        // At most 2 n - 1 nodes, plus the unused tails of the workers' blocks.
        // Left as it comes: only the pages the nodes reach are ever touched.
        mNodeSpace = std::make_unique_for_overwrite<sNode[]>(
            2 * uint64_t{count} + uint64_t{kNodeBlock} * (getPartitionCount() + 1));
    }

    void build()
    {
        mAllocated = 1;
        if (getPartitionCount() == 1)
            runPartition(0);
        else
            run();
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
        mWork.work(
            [&](sRange const& range, auto const& keep)
            {
                sChildren const children = split(range, allocator);
                if (children.mCount == 0)
                    return;
                keep(children.mRanges[0], false);
                keep(children.mRanges[1], children.mRanges[1].size() >= kSharedRange);
            });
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
    };

    // What falls into one bin: the triangles' box, their centres' box, how many.
    struct sBin
    {
        sBox mBounds;
        sBox mCentres;
        uint32_t mCount = 0;
    };

    // The cheapest cut, with the two sides' boxes when every triangle was binned.
    struct sCut
    {
        int mAxis = -1;
        int mBin = 0;
        int mBins = 0;
        float mCost = std::numeric_limits<float>::max();
        sBin mLower;
        sBin mUpper;
    };

    static int binOf(float centre, float minimum, float scale, int bins)
    {
        return std::min(bins - 1, static_cast<int>((centre - minimum) * scale));
    }

    // The cheapest cut between bins of the centres along any axis, by the
    // surface-area heuristic (a triangle test costs as much as a box test). One
    // pass bins along all three axes; small ranges use fewer bins.
    sCut findCut(sRange const& range, uint32_t stride) const
    {
        int const binCount = static_cast<int>(std::clamp<uint32_t>(range.size() / 4, 4, kBins));
        std::array<float, 3> scale{};
        for (int axis = 0; axis < 3; ++axis)
        {
            float const extent = range.mCentres.mMaximum[axis] - range.mCentres.mMinimum[axis];
            scale[axis] = extent > 0.0f ? static_cast<float>(binCount) * 0.99999f / extent : 0.0f;
        }
        std::array<std::array<sBin, kBins>, 3> bins;
        for (uint32_t k = range.mBegin; k < range.mEnd; k += stride)
        {
            sItem const& item = mItems[k];
            for (int axis = 0; axis < 3; ++axis)
            {
                sBin& bin = bins[axis][binOf(item.mCentre[axis], range.mCentres.mMinimum[axis], scale[axis],
                                             binCount)];
                bin.mBounds.grow(item.mBox);
                bin.mCentres.grow(item.mCentre);
                ++bin.mCount;
            }
        }
        float const area = std::max(range.mBounds.halfArea(), std::numeric_limits<float>::min());
        sCut best;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (scale[axis] == 0.0f)
                continue;
            // The area and count above each cut, gathered from the top.
            std::array<float, kBins> upperArea{};
            std::array<uint32_t, kBins> upperCount{};
            sBox upper;
            uint32_t above = 0;
            for (int bin = binCount - 1; bin > 0; --bin)
            {
                upper.grow(bins[axis][bin].mBounds);
                above += bins[axis][bin].mCount;
                upperArea[bin] = upper.halfArea();
                upperCount[bin] = above;
            }
            sBox lower;
            uint32_t below = 0;
            for (int bin = 1; bin < binCount; ++bin)
            {
                lower.grow(bins[axis][bin - 1].mBounds);
                below += bins[axis][bin - 1].mCount;
                if (below == 0 || upperCount[bin] == 0)
                    continue;
                float const cost = 1.0f + static_cast<float>(stride) *
                                              (lower.halfArea() * static_cast<float>(below) +
                                               upperArea[bin] * static_cast<float>(upperCount[bin])) /
                                              area;
                if (cost < best.mCost)
                {
                    best.mAxis = axis;
                    best.mBin = bin;
                    best.mCost = cost;
                }
            }
        }
        if (best.mAxis >= 0)
        {
            best.mBins = binCount;
            for (int bin = 0; bin < binCount; ++bin)
            {
                sBin const& from = bins[best.mAxis][bin];
                sBin& side = bin < best.mBin ? best.mLower : best.mUpper;
                side.mBounds.grow(from.mBounds);
                side.mCentres.grow(from.mCentres);
                side.mCount += from.mCount;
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
            node.mBox.mMinimum[i] = box.mMinimum[i] - pad;
            node.mBox.mMaximum[i] = box.mMaximum[i] + pad;
        }
    }

    // The boxes of a range's triangles and centres, gathered from its items.
    void gather(sRange& range) const
    {
        range.mBounds = {};
        range.mCentres = {};
        for (uint32_t k = range.mBegin; k < range.mEnd; ++k)
        {
            range.mBounds.grow(mItems[k].mBox);
            range.mCentres.grow(mItems[k].mCentre);
        }
    }

    // Makes the range's node a leaf or an inner node; returns the children's ranges.
    sChildren split(sRange const& range, sAllocator& allocator)
    {
        sNode& node = mNodeSpace[range.mNode];
        setBounds(node, range.mBounds);
        uint32_t const count = range.size();
        // Four triangles are met in one go, for about the cost of a box: a leaf
        // takes up to four.
        if (count <= kMaxLeafSize)
        {
            node.mIndex = range.mBegin;
            node.mCount = count;
            return {};
        }
        uint32_t const stride = count > kSampledRange ? count / (kSampledRange / 4) : 1;
        sCut const cut = range.mDepth < kHeuristicDepth ? findCut(range, stride) : sCut{};
        auto const first = mItems.begin() + range.mBegin, last = mItems.begin() + range.mEnd;
        auto middle = first;
        if (cut.mAxis >= 0)
        {
            float const minimum = range.mCentres.mMinimum[cut.mAxis];
            float const scale =
                static_cast<float>(cut.mBins) * 0.99999f / (range.mCentres.mMaximum[cut.mAxis] - minimum);
            middle = std::partition(
                first, last,
                [&](sItem const& item)
                { return binOf(item.mCentre[cut.mAxis], minimum, scale, cut.mBins) < cut.mBin; });
        }
        // Known from the bins when every triangle was binned.
        bool gathered = cut.mAxis >= 0 && stride == 1;
        if (middle == first || middle == last)
        {
            // No cut (or a sampled one that left a side empty): halves by count
            // along the widest spread of the centres.
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (range.mCentres.mMaximum[i] - range.mCentres.mMinimum[i] >
                    range.mCentres.mMaximum[axis] - range.mCentres.mMinimum[axis])
                    axis = i;
            middle = first + count / 2;
            std::nth_element(first, middle, last,
                             [&](sItem const& a, sItem const& b)
                             { return a.mCentre[axis] < b.mCentre[axis]; });
            gathered = false;
        }
        uint32_t const children = allocatePair(allocator);
        node.mIndex = children;
        node.mCount = 0;
        auto const cutAt = static_cast<uint32_t>(middle - mItems.begin());
        sChildren result;
        result.mRanges = {sRange{children, range.mBegin, cutAt, range.mDepth + 1, {}, {}},
                          sRange{children + 1, cutAt, range.mEnd, range.mDepth + 1, {}, {}}};
        result.mCount = 2;
        if (gathered)
        {
            result.mRanges[0].mBounds = cut.mLower.mBounds;
            result.mRanges[0].mCentres = cut.mLower.mCentres;
            result.mRanges[1].mBounds = cut.mUpper.mBounds;
            result.mRanges[1].mCentres = cut.mUpper.mCentres;
        }
        else
            for (sRange& child : result.mRanges)
                gather(child);
        return result;
    }

    std::vector<sNode>& mNodes;
    std::unique_ptr<sNode[]> mNodeSpace;
    std::vector<uint32_t>& mOrder;
    // The triangles' boxes, kept in the order the cuts sort them into.
    std::vector<sItem> mItems;
    std::atomic<uint32_t> mAllocated = 0;
    zopCore::cSharedWork<sRange> mWork;
};

// Stores a binary tree four-wide: a node takes the children of its largest
// inner children until it has four, and each leaf's triangles become a packet.
// Nodes and packets are laid out depth first, so a subtree lies together.
class cCollapse
{
public:
    using sNode = cTriangleRayIndex::sNode;
    using sPacket = cTriangleRayIndex::sPacket;

    cCollapse(std::vector<sBinaryNode> const& binary, std::vector<uint32_t> const& order,
              std::vector<sTriangle> const& triangles, std::vector<sNode>& nodes,
              std::vector<sPacket>& packets)
        : mBinary(binary), mOrder(order), mTriangles(triangles), mNodes(nodes), mPackets(packets)
    {
        mNodes.reserve(binary.size() / 3 + 1);
        mPackets.reserve(binary.size() / 2 + 1);
        mNodes.emplace_back();
        // The root is always a node, with a single child when the tree is one leaf.
        if (binary.front().mCount > 0)
            fill(0, {0}, 1);
        else
            fill(0, {binary.front().mIndex, binary.front().mIndex + 1}, 2);
    }

private:
    static constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

    float area(uint32_t binary) const { return mBinary[binary].mBox.halfArea(); }

    void fill(uint32_t node, std::array<uint32_t, cTriangleRayIndex::kWidth> children, int count)
    {
        for (;;)
        {
            // Opens the inner child of the largest box.
            int widest = -1;
            for (int k = 0; k < count; ++k)
                if (mBinary[children[k]].mCount == 0 &&
                    (widest < 0 || area(children[k]) > area(children[widest])))
                    widest = k;
            if (widest < 0 || count == cTriangleRayIndex::kWidth)
                break;
            uint32_t const first = mBinary[children[widest]].mIndex;
            std::copy_backward(children.begin() + widest + 1, children.begin() + count,
                               children.begin() + count + 1);
            children[widest] = first;
            children[widest + 1] = first + 1;
            ++count;
        }
        for (int lane = 0; lane < cTriangleRayIndex::kWidth; ++lane)
        {
            sBox const box = lane < count ? mBinary[children[lane]].mBox : sBox{};
            for (int i = 0; i < 3; ++i)
            {
                // An unused lane's empty box: minimum above maximum, met by no ray.
                mNodes[node].mBounds[lane / 4][i][lane % 4] =
                    lane < count ? box.mMinimum[i] : std::numeric_limits<float>::infinity();
                mNodes[node].mBounds[lane / 4][3 + i][lane % 4] =
                    lane < count ? box.mMaximum[i] : -std::numeric_limits<float>::infinity();
            }
            mNodes[node].mChild[lane] = lane < count ? 0 : cTriangleRayIndex::kLeaf;
        }
        for (int lane = 0; lane < count; ++lane)
            mNodes[node].mChild[lane] = place(children[lane]);
    }

    // The child code of a binary node, its node or packet made.
    uint32_t place(uint32_t binary)
    {
        sBinaryNode const& source = mBinary[binary];
        if (source.mCount > 0)
        {
            sPacket& packet = mPackets.emplace_back();
            for (uint32_t lane = 0; lane < 4; ++lane)
            {
                bool const used = lane < source.mCount;
                uint32_t const rank = used ? mOrder[source.mIndex + lane] : 0;
                sTriangle const& triangle = mTriangles[rank];
                int corner = 0;
                for (Vector3 const* p : {&triangle.a, &triangle.b, &triangle.c})
                {
                    for (int i = 0; i < 3; ++i)
                        packet.mCorners[corner * 3 + i][lane] = used ? (*p)[i] : kNotANumber;
                    ++corner;
                }
                packet.mRank[lane] = used ? rank : std::numeric_limits<uint32_t>::max();
            }
            return cTriangleRayIndex::kLeaf | static_cast<uint32_t>(mPackets.size() - 1);
        }
        auto const node = static_cast<uint32_t>(mNodes.size());
        mNodes.emplace_back();
        fill(node, {source.mIndex, source.mIndex + 1}, 2);
        return node;
    }

    std::vector<sBinaryNode> const& mBinary;
    std::vector<uint32_t> const& mOrder;
    std::vector<sTriangle> const& mTriangles;
    std::vector<sNode>& mNodes;
    std::vector<sPacket>& mPackets;
};

} // namespace

cTriangleRayIndex::cTriangleRayIndex(std::vector<sTriangle> const& triangles, uint32_t workers)
{
    if (triangles.empty())
        return;
    std::vector<sBinaryNode> binary;
    std::vector<uint32_t> order;
    cBuilder(triangles, workers, binary, order).build();
    cCollapse(binary, order, triangles, mNodes, mPackets);
    mTriangleCount = static_cast<uint32_t>(triangles.size());
}

size_t cTriangleRayIndex::getMemorySize() const
{
    return mNodes.capacity() * sizeof(sNode) + mPackets.capacity() * sizeof(sPacket);
}

} // namespace kwrGeometry
