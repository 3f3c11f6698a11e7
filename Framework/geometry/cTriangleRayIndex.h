#pragma once

#include "geometry/Intersections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace kwrGeometry
{

// A bounding-volume hierarchy over triangles for casting rays, held in memory
// only. The tree is cut by the surface-area heuristic into leaves of at most
// four triangles and then stored eight-wide: each node holds the boxes of up to
// eight children side by side in two groups of four, and each leaf's triangles
// lie in one packet, so that a ray meets four boxes or four triangles in one go
// (the compiler's vector types: SSE on x86, NEON on ARM). A subtree of up to
// eight leaves that finds no room in its parent is stored as one leaf of their
// packets, which lie next to each other: testing them costs less than waiting
// for the memory of the nodes between.
//
// Each triangle keeps its rank, its place in the list it was built from. Of
// equally near hits the lowest rank wins, so an answer never depends on how the
// tree was cut: it is the one a loop over the list in order would give.
class cTriangleRayIndex
{
public:
    struct sTriangle
    {
        Vector3 a, b, c;
    };

    cTriangleRayIndex() = default;
    // Built on `workers` threads of the shared pool (1: all on the calling
    // thread): the triangles' boxes in pieces, the first levels' cuts by all of
    // them together, the subtrees below shared between them, and the wide tree
    // collapsed subtree by subtree. Any number of workers gives the same tree.
    cTriangleRayIndex(std::vector<sTriangle> const& triangles, uint32_t workers);
    // The same index; the triangles are released as soon as the wide tree's
    // leaves hold their copies, before the tree is laid out in its arrays.
    cTriangleRayIndex(std::vector<sTriangle>&& triangles, uint32_t workers);
    // The same index, each triangle keeping the tag of its rank (tags and
    // triangles equal in number): a number of the caller's that a cast hands
    // back with its hit from the packet it has just read, so that what the
    // caller keeps by triangle costs no further memory access. Without tags
    // every triangle's tag is 0.
    cTriangleRayIndex(std::vector<sTriangle>&& triangles, std::vector<uint32_t> const& tags,
                      uint32_t workers);
    // The same index over triangles that come in groups of neighbours, each
    // group a range of the order from its first rank in `groups` (ascending,
    // the first 0) to the next one's: the groups are cut apart by their boxes
    // first, then each group's triangles, so the first levels cost a pass over
    // the groups rather than over every triangle. The casts' answers are the
    // same as without groups.
    // When `corners` gives each rank's corners (those in `triangles`) from the
    // caller's own store, the packets take theirs from it and `triangles` are
    // let go as soon as the cuts have their boxes, so that they are not held
    // beside the tree and the packets at the height of the build.
    using CornersOfRank = std::function<sTriangle(uint32_t rank)>;
    cTriangleRayIndex(std::vector<sTriangle>&& triangles, std::vector<uint32_t> const& tags,
                      std::vector<uint32_t> const& groups, uint32_t workers,
                      CornersOfRank const& corners = {});

    uint32_t getTriangleCount() const { return mTriangleCount; }
    size_t getMemorySize() const;

    // The rank of the nearest triangle that the ray origin + t direction meets
    // (both faces, t >= 0 in units of the direction; the watertight test of
    // castRayAtTriangle, bit for bit) and that accept(rank, t) takes, or -1; t
    // is written on a hit, and so are the triangle's corners and tag when asked
    // for (read from the index, they cost no further memory access).
    // On processors with eight-lane vectors (AVX2) the cast runs a kernel of
    // its own, chosen at run time; its answers are those of the portable one.
    template <typename Accept>
    int64_t cast(Vector3 const& origin, Vector3 const& direction, float& t, Accept const& accept,
                 sTriangle* corners = nullptr, uint32_t* tag = nullptr) const;
    // The same cast by the portable kernel, whatever the processor offers.
    template <typename Accept>
    int64_t castPortable(Vector3 const& origin, Vector3 const& direction, float& t, Accept const& accept,
                         sTriangle* corners = nullptr, uint32_t* tag = nullptr) const;
    // Whether cast runs the eight-lane kernel on this processor.
    static bool hasWideKernel();

    // Four floats or four lane masks, one per child or triangle.
    using Lanes = float __attribute__((vector_size(16)));
    using LaneMask = int32_t __attribute__((vector_size(16)));

    // Up to eight children in two groups of four: their boxes (an unused lane
    // holds an empty box) and what each one is: a node's index, or kLeaf plus
    // its first packet's index and its packets' count (packetOf, packetsOf).
    static constexpr int kWidth = 8;
    static constexpr int kGroups = kWidth / 4;
    // Nodes and packets are left unset when made: the build fills each one
    // whole before it is read, so making the arrays costs no pass of its own.
    struct alignas(64) sNode
    {
        sNode() {}

        // By plane (minimum x, y, z, then maximum x, y, z) and child, so that
        // one plane of all children lies together.
        alignas(32) float mBounds[6][kWidth];
        uint32_t mChild[kWidth];
    };

    // The corners of up to four triangles by lanes (a x, y, z, b x, y, z, c x,
    // y, z), their ranks and their tags. An unused lane's corners are not
    // numbers, so that no ray meets it.
    struct sPacket
    {
        sPacket() {}

        Lanes mCorners[9];
        uint32_t mRank[4];
        uint32_t mTag[4];
    };

    static constexpr uint32_t kLeaf = 0x80000000u;
    // A leaf's packets less one, above its first packet's index. So packets
    // are numbered below 2^28; a build of more is refused.
    static constexpr int kPacketShift = 28;
    static constexpr uint32_t kPackets = 0x70000000u;
    static constexpr int kMaxLeafPackets = 8;
    static constexpr uint32_t kMaxPackets = 1u << kPacketShift;
    static_assert(uint32_t{kMaxLeafPackets - 1} << kPacketShift == kPackets && (kPackets & kLeaf) == 0);
    static uint32_t leafOf(uint32_t first, int packets)
    {
        return kLeaf | static_cast<uint32_t>(packets - 1) << kPacketShift | first;
    }
    // A leaf's first packet and how many it has.
    static uint32_t packetOf(uint32_t child) { return child & ~(kLeaf | kPackets); }
    static int packetsOf(uint32_t child) { return 1 + static_cast<int>((child & kPackets) >> kPacketShift); }

private:
    // Builds over the triangles; `owned`, when given, is the triangles' own
    // vector, released once it is no longer read.
    void build(std::vector<sTriangle> const& triangles, std::vector<sTriangle>* owned,
               std::vector<uint32_t> const* tags, std::vector<uint32_t> const* groups, uint32_t workers,
               CornersOfRank const* corners = nullptr);

    // No path from the root is longer: a cast's stack holds at most three
    // children per level plus one.
    static constexpr int kMaxDepth = 96;
    static constexpr int kStackSize = (kWidth - 1) * kMaxDepth + kWidth;

    // A ray as the vector tests use it: its origin, its inverse direction with
    // the near and far box planes per axis, and its sheared frame.
    struct sRayLanes
    {
        explicit sRayLanes(sShearedRay const& ray, Vector3 const& direction);

        Lanes mOrigin[3];
        Lanes mInverse[3];
        int mNear[3];
        int mFar[3];
        int mKx, mKy, mKz;
        Lanes mSx, mSy, mSz;
    };

    // One plane of the boxes of a node's group of four children.
    static Lanes planeLanes(sNode const& node, int group, int plane)
    {
        Lanes lanes;
        std::memcpy(&lanes, &node.mBounds[plane][group * 4], sizeof(lanes));
        return lanes;
    }
    // The entry parameter of each child's box in the group (within [0,
    // reach]); the mask tells which boxes the ray meets.
    static LaneMask enter(sNode const& node, int group, sRayLanes const& ray, float reach, Lanes& entry);
    // The parameter at which the ray meets each triangle of the packet; the mask
    // tells which it meets at t >= 0.
    static LaneMask meet(sPacket const& packet, sRayLanes const& ray, Lanes& hit);

    // accept(rank, t) behind a plain function, so that the eight-lane kernel
    // can be compiled apart for its own instruction set.
    struct sAcceptCall
    {
        bool (*mCall)(void const* accept, uint32_t rank, float t);
        void const* mAccept;
    };
    int64_t castWide(sShearedRay const& sheared, Vector3 const& direction, float& t, sAcceptCall accept,
                     sTriangle* corners, uint32_t* tag) const;

    // The corners of the packet's triangle in that lane.
    static sTriangle cornersOf(sPacket const& packet, int lane)
    {
        sTriangle corners;
        for (int i = 0; i < 3; ++i)
        {
            corners.a[i] = packet.mCorners[i][lane];
            corners.b[i] = packet.mCorners[3 + i][lane];
            corners.c[i] = packet.mCorners[6 + i][lane];
        }
        return corners;
    }

    // Asks for a child's memory ahead of its test: most of a cast's time is
    // spent waiting for nodes and packets. Of a leaf of several packets only the
    // first is asked for.
    void prefetch(uint32_t child) const
    {
        char const* p = (child & kLeaf) != 0 ? reinterpret_cast<char const*>(&mPackets[packetOf(child)])
                                             : reinterpret_cast<char const*>(&mNodes[child]);
        size_t const bytes = (child & kLeaf) != 0 ? sizeof(sPacket) : sizeof(sNode);
        for (size_t offset = 0; offset < bytes; offset += 64)
            __builtin_prefetch(p + offset);
    }

    std::vector<sNode> mNodes;
    std::vector<sPacket> mPackets;
    uint32_t mTriangleCount = 0;
};

inline bool cTriangleRayIndex::hasWideKernel()
{
#if defined(__x86_64__) || defined(__i386__)
    static bool const wide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return wide;
#else
    return false;
#endif
}

template <typename Accept>
int64_t cTriangleRayIndex::cast(Vector3 const& origin, Vector3 const& direction, float& t,
                                Accept const& accept, sTriangle* corners, uint32_t* tag) const
{
#if defined(__x86_64__) || defined(__i386__)
    if (hasWideKernel())
    {
        sShearedRay const sheared(origin, direction);
        if (mNodes.empty() || !sheared.valid)
            return -1;
        sAcceptCall const call{[](void const* a, uint32_t rank, float hit)
                               { return (*static_cast<Accept const*>(a))(rank, hit); },
                               &accept};
        return castWide(sheared, direction, t, call, corners, tag);
    }
#endif
    return castPortable(origin, direction, t, accept, corners, tag);
}

template <typename Accept>
int64_t cTriangleRayIndex::castPortable(Vector3 const& origin, Vector3 const& direction, float& t,
                                        Accept const& accept, sTriangle* corners, uint32_t* tag) const
{
    sShearedRay const sheared(origin, direction);
    if (mNodes.empty() || !sheared.valid)
        return -1;
    sRayLanes const ray(sheared, direction);
    float best = std::numeric_limits<float>::max();
    uint32_t bestRank = std::numeric_limits<uint32_t>::max();
    sPacket const* bestPacket = nullptr;
    int bestLane = 0;
    // Boxes are padded when built; the margin keeps boxes that rounding puts a
    // hair beyond an equally near hit of a lower rank.
    auto reach = [&best] { return best * 1.0001f + 1e-30f; };
    struct sPending
    {
        uint32_t mChild;
        float mEntry;
    };
    sPending stack[kStackSize];
    int size = 0;
    stack[size++] = {0, 0.0f};
    while (size > 0)
    {
        sPending const pending = stack[--size];
        if (pending.mEntry > reach())
            continue;
        if ((pending.mChild & kLeaf) != 0)
        {
            sPacket const* const first = &mPackets[packetOf(pending.mChild)];
            for (sPacket const* packet = first; packet < first + packetsOf(pending.mChild); ++packet)
            {
                Lanes hit;
                LaneMask const met = meet(*packet, ray, hit);
                for (int lane = 0; lane < 4; ++lane)
                {
                    if (met[lane] == 0)
                        continue;
                    uint32_t const rank = packet->mRank[lane];
                    if ((hit[lane] < best || (hit[lane] == best && rank < bestRank)) &&
                        accept(rank, hit[lane]))
                    {
                        best = hit[lane];
                        bestRank = rank;
                        bestPacket = packet;
                        bestLane = lane;
                    }
                }
            }
            continue;
        }
        sNode const& node = mNodes[pending.mChild];
        // The children met, farthest first on the stack, so the nearest comes off first.
        int const base = size;
        float const limit = reach();
        for (int group = 0; group < kGroups; ++group)
        {
            Lanes entry;
            LaneMask const met = enter(node, group, ray, limit, entry);
            for (int lane = 0; lane < 4; ++lane)
            {
                if (met[lane] == 0)
                    continue;
                sPending const child{node.mChild[group * 4 + lane], entry[lane]};
                prefetch(child.mChild);
                int k = size++;
                for (; k > base && stack[k - 1].mEntry < child.mEntry; --k)
                    stack[k] = stack[k - 1];
                stack[k] = child;
            }
        }
    }
    if (bestRank == std::numeric_limits<uint32_t>::max())
        return -1;
    t = best;
    if (corners)
        *corners = cornersOf(*bestPacket, bestLane);
    if (tag)
        *tag = bestPacket->mTag[bestLane];
    return bestRank;
}

inline cTriangleRayIndex::sRayLanes::sRayLanes(sShearedRay const& ray, Vector3 const& direction)
    : mKx(ray.kx), mKy(ray.ky), mKz(ray.kz)
{
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gets a huge finite inverse: no 0 * infinity below.
        float const d = direction[i];
        float const inverse = 1.0f / (d != 0.0f ? d : std::copysign(1e-30f, d));
        mOrigin[i] = Lanes{} + ray.origin[i];
        mInverse[i] = Lanes{} + inverse;
        mNear[i] = inverse < 0.0f ? i + 3 : i;
        mFar[i] = inverse < 0.0f ? i : i + 3;
    }
    mSx = Lanes{} + ray.sx;
    mSy = Lanes{} + ray.sy;
    mSz = Lanes{} + ray.sz;
}

