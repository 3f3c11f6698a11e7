#include "geometry/cTriangleRayIndex.h"

#include "geometry/ParallelParts.h"
#include "geometry/UnsetVector.h"

#include "core/cExceptionBase.h"
#include "core/cSharedWork.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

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
// Spans of at least this many groups may go to another worker.
constexpr uint32_t kSharedGroups = 64;
// Groups are cut apart by their boxes until a side holds fewer triangles than
// this; below, the triangles are cut across their groups.
constexpr uint32_t kGroupedRange = 1024;
// Ranges at least this large are cut by all workers together, before the
// workers take the subtrees below them.
constexpr uint32_t kJointRange = 65536;
// The pieces a pass over many items is cut into, taken by the workers one at a
// time: more than the workers, so that one the machine holds back delays only
// a small piece, and the same for any number of workers.
constexpr uint32_t kPieces = 64;
// The wide levels the calling thread lays out before the workers collapse the
// subtrees below them.
constexpr int kJointLevels = 2;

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
// its triangles and the box of their centres (doubled, as the builder's items
// keep them).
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
using Lanes = cTriangleRayIndex::Lanes;

// A node of the binary tree the builder cuts. A leaf when mCount > 0: its
// mCount triangles, from mIndex of the builder's order while it cuts, in the
// packet mIndex once the packets are made. Else the children are the nodes
// mIndex and mIndex + 1.
struct sBinaryNode
{
    sBox mBox;
    uint32_t mIndex;
    uint32_t mCount;
};

using BinaryNodes = UnsetVector<sBinaryNode>;
using sPacket = cTriangleRayIndex::sPacket;

// The packet of up to four triangles given by their ranks, with their tags
// when there are any; the unused lanes' corners are not numbers. `cornersOf`
// gives a rank's corners.
template <typename CornersOf>
void makePacket(sPacket& packet, std::array<uint32_t, 4> const& ranks, uint32_t count,
                CornersOf const& cornersOf, std::vector<uint32_t> const* tags)
{
    for (uint32_t slot = 0; slot < 4; ++slot)
    {
        bool const used = slot < count;
        sTriangle const triangle = used ? cornersOf(ranks[slot]) : sTriangle{};
        int corner = 0;
        for (Vector3 const* p : {&triangle.a, &triangle.b, &triangle.c})
        {
            for (int i = 0; i < 3; ++i)
                packet.mCorners[corner * 3 + i][slot] =
                    used ? (*p)[i] : std::numeric_limits<float>::quiet_NaN();
            ++corner;
        }
        packet.mRank[slot] = used ? ranks[slot] : std::numeric_limits<uint32_t>::max();
        packet.mTag[slot] = used && tags ? (*tags)[ranks[slot]] : 0;
    }
}

// Cuts ranges of the triangle order into a binary tree. The workers start from
// the whole range and share their work (the second child of a cut goes to a
// waiting worker), so that every worker is busy from the second level on.
class cBuilder : public zopCore::cPartitionedRunnable
{
public:
    using sNode = sBinaryNode;

    cBuilder(std::vector<sTriangle> const& triangles, std::vector<uint32_t> const* tags,
             cTriangleRayIndex::CornersOfRank const* corners, uint32_t workers, BinaryNodes& nodes)
        : cPartitionedRunnable(static_cast<uint8_t>(std::clamp<uint32_t>(workers, 1, 64)),
                               "TriangleRayIndexBuilder"),
          mNodes(nodes), mTriangles(triangles), mTags(tags), mCorners(corners)
    {
        auto const count = static_cast<uint32_t>(triangles.size());
        mItems.resize(count);
        populate(mItems, count, getPartitionCount());
        mRoot = {0, 0, count, 0, {}, {}};
        // At most 2 n - 1 nodes, plus the unused tails of the workers' blocks.
        // Left unset: only the pages the nodes reach are ever touched.
        mNodes.resize(2 * size_t{count} + size_t{kNodeBlock} * (getPartitionCount() + 1));
        adviseHugePages(mNodes.data(), mNodes.size() * sizeof(sBinaryNode));
    }

    // Cuts the tree, then makes the leaves' packets in the order of the
    // triangles (the order of a walk depth first) and points each leaf at its
    // packet.
    // With groups (the first rank of each, ascending), the groups are cut
    // apart first, by their boxes, and then each group's triangles. With the
    // corners read from the caller's store, the triangles (when `owned`) are
    // let go once the items have their boxes: nothing reads them after.
    void build(std::vector<sPacket>& packets, std::vector<uint32_t> const* groups,
               std::vector<sTriangle>* owned)
    {
        mAllocated = 1;
        std::vector<sRange> ranges;
        if (groups)
            ranges = cutGroups(*groups);
        if (ranges.empty())
        {
            mAllocated = 1;
            setItems();
            ranges = cutJointly();
        }
        if (mCorners && owned)
            *owned = std::vector<sTriangle>();
        mWork.reset(std::move(ranges));
        if (getPartitionCount() == 1)
            runPartition(0);
        else
            run();
        mNodes.resize(mAllocated.load());
        makePackets(packets);
    }

    // Frees the triangles when `owned` names them: the packets hold their
    // copies.
    void release(std::vector<sTriangle>* owned)
    {
        if (owned)
            *owned = std::vector<sTriangle>();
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
    }
    void finish() override {}

private:
    static constexpr uint32_t kNoLeaf = 0xffffffffu;

    // A triangle's box and rank, two to a cache line, and the leaf whose
    // triangles begin at it (or kNoLeaf). Cuts go by the box's centre doubled,
    // the sum of its corners: doubling is exact, so the cuts are those of the
    // centres themselves.
    struct alignas(32) sItem
    {
        sBox mBox;
        uint32_t mRank;
        uint32_t mLeaf;

        float centre(int axis) const { return mBox.mMinimum[axis] + mBox.mMaximum[axis]; }
        std::array<float, 3> centre() const { return {centre(0), centre(1), centre(2)}; }
    };

    struct sAllocator
    {
        uint32_t mNext = 0;
        uint32_t mEnd = 0;
    };

    uint32_t allocatePair(sAllocator& allocator)
    {
        if (allocator.mNext + 2 > allocator.mEnd)
        {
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

    // What falls into one bin: the triangles' box and how many.
    struct sBin
    {
        sBox mBounds;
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

    // The boxes of a bin by lanes (x, y, z; the fourth lane is not used),
    // grown with the comparisons of sBox::grow.
    struct sLaneBin
    {
        Lanes mMinimum;
        Lanes mMaximum;
        uint32_t mCount;

        static sLaneBin empty()
        {
            return {Lanes{} + std::numeric_limits<float>::max(), Lanes{} - std::numeric_limits<float>::max(),
                    0};
        }
        void grow(Lanes const& minimum, Lanes const& maximum)
        {
            mMinimum = minimum < mMinimum ? minimum : mMinimum;
            mMaximum = mMaximum < maximum ? maximum : mMaximum;
        }
        void grow(sLaneBin const& other)
        {
            grow(other.mMinimum, other.mMaximum);
            mCount += other.mCount;
        }
        // sBox::halfArea by the same operations.
        float halfArea() const
        {
            if (mMinimum[0] > mMaximum[0])
                return 0.0f;
            Lanes const extent = mMaximum - mMinimum;
            return extent[0] * extent[1] + extent[1] * extent[2] + extent[2] * extent[0];
        }
        sBin bin() const
        {
            sBin result;
            result.mCount = mCount;
            for (int i = 0; i < 3; ++i)
            {
                result.mBounds.mMinimum[i] = mMinimum[i];
                result.mBounds.mMaximum[i] = mMaximum[i];
            }
            return result;
        }
    };

    using LaneBins = std::array<std::array<sLaneBin, kBins>, 3>;

    static Lanes lanesAt(sItem const& item, size_t offset)
    {
        Lanes lanes;
        std::memcpy(&lanes, reinterpret_cast<char const*>(&item) + offset, sizeof(Lanes));
        return lanes;
    }

    // Every stride-th item of the range by bins along each axis; only the
    // first binCount bins are set. The bins of the three axes are found by
    // lanes with the operations of binOf.
    LaneBins binItems(sItem const* items, sRange const& range, uint32_t stride,
                      std::array<float, 3> const& scale, int binCount) const
    {
        static_assert(offsetof(sBox, mMaximum) == 3 * sizeof(float));
        static_assert(offsetof(sItem, mBox) + offsetof(sBox, mMaximum) + sizeof(Lanes) <= sizeof(sItem));
        // Two sets of bins, taking the items in turn: neighbouring items mostly
        // fall into the same bin, and each set's update then need not wait for
        // the other's.
        std::array<LaneBins, 2> lanes;
        for (LaneBins& set : lanes)
            for (auto& axis : set)
                std::fill(axis.begin(), axis.begin() + binCount, sLaneBin::empty());
        int set = 0;
        using LaneMask = cTriangleRayIndex::LaneMask;
        Lanes const origin{range.mCentres.mMinimum[0], range.mCentres.mMinimum[1], range.mCentres.mMinimum[2],
                           0};
        // The unused fourth lane is scaled to bin 0.
        Lanes const scales{scale[0], scale[1], scale[2], 0};
        LaneMask const last = LaneMask{} + (binCount - 1);
        for (uint32_t k = range.mBegin; k < range.mEnd; k += stride)
        {
            sItem const& item = items[k];
            Lanes const minimum = lanesAt(item, offsetof(sItem, mBox));
            Lanes const maximum = lanesAt(item, offsetof(sItem, mBox) + offsetof(sBox, mMaximum));
            // Lanes 0 to 2 are the sums of centre(axis).
            LaneMask const steps = __builtin_convertvector((minimum + maximum - origin) * scales, LaneMask);
            LaneMask const index = steps < last ? steps : last;
            for (int axis = 0; axis < 3; ++axis)
            {
                sLaneBin& bin = lanes[set][axis][index[axis]];
                bin.grow(minimum, maximum);
                ++bin.mCount;
            }
            set ^= 1;
        }
        for (int axis = 0; axis < 3; ++axis)
            for (int b = 0; b < binCount; ++b)
                lanes[0][axis][b].grow(lanes[1][axis][b]);
        return lanes[0];
    }

    static int binOf(float centre, float minimum, float scale, int bins)
    {
        return std::min(bins - 1, static_cast<int>((centre - minimum) * scale));
    }

    // The cheapest cut between bins of the centres along any axis, by the
    // surface-area heuristic (a triangle test costs as much as a box test). One
    // pass bins along all three axes; small ranges use fewer bins.
    sCut findCut(sItem const* items, sRange const& range, uint32_t stride) const
    {
        int const binCount = static_cast<int>(std::clamp<uint32_t>(range.size() / 4, 4, kBins));
        std::array<float, 3> scale{};
        for (int axis = 0; axis < 3; ++axis)
        {
            float const extent = range.mCentres.mMaximum[axis] - range.mCentres.mMinimum[axis];
            scale[axis] = extent > 0.0f ? static_cast<float>(binCount) * 0.99999f / extent : 0.0f;
        }
        LaneBins const bins = binItems(items, range, stride, scale, binCount);
        float const area = std::max(range.mBounds.halfArea(), std::numeric_limits<float>::min());
        // A side costs as many triangle tests as its packets hold lanes: of
        // cuts alike, the one that leaves fuller packets wins. Sampled counts
        // stand for many triangles each and are taken as they are.
        auto const filled = [stride](uint32_t count)
        { return stride == 1 ? (count + kMaxLeafSize - 1) / kMaxLeafSize * kMaxLeafSize : count; };
        sCut best;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (scale[axis] == 0.0f)
                continue;
            // The area and count above each cut, gathered from the top.
            std::array<float, kBins> upperArea{};
            std::array<uint32_t, kBins> upperCount{};
            sLaneBin upper = sLaneBin::empty();
            for (int bin = binCount - 1; bin > 0; --bin)
            {
                upper.grow(bins[axis][bin]);
                upperArea[bin] = upper.halfArea();
                upperCount[bin] = upper.mCount;
            }
            sLaneBin lower = sLaneBin::empty();
            for (int bin = 1; bin < binCount; ++bin)
            {
                lower.grow(bins[axis][bin - 1]);
                if (lower.mCount == 0 || upperCount[bin] == 0)
                    continue;
                float const cost = 1.0f + static_cast<float>(stride) *
                                              (lower.halfArea() * static_cast<float>(filled(lower.mCount)) +
                                               upperArea[bin] * static_cast<float>(filled(upperCount[bin]))) /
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
            sLaneBin lower = sLaneBin::empty(), upper = sLaneBin::empty();
            for (int bin = 0; bin < binCount; ++bin)
                (bin < best.mBin ? lower : upper).grow(bins[best.mAxis][bin]);
            best.mLower = lower.bin();
            best.mUpper = upper.bin();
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
            range.mCentres.grow(mItems[k].centre());
        }
    }

    // The item of the triangle of that rank, at its place in the items.
    sItem& setItem(uint32_t place, uint32_t rank)
    {
        sItem& item = mItems[place];
        item = {boxOf(mTriangles[rank]), rank, kNoLeaf};
        return item;
    }

    static sBox boxOf(sTriangle const& triangle)
    {
        sBox box;
        for (Vector3 const* corner : {&triangle.a, &triangle.b, &triangle.c})
            box.grow(std::array<float, 3>{corner->x, corner->y, corner->z});
        return box;
    }

    // Sets up the items in the order of the ranks on the workers, each piece's
    // boxes grown apart (no cache line is shared while the loop runs); the
    // pieces' boxes make the root's.
    void setItems()
    {
        std::vector<sRange> pieces(kPieces, mRoot);
        runPieces(getPartitionCount(), kPieces,
                  [&](uint32_t part)
                  {
                      auto const [begin, end] = pieceOf(0, mRoot.mEnd, part, kPieces);
                      sRange piece = mRoot;
                      for (uint32_t k = begin; k < end; ++k)
                      {
                          sItem const& item = setItem(k, k);
                          piece.mBounds.grow(item.mBox);
                          piece.mCentres.grow(item.centre());
                      }
                      pieces[part] = piece;
                  });
        for (sRange const& piece : pieces)
        {
            mRoot.mBounds.grow(piece.mBounds);
            mRoot.mCentres.grow(piece.mCentres);
        }
    }

    // The boxes of a group's triangles and centres, from the triangles.
    void gatherGroup(sRange& group) const
    {
        group.mBounds = {};
        group.mCentres = {};
        for (uint32_t k = group.mBegin; k < group.mEnd; ++k)
        {
            sItem const item{boxOf(mTriangles[k]), k, kNoLeaf};
            group.mBounds.grow(item.mBox);
            group.mCentres.grow(item.centre());
        }
    }

    // Whether an item of the range falls below the cut, by the bins findCut used.
    static auto lowerSideOf(sRange const& range, sCut const& cut)
    {
        float const minimum = range.mCentres.mMinimum[cut.mAxis];
        float const scale =
            static_cast<float>(cut.mBins) * 0.99999f / (range.mCentres.mMaximum[cut.mAxis] - minimum);
        return [minimum, scale, axis = cut.mAxis, bins = cut.mBins, bin = cut.mBin](sItem const& item)
        { return binOf(item.centre(axis), minimum, scale, bins) < bin; };
    }

    // The boxes of the centres of a partition's two sides by lanes, grown with
    // the comparisons of sBox::grow.
    struct sLaneCentres
    {
        std::array<Lanes, 2> mMinimum{Lanes{} + std::numeric_limits<float>::max(),
                                      Lanes{} + std::numeric_limits<float>::max()};
        std::array<Lanes, 2> mMaximum{Lanes{} - std::numeric_limits<float>::max(),
                                      Lanes{} - std::numeric_limits<float>::max()};

        void grow(int side, sItem const& item)
        {
            // Lanes 0 to 2 are centre(axis).
            Lanes const centre = lanesAt(item, offsetof(sItem, mBox)) +
                                 lanesAt(item, offsetof(sItem, mBox) + offsetof(sBox, mMaximum));
            mMinimum[side] = centre < mMinimum[side] ? centre : mMinimum[side];
            mMaximum[side] = mMaximum[side] < centre ? centre : mMaximum[side];
        }
        sBox box(int side) const
        {
            sBox result;
            for (int i = 0; i < 3; ++i)
            {
                result.mMinimum[i] = mMinimum[side][i];
                result.mMaximum[i] = mMaximum[side][i];
            }
            return result;
        }
    };

    // Sends the range's triangles to the sides of the cut in place, the lower
    // first; returns where the upper side begins, with the boxes of each side's
    // centres.
    UnsetVector<sItem>::iterator partition(sRange const& range, sCut const& cut, std::array<sBox, 2>& centres)
    {
        auto const isLower = lowerSideOf(range, cut);
        sLaneCentres sides;
        auto lower = mItems.begin() + range.mBegin, upper = mItems.begin() + range.mEnd;
        for (;;)
        {
            for (; lower != upper && isLower(*lower); ++lower)
                sides.grow(0, *lower);
            for (; lower != upper && !isLower(upper[-1]); --upper)
                sides.grow(1, upper[-1]);
            if (lower == upper)
                break;
            --upper;
            std::iter_swap(lower, upper);
            sides.grow(0, *lower);
            sides.grow(1, *upper);
            ++lower;
        }
        centres = {sides.box(0), sides.box(1)};
        return lower;
    }

    // Makes the range's node a leaf or an inner node; returns the children's ranges.
    sChildren split(sRange const& range, sAllocator& allocator)
    {
        sNode& node = mNodes[range.mNode];
        setBounds(node, range.mBounds);
        uint32_t const count = range.size();
        // Four triangles are met in one go, for about the cost of a box: a leaf
        // takes up to four.
        if (count <= kMaxLeafSize)
        {
            node.mIndex = range.mBegin;
            node.mCount = count;
            mItems[range.mBegin].mLeaf = range.mNode;
            return {};
        }
        uint32_t const stride = count > kSampledRange ? count / (kSampledRange / 4) : 1;
        sCut const cut = range.mDepth < kHeuristicDepth ? findCut(mItems.data(), range, stride) : sCut{};
        auto const first = mItems.begin() + range.mBegin, last = mItems.begin() + range.mEnd;
        auto middle = first;
        std::array<sBox, 2> centres;
        if (cut.mAxis >= 0)
            middle = partition(range, cut, centres);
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
                             [&](sItem const& a, sItem const& b) { return a.centre(axis) < b.centre(axis); });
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
            result.mRanges[0].mCentres = centres[0];
            result.mRanges[1].mBounds = cut.mUpper.mBounds;
            result.mRanges[1].mCentres = centres[1];
        }
        else
            for (sRange& child : result.mRanges)
                gather(child);
        return result;
    }

    // The ranges of the groups, their boxes gathered on the workers, then cut
    // apart by the surface-area heuristic over their boxes (centres and areas
    // of whole groups, weighed by their triangles) until fewer than
    // kGroupedRange triangles or a single group are left on a side. The items
    // are then set up with the triangles of each such span together, and the span is
    // left to the workers as the node the cuts gave it, to be cut between its
    // triangles across its groups (the first span last). Empty when a cut would
    // go deeper than the heuristic does: the triangles are then cut as if there
    // were no groups.
    std::vector<sRange> cutGroups(std::vector<uint32_t> const& starts)
    {
        auto const count = static_cast<uint32_t>(mItems.size());
        std::vector<sRange> groups;
        groups.reserve(starts.size());
        for (size_t g = 0; g < starts.size(); ++g)
        {
            uint32_t const end = g + 1 < starts.size() ? starts[g + 1] : count;
            if (starts[g] < end)
                groups.push_back({0, starts[g], end, 0, {}, {}});
        }
        if (groups.empty())
            return {};
        auto const total = static_cast<uint32_t>(groups.size());
        runPieces(getPartitionCount(), kPieces,
                  [&](uint32_t piece)
                  {
                      auto const [begin, end] = pieceOf(0, total, piece, kPieces);
                      for (uint32_t g = begin; g < end; ++g)
                          gatherGroup(groups[g]);
                  });
        // The workers share the spans as they share the triangles' ranges.
        zopCore::cSharedWork<sSpan> work;
        work.reset({{0, 0, total, 0, count}});
        std::atomic<bool> tooDeep = false;
        std::mutex mutex;
        std::vector<sSpan> spans;
        runParts(getPartitionCount(),
                 [&](uint32_t)
                 {
                     sAllocator allocator;
                     std::vector<sSpan> own;
                     work.work(
                         [&](sSpan const& span, auto const& keep)
                         {
                             if (span.mEnd - span.mBegin == 1 || span.mTriangles < kGroupedRange)
                             {
                                 own.push_back(span);
                                 return;
                             }
                             if (span.mDepth + 1 >= kHeuristicDepth)
                                 tooDeep = true;
                             if (tooDeep)
                                 return;
                             std::array<sSpan, 2> const sides = cutGroupSpan(groups, span, allocator);
                             keep(sides[0], false);
                             keep(sides[1], sides[1].mEnd - sides[1].mBegin >= kSharedGroups);
                         });
                     std::lock_guard lock(mutex);
                     spans.insert(spans.end(), own.begin(), own.end());
                 });
        if (tooDeep)
            return {};
        return gatherSpans(groups, spans);
    }

    // Groups [mBegin, mEnd) of the groups' list, holding mTriangles, that
    // become node mNode at that depth.
    struct sSpan
    {
        uint32_t mNode;
        uint32_t mBegin;
        uint32_t mEnd;
        uint32_t mDepth;
        uint32_t mTriangles;
    };

    // Sets up the items with each span's triangles together, spans in the
    // order of the groups' list, and returns their ranges, the first last.
    std::vector<sRange> gatherSpans(std::vector<sRange> const& groups, std::vector<sSpan>& spans)
    {
        std::sort(spans.begin(), spans.end(),
                  [](sSpan const& a, sSpan const& b) { return a.mBegin < b.mBegin; });
        std::vector<uint32_t> places(groups.size());
        std::vector<sRange> ranges;
        ranges.reserve(spans.size());
        uint32_t next = 0;
        for (sSpan const& span : spans)
        {
            sRange range{span.mNode, next, next, span.mDepth, {}, {}};
            for (uint32_t g = span.mBegin; g < span.mEnd; ++g)
            {
                places[g] = range.mEnd;
                range.mEnd += groups[g].size();
                range.mBounds.grow(groups[g].mBounds);
                range.mCentres.grow(groups[g].mCentres);
            }
            next = range.mEnd;
            ranges.push_back(range);
        }
        auto const total = static_cast<uint32_t>(groups.size());
        runPieces(getPartitionCount(), kPieces,
                  [&](uint32_t piece)
                  {
                      auto const [begin, end] = pieceOf(0, total, piece, kPieces);
                      for (uint32_t g = begin; g < end; ++g)
                          for (uint32_t k = groups[g].mBegin; k < groups[g].mEnd; ++k)
                              setItem(places[g] + (k - groups[g].mBegin), k);
                  });
        std::reverse(ranges.begin(), ranges.end());
        return ranges;
    }

    // Makes the span's node an inner node and sends its groups to its sides;
    // returns the sides' spans.
    std::array<sSpan, 2> cutGroupSpan(std::vector<sRange>& groups, sSpan const& whole, sAllocator& allocator)
    {
        uint32_t const begin = whole.mBegin, end = whole.mEnd, node = whole.mNode;
        sRange span{node, 0, 0, 0, {}, {}};
        for (uint32_t g = begin; g < end; ++g)
        {
            span.mBounds.grow(groups[g].mBounds);
            span.mCentres.grow(groupCentre(groups[g]));
        }
        int const binCount = static_cast<int>(std::clamp<uint32_t>(end - begin, 2, kBins));
        std::array<float, 3> scale{};
        for (int axis = 0; axis < 3; ++axis)
        {
            float const extent = span.mCentres.mMaximum[axis] - span.mCentres.mMinimum[axis];
            scale[axis] = extent > 0.0f ? static_cast<float>(binCount) * 0.99999f / extent : 0.0f;
        }
        std::array<std::array<sBin, kBins>, 3> bins{};
        for (uint32_t g = begin; g < end; ++g)
        {
            std::array<float, 3> const centre = groupCentre(groups[g]);
            for (int axis = 0; axis < 3; ++axis)
            {
                sBin& bin =
                    bins[axis][binOf(centre[axis], span.mCentres.mMinimum[axis], scale[axis], binCount)];
                bin.mBounds.grow(groups[g].mBounds);
                bin.mCount += groups[g].size();
            }
        }
        int bestAxis = -1, bestBin = 0;
        float bestCost = std::numeric_limits<float>::max();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (scale[axis] == 0.0f)
                continue;
            std::array<float, kBins> upperArea{};
            std::array<uint32_t, kBins> upperCount{};
            sBin upper;
            for (int bin = binCount - 1; bin > 0; --bin)
            {
                upper.mBounds.grow(bins[axis][bin].mBounds);
                upper.mCount += bins[axis][bin].mCount;
                upperArea[bin] = upper.mBounds.halfArea();
                upperCount[bin] = upper.mCount;
            }
            sBin lower;
            for (int bin = 1; bin < binCount; ++bin)
            {
                lower.mBounds.grow(bins[axis][bin - 1].mBounds);
                lower.mCount += bins[axis][bin - 1].mCount;
                if (lower.mCount == 0 || upperCount[bin] == 0)
                    continue;
                float const cost = lower.mBounds.halfArea() * static_cast<float>(lower.mCount) +
                                   upperArea[bin] * static_cast<float>(upperCount[bin]);
                if (cost < bestCost)
                {
                    bestAxis = axis;
                    bestBin = bin;
                    bestCost = cost;
                }
            }
        }
        auto const first = groups.begin() + begin, last = groups.begin() + end;
        auto middle = first;
        if (bestAxis >= 0)
            middle = std::partition(first, last,
                                    [&](sRange const& group)
                                    {
                                        return binOf(groupCentre(group)[bestAxis],
                                                     span.mCentres.mMinimum[bestAxis], scale[bestAxis],
                                                     binCount) < bestBin;
                                    });
        if (middle == first || middle == last)
            middle = first + (end - begin) / 2;
        sNode& made = mNodes[node];
        setBounds(made, span.mBounds);
        made.mIndex = allocatePair(allocator);
        made.mCount = 0;
        auto const cutAt = static_cast<uint32_t>(middle - groups.begin());
        uint32_t lower = 0;
        for (uint32_t g = begin; g < cutAt; ++g)
            lower += groups[g].size();
        return {sSpan{made.mIndex, begin, cutAt, whole.mDepth + 1, lower},
                sSpan{made.mIndex + 1, cutAt, end, whole.mDepth + 1, whole.mTriangles - lower}};
    }