inline cTriangleRayIndex::LaneMask cTriangleRayIndex::enter(sNode const& node, int group,
                                                            sRayLanes const& ray, float reach, Lanes& entry)
{
    Lanes const x0 = (planeLanes(node, group, ray.mNear[0]) - ray.mOrigin[0]) * ray.mInverse[0];
    Lanes const y0 = (planeLanes(node, group, ray.mNear[1]) - ray.mOrigin[1]) * ray.mInverse[1];
    Lanes const z0 = (planeLanes(node, group, ray.mNear[2]) - ray.mOrigin[2]) * ray.mInverse[2];
    Lanes const x1 = (planeLanes(node, group, ray.mFar[0]) - ray.mOrigin[0]) * ray.mInverse[0];
    Lanes const y1 = (planeLanes(node, group, ray.mFar[1]) - ray.mOrigin[1]) * ray.mInverse[1];
    Lanes const z1 = (planeLanes(node, group, ray.mFar[2]) - ray.mOrigin[2]) * ray.mInverse[2];
    Lanes const zero{};
    Lanes const limit = zero + reach;
    Lanes const nearXY = x0 > y0 ? x0 : y0;
    Lanes const nearZ = z0 > zero ? z0 : zero;
    entry = nearXY > nearZ ? nearXY : nearZ;
    Lanes const farXY = x1 < y1 ? x1 : y1;
    Lanes const farZ = z1 < limit ? z1 : limit;
    Lanes const exit = farXY < farZ ? farXY : farZ;
    return entry <= exit;
}