    // A group's centre doubled, as the items' are.
    static std::array<float, 3> groupCentre(sRange const& group)
    {
        return {group.mBounds.mMinimum[0] + group.mBounds.mMaximum[0],
                group.mBounds.mMinimum[1] + group.mBounds.mMaximum[1],
                group.mBounds.mMinimum[2] + group.mBounds.mMaximum[2]};
    }

    // Cuts the ranges of at least kJointRange triangles with all workers
    // together, a level at a time; returns the smaller ranges below them, the
    // first range last (the workers take them from the back). Each level sends
    // the items of a range from the array they are in to the other one.
    std::vector<sRange> cutJointly()
    {
        std::vector<sPlaced> level{{mRoot, false}}, below;
        if (mRoot.size() >= kJointRange)
        {
            mScratch.resize(mRoot.size());
            populate(mScratch, mRoot.size(), getPartitionCount());
        }
        sAllocator allocator;
        while (!level.empty())
        {
            std::vector<sJointCut> cuts;
            std::vector<sPlaced> next;
            for (sPlaced const& placed : level)
            {
                if (placed.mRange.size() < kJointRange)
                {
                    below.push_back(placed);
                    continue;
                }
                sCut const cut = findCut(itemsOf(placed.mInScratch), placed.mRange,
                                         placed.mRange.size() / (kSampledRange / 4));
                if (cut.mAxis >= 0)
                    cuts.push_back({placed, cut, {}});
                else
                    splitAlone(placed, allocator, next);
            }
            splitJointly(cuts, allocator, next);
            level = std::move(next);
        }
        // The ranges left in the scratch array go back to the items.
        std::vector<sRange> back, ranges;
        for (sPlaced const& placed : below)
        {
            ranges.push_back(placed.mRange);
            if (placed.mInScratch)
                back.push_back(placed.mRange);
        }
        runPieces(getPartitionCount(), static_cast<uint32_t>(back.size()) * kPieces,
                  [&](uint32_t piece)
                  {
                      sRange const& range = back[piece / kPieces];
                      auto const [begin, end] = pieceOf(range.mBegin, range.mEnd, piece % kPieces, kPieces);
                      std::copy(mScratch.begin() + begin, mScratch.begin() + end, mItems.begin() + begin);
                  });
        mScratch = UnsetVector<sItem>();
        std::sort(ranges.begin(), ranges.end(),
                  [](sRange const& a, sRange const& b) { return a.mBegin > b.mBegin; });
        return ranges;
    }

    // A range of the first levels and the array its items are in.
    struct sPlaced
    {
        sRange mRange;
        bool mInScratch;
    };

    sItem* itemsOf(bool inScratch) { return inScratch ? mScratch.data() : mItems.data(); }

    // Splits a range of the first levels on the calling thread, as split does,
    // its items brought back to the items' array first.
    void splitAlone(sPlaced const& placed, sAllocator& allocator, std::vector<sPlaced>& next)
    {
        sRange const& range = placed.mRange;
        if (placed.mInScratch)
            std::copy(mScratch.begin() + range.mBegin, mScratch.begin() + range.mEnd,
                      mItems.begin() + range.mBegin);
        sChildren const children = split(range, allocator);
        for (int c = 0; c < children.mCount; ++c)
            next.push_back({children.mRanges[c], false});
    }

    // A large range, its cut, and how many of each piece fall below it (from
    // the second entry on; summed up: where each piece's go).
    struct sJointCut
    {
        sPlaced mPlaced;
        sCut mCut;
        std::vector<uint32_t> mLower;
    };

    // Splits the large ranges of a level as split does, the triangles sent to
    // their sides (keeping their order) in the other array, by all workers,
    // each taking pieces of the ranges in turn; the children go to `next`.
    void splitJointly(std::vector<sJointCut>& cuts, sAllocator& allocator, std::vector<sPlaced>& next)
    {
        uint32_t const workers = getPartitionCount(), parts = kPieces;
        for (sJointCut& cut : cuts)
            cut.mLower.assign(parts + 1, 0);
        auto const pieces = [&] { return static_cast<uint32_t>(cuts.size()) * parts; };
        runPieces(workers, pieces(),
                  [&](uint32_t piece)
                  {
                      sJointCut& cut = cuts[piece / parts];
                      sRange const& range = cut.mPlaced.mRange;
                      sItem const* items = itemsOf(cut.mPlaced.mInScratch);
                      uint32_t const part = piece % parts;
                      auto const [begin, end] = pieceOf(range.mBegin, range.mEnd, part, parts);
                      cut.mLower[part + 1] = static_cast<uint32_t>(
                          std::count_if(items + begin, items + end, lowerSideOf(range, cut.mCut)));
                  });
        std::erase_if(cuts,
                      [&](sJointCut& cut)
                      {
                          for (uint32_t part = 0; part < parts; ++part)
                              cut.mLower[part + 1] += cut.mLower[part];
                          uint32_t const lowerCount = cut.mLower[parts];
                          if (lowerCount > 0 && lowerCount < cut.mPlaced.mRange.size())
                              return false;
                          splitAlone(cut.mPlaced, allocator, next);
                          return true;
                      });
        struct sSides
        {
            std::array<sBox, 2> mBounds;
            std::array<sBox, 2> mCentres;
        };
        std::vector<sSides> sides(pieces());
        runPieces(workers, pieces(),
                  [&](uint32_t piece)
                  {
                      sJointCut const& cut = cuts[piece / parts];
                      sRange const& range = cut.mPlaced.mRange;
                      sItem const* from = itemsOf(cut.mPlaced.mInScratch);
                      sItem* to = itemsOf(!cut.mPlaced.mInScratch);
                      uint32_t const part = piece % parts;
                      auto const isLower = lowerSideOf(range, cut.mCut);
                      auto const [begin, end] = pieceOf(range.mBegin, range.mEnd, part, parts);
                      std::array<uint32_t, 2> place{range.mBegin + cut.mLower[part],
                                                    range.mBegin + cut.mLower[parts] +
                                                        (begin - range.mBegin) - cut.mLower[part]};
                      // Grown apart from the other pieces' sides: no cache line
                      // is shared while the loop runs.
                      sSides side;
                      for (uint32_t k = begin; k < end; ++k)
                      {
                          sItem const& item = from[k];
                          int const lower = isLower(item) ? 0 : 1;
                          to[place[lower]++] = item;
                          side.mBounds[lower].grow(item.mBox);
                          side.mCentres[lower].grow(item.centre());
                      }
                      sides[piece] = side;
                  });
        for (size_t c = 0; c < cuts.size(); ++c)
        {
            sRange const& range = cuts[c].mPlaced.mRange;
            sNode& node = mNodes[range.mNode];
            setBounds(node, range.mBounds);
            uint32_t const children = allocatePair(allocator);
            node.mIndex = children;
            node.mCount = 0;
            uint32_t const cutAt = range.mBegin + cuts[c].mLower[parts];
            std::array<sPlaced, 2> halves{sPlaced{{children, range.mBegin, cutAt, range.mDepth + 1, {}, {}},
                                                  !cuts[c].mPlaced.mInScratch},
                                          sPlaced{{children + 1, cutAt, range.mEnd, range.mDepth + 1, {}, {}},
                                                  !cuts[c].mPlaced.mInScratch}};
            for (int side = 0; side < 2; ++side)
            {
                for (uint32_t part = 0; part < parts; ++part)
                {
                    halves[side].mRange.mBounds.grow(sides[c * parts + part].mBounds[side]);
                    halves[side].mRange.mCentres.grow(sides[c * parts + part].mCentres[side]);
                }
                next.push_back(halves[side]);
            }
        }
    }