inline cTriangleRayIndex::LaneMask cTriangleRayIndex::meet(sPacket const& packet, sRayLanes const& ray,
                                                           Lanes& hit)
{
    // The operations of castShearedRayAtTriangle in the same order, so each lane
    // gives the same bits as the scalar test.
    Lanes const* corners = packet.mCorners;
    Lanes const paz = corners[ray.mKz] - ray.mOrigin[ray.mKz];
    Lanes const pbz = corners[3 + ray.mKz] - ray.mOrigin[ray.mKz];
    Lanes const pcz = corners[6 + ray.mKz] - ray.mOrigin[ray.mKz];
    Lanes const ax = (corners[ray.mKx] - ray.mOrigin[ray.mKx]) - ray.mSx * paz;
    Lanes const ay = (corners[ray.mKy] - ray.mOrigin[ray.mKy]) - ray.mSy * paz;
    Lanes const bx = (corners[3 + ray.mKx] - ray.mOrigin[ray.mKx]) - ray.mSx * pbz;
    Lanes const by = (corners[3 + ray.mKy] - ray.mOrigin[ray.mKy]) - ray.mSy * pbz;
    Lanes const cx = (corners[6 + ray.mKx] - ray.mOrigin[ray.mKx]) - ray.mSx * pcz;
    Lanes const cy = (corners[6 + ray.mKy] - ray.mOrigin[ray.mKy]) - ray.mSy * pcz;
    Lanes const eu = cx * by - cy * bx;
    Lanes const ev = ax * cy - ay * cx;
    Lanes const ew = bx * ay - by * ax;
    Lanes const zero{};
    LaneMask const front = (eu >= zero) & (ev >= zero) & (ew >= zero);
    LaneMask const back = (eu <= zero) & (ev <= zero) & (ew <= zero);
    Lanes const det = eu + ev + ew;
    Lanes const scaled = eu * (ray.mSz * paz) + ev * (ray.mSz * pbz) + ew * (ray.mSz * pcz);
    hit = scaled / det;
    return (front | back) & (det != zero) & (hit >= zero);
}

} // namespace kwrGeometry