    // Makes a packet of each leaf, in the order of the leaves' first items, on
    // the workers: the leaves beginning in each piece of the items are
    // counted, then their packets made.
    void makePackets(std::vector<sPacket>& packets)
    {
        uint32_t const parts = kPieces;
        auto const count = static_cast<uint32_t>(mItems.size());
        std::vector<uint32_t> first(parts + 1, 0);
        runPieces(getPartitionCount(), parts,
                  [&](uint32_t part)
                  {
                      auto const [begin, end] = pieceOf(0, count, part, parts);
                      first[part + 1] = static_cast<uint32_t>(
                          std::count_if(mItems.begin() + begin, mItems.begin() + end,
                                        [](sItem const& item) { return item.mLeaf != kNoLeaf; }));
                  });
        for (uint32_t part = 0; part < parts; ++part)
            first[part + 1] += first[part];
        // The packets need only the items' ranks and where each leaf begins: the
        // items are let go before the packets are made, so that both are not held
        // at once at the height of the build.
        UnsetVector<uint32_t> ranks(count), leaves(first[parts]);
        runPieces(getPartitionCount(), parts,
                  [&](uint32_t part)
                  {
                      auto const [begin, end] = pieceOf(0, count, part, parts);
                      uint32_t next = first[part];
                      for (uint32_t k = begin; k < end; ++k)
                      {
                          ranks[k] = mItems[k].mRank;
                          if (mItems[k].mLeaf != kNoLeaf)
                              leaves[next++] = mItems[k].mLeaf;
                      }
                  });
        mItems = UnsetVector<sItem>();
        packets.reserve(first[parts]);
        populate(packets, first[parts], getPartitionCount());
        packets.resize(first[parts]);
        runPieces(getPartitionCount(), parts,
                  [&](uint32_t part)
                  {
                      for (uint32_t next = first[part]; next < first[part + 1]; ++next)
                      {
                          sNode& leaf = mNodes[leaves[next]];
                          std::array<uint32_t, 4> slots{};
                          std::copy_n(ranks.begin() + leaf.mIndex, leaf.mCount, slots.begin());
                          if (mCorners)
                              makePacket(packets[next], slots, leaf.mCount, *mCorners, mTags);
                          else
                              makePacket(
                                  packets[next], slots, leaf.mCount,
                                  [this](uint32_t rank) { return mTriangles[rank]; }, mTags);
                          leaf.mIndex = next;
                      }
                  });
    }

    BinaryNodes& mNodes;
    std::vector<sTriangle> const& mTriangles;
    // By rank, or none.
    std::vector<uint32_t> const* mTags;
    // The corners by rank from the caller's store, or none (from mTriangles).
    cTriangleRayIndex::CornersOfRank const* mCorners;
    // The triangles' boxes, kept in the order the cuts sort them into.
    UnsetVector<sItem> mItems;
    // Where the joint cuts sort the triangles to before they return to mItems.
    UnsetVector<sItem> mScratch;
    sRange mRoot{};
    std::atomic<uint32_t> mAllocated = 0;
    zopCore::cSharedWork<sRange> mWork;
};

// Stores a binary tree eight-wide: a node takes the children of its largest
// inner children until it has eight; a leaf is its packet. An inner child left
// over with at most kMaxLeafPackets leaves below it becomes one leaf of their
// packets (next to each other, as the leaves are in the triangle order) rather
// than nodes of its own. The calling thread lays out the first kJointLevels
// levels; the workers count the nodes of the subtrees below them and then
// collapse each straight into its place in the nodes' array after the first
// levels, in the order the subtrees were met, so the layout does not depend on
// the number of workers and no subtree is held apart and copied. Within a
// subtree nodes are laid out depth first, so a subtree lies together.
class cCollapse
{
public:
    using sNode = cTriangleRayIndex::sNode;

    // The binary tree is released once the nodes are made. A worker calls
    // `release` while the others begin on the subtrees.
    cCollapse(BinaryNodes& binary, uint32_t workers, std::vector<sNode>& nodes,
              std::function<void()> const& release)
        : mBinary(binary)
    {
        std::vector<sNode> top(1);
        sOutput topOutput{&top, nullptr, 0};
        // The root is always a node, with a single child when the tree is one leaf.
        if (binary.front().mCount > 0)
            fill(topOutput, 0, {0}, 1, 0);
        else
            fill(topOutput, 0, {binary.front().mIndex, binary.front().mIndex + 1}, 2, 0);
        std::vector<uint32_t> sizes(mSubtrees.size());
        uint32_t const parts = std::clamp<uint32_t>(workers, 1, 64);
        std::atomic<size_t> next = 0;
        runParts(parts,
                 [&](uint32_t part)
                 {
                     if (part == 0)
                         release();
                     for (size_t k; (k = next++) < mSubtrees.size();)
                     {
                         sBinaryNode const& source = mBinary[mSubtrees[k].mBinary];
                         sizes[k] = countNodes({source.mIndex, source.mIndex + 1}, 2);
                     }
                 });
        // Where each subtree's nodes go.
        std::vector<uint32_t> bases(mSubtrees.size());
        auto nodeCount = static_cast<uint32_t>(top.size());
        for (size_t k = 0; k < mSubtrees.size(); ++k)
        {
            bases[k] = nodeCount;
            top[mSubtrees[k].mParent].mChild[mSubtrees[k].mLane] = nodeCount;
            nodeCount += sizes[k];
        }
        nodes.reserve(nodeCount);
        populate(nodes, nodeCount, parts);
        nodes.assign(top.begin(), top.end());
        nodes.resize(nodeCount);
        next = 0;
        runParts(parts,
                 [&](uint32_t)
                 {
                     for (size_t k; (k = next++) < mSubtrees.size();)
                     {
                         sBinaryNode const& source = mBinary[mSubtrees[k].mBinary];
                         sOutput output{nullptr, nodes.data(), bases[k] + 1};
                         fill(output, bases[k], {source.mIndex, source.mIndex + 1}, 2, -1);
                     }
                 });
        binary = BinaryNodes();
    }

private:
    // The child code of an unused lane (never read: its box is empty).
    static constexpr uint32_t kUnused = 0xffffffffu;
    using Children = std::array<uint32_t, cTriangleRayIndex::kWidth>;

    // A subtree left to the workers: its binary node and the lane of the node
    // that takes it.
    struct sSubtree
    {
        uint32_t mBinary;
        uint32_t mParent;
        int mLane;
    };

    // Where nodes are made: appended to the first levels' array, or in a
    // subtree's place in the nodes' array, numbered from the next free index.
    struct sOutput
    {
        std::vector<sNode>* mGrowing;
        sNode* mPlaced;
        uint32_t mNext;

        sNode& at(uint32_t node) { return mGrowing ? (*mGrowing)[node] : mPlaced[node]; }
        uint32_t append()
        {
            if (!mGrowing)
                return mNext++;
            mGrowing->emplace_back();
            return static_cast<uint32_t>(mGrowing->size() - 1);
        }
    };

    float area(uint32_t binary) const { return mBinary[binary].mBox.halfArea(); }

    // Opens the inner child of the largest box until the node has eight.
    int open(Children& children, int count) const
    {
        for (;;)
        {
            int widest = -1;
            for (int k = 0; k < count; ++k)
                if (mBinary[children[k]].mCount == 0 &&
                    (widest < 0 || area(children[k]) > area(children[widest])))
                    widest = k;
            if (widest < 0 || count == cTriangleRayIndex::kWidth)
                return count;
            uint32_t const first = mBinary[children[widest]].mIndex;
            std::copy_backward(children.begin() + widest + 1, children.begin() + count,
                               children.begin() + count + 1);
            children[widest] = first;
            children[widest + 1] = first + 1;
            ++count;
        }
    }

    // The packets of a binary node's subtree when it is stored as one leaf: at
    // most kMaxLeafPackets, next to each other (as leaves are in the triangle
    // order), the first in `first`; else 0.
    int leafPackets(uint32_t binary, uint32_t& first) const
    {
        // Each binary node waiting holds one leaf at least.
        std::array<uint32_t, cTriangleRayIndex::kMaxLeafPackets> waiting{binary};
        int size = 1, count = 0;
        while (size > 0)
        {
            sBinaryNode const& node = mBinary[waiting[--size]];
            if (node.mCount == 0)
            {
                if (count + size + 2 > cTriangleRayIndex::kMaxLeafPackets)
                    return 0;
                waiting[size++] = node.mIndex + 1;
                waiting[size++] = node.mIndex;
                continue;
            }
            if (count == 0)
                first = node.mIndex;
            else if (node.mIndex != first + static_cast<uint32_t>(count))
                return 0;
            ++count;
        }
        return count;
    }

    bool isLeaf(uint32_t binary) const
    {
        uint32_t first = 0;
        return leafPackets(binary, first) > 0;
    }

    // The nodes fill makes within a worker's subtree from these children.
    uint32_t countNodes(Children children, int width) const
    {
        width = open(children, width);
        uint32_t nodes = 1;
        for (int lane = 0; lane < width; ++lane)
            if (!isLeaf(children[lane]))
            {
                uint32_t const first = mBinary[children[lane]].mIndex;
                nodes += countNodes({first, first + 1}, 2);
            }
        return nodes;
    }

    // Fills the node at `depth` (-1: within a worker's subtree) from its
    // children, and places them.
    void fill(sOutput& out, uint32_t node, Children children, int count, int depth)
    {
        count = open(children, count);
        for (int lane = 0; lane < cTriangleRayIndex::kWidth; ++lane)
        {
            sBox const box = lane < count ? mBinary[children[lane]].mBox : sBox{};
            for (int i = 0; i < 3; ++i)
            {
                // An unused lane's empty box: minimum above maximum, met by no ray.
                out.at(node).mBounds[i][lane] =
                    lane < count ? box.mMinimum[i] : std::numeric_limits<float>::infinity();
                out.at(node).mBounds[3 + i][lane] =
                    lane < count ? box.mMaximum[i] : -std::numeric_limits<float>::infinity();
            }
            out.at(node).mChild[lane] = kUnused;
        }
        for (int lane = 0; lane < count; ++lane)
        {
            uint32_t const child = place(out, children[lane], depth < 0 ? -1 : depth + 1, node, lane);
            out.at(node).mChild[lane] = child;
        }
    }

    // The child code of a binary node, its node made, or kUnused when its
    // subtree is left to the workers.
    uint32_t place(sOutput& out, uint32_t binary, int depth, uint32_t parent, int lane)
    {
        sBinaryNode const& source = mBinary[binary];
        uint32_t first = 0;
        if (int const packets = leafPackets(binary, first); packets > 0)
            return cTriangleRayIndex::leafOf(first, packets);
        if (depth >= kJointLevels)
        {
            mSubtrees.push_back({binary, parent, lane});
            return kUnused;
        }
        uint32_t const node = out.append();
        fill(out, node, {source.mIndex, source.mIndex + 1}, 2, depth);
        return node;
    }

    BinaryNodes const& mBinary;
    std::vector<sSubtree> mSubtrees;
};

} // namespace

cTriangleRayIndex::cTriangleRayIndex(std::vector<sTriangle> const& triangles, uint32_t workers)
{
    build(triangles, nullptr, nullptr, nullptr, workers);
}

cTriangleRayIndex::cTriangleRayIndex(std::vector<sTriangle>&& triangles, uint32_t workers)
{
    build(triangles, &triangles, nullptr, nullptr, workers);
}

cTriangleRayIndex::cTriangleRayIndex(std::vector<sTriangle>&& triangles, std::vector<uint32_t> const& tags,
                                     uint32_t workers)
{
    if (tags.size() != triangles.size())
        throw zopCore::cExceptionBase("Tags and triangles differ in number");
    build(triangles, &triangles, &tags, nullptr, workers);
}

cTriangleRayIndex::cTriangleRayIndex(std::vector<sTriangle>&& triangles, std::vector<uint32_t> const& tags,
                                     std::vector<uint32_t> const& groups, uint32_t workers,
                                     CornersOfRank const& corners)
{
    if (tags.size() != triangles.size())
        throw zopCore::cExceptionBase("Tags and triangles differ in number");
    if (!triangles.empty() && (groups.empty() || groups.front() != 0 || groups.back() > triangles.size() ||
                               !std::is_sorted(groups.begin(), groups.end())))
        throw zopCore::cExceptionBase("Groups do not divide the triangles");
    build(triangles, &triangles, &tags, &groups, workers, corners ? &corners : nullptr);
}

void cTriangleRayIndex::build(std::vector<sTriangle> const& triangles, std::vector<sTriangle>* owned,
                              std::vector<uint32_t> const* tags, std::vector<uint32_t> const* groups,
                              uint32_t workers, CornersOfRank const* corners)
{
    if (triangles.empty())
        return;
    mTriangleCount = static_cast<uint32_t>(triangles.size());
    BinaryNodes binary;
    cBuilder builder(triangles, tags, corners, workers, binary);
    builder.build(mPackets, groups, owned);
    if (mPackets.size() > kMaxPackets)
        throw zopCore::cExceptionBase("Too many triangles for the ray index");
    cCollapse(binary, workers, mNodes, [&] { builder.release(owned); });
    if (workers > 1)
        returnFreedMemory();
}

size_t cTriangleRayIndex::getMemorySize() const
{
    return mNodes.capacity() * sizeof(sNode) + mPackets.capacity() * sizeof(sPacket);
}

} // namespace kwrGeometry
