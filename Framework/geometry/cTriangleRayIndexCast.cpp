#include "geometry/cTriangleRayIndex.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <bit>

// The cast's eight-lane kernel: each function here is compiled for AVX2 whatever
// the rest of the build targets, and runs only where the processor has it
// (hasWideKernel). Fused multiply-add stays off on purpose: contracting the
// triangle test's products and sums would change its bits.

namespace kwrGeometry
{

namespace
{

using sNode = cTriangleRayIndex::sNode;
using sPacket = cTriangleRayIndex::sPacket;

// A ray as the eight-lane box test and the four-lane triangle test use it.
struct sWideRay
{
    __m256 mOrigin[3];
    __m256 mInverse[3];
    // The planes (minimum x, y, z, maximum x, y, z) met first and last per axis.
    int mNear[3], mFar[3];
    __m128 mCornerOrigin[3];
    int mKx, mKy, mKz;
    __m128 mSx, mSy, mSz;
};

__attribute__((target("avx2"))) sWideRay wideRay(sShearedRay const& sheared, Vector3 const& direction)
{
    sWideRay ray;
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gets a huge finite inverse: no 0 * infinity below.
        float const d = direction[i];
        float const inverse = 1.0f / (d != 0.0f ? d : std::copysign(1e-30f, d));
        ray.mOrigin[i] = _mm256_set1_ps(sheared.origin[i]);
        ray.mInverse[i] = _mm256_set1_ps(inverse);
        ray.mNear[i] = inverse < 0.0f ? i + 3 : i;
        ray.mFar[i] = inverse < 0.0f ? i : i + 3;
        ray.mCornerOrigin[i] = _mm_set1_ps(sheared.origin[i]);
    }
    ray.mKx = sheared.kx;
    ray.mKy = sheared.ky;
    ray.mKz = sheared.kz;
    ray.mSx = _mm_set1_ps(sheared.sx);
    ray.mSy = _mm_set1_ps(sheared.sy);
    ray.mSz = _mm_set1_ps(sheared.sz);
    return ray;
}

// One plane of all eight children's boxes.
__attribute__((target("avx2"))) inline __m256 plane(sNode const& node, int index)
{
    return _mm256_load_ps(node.mBounds[index]);
}

// Where the ray crosses one plane of the eight boxes, along its axis.
__attribute__((target("avx2"))) inline __m256 cross(sNode const& node, sWideRay const& ray, int axis,
                                                    int index)
{
    return _mm256_mul_ps(_mm256_sub_ps(plane(node, index), ray.mOrigin[axis]), ray.mInverse[axis]);
}

// The distance along the ray at which it enters each child's box, within
// [0, reach]; a bit per child tells which boxes it meets. The operations of the
// portable test, lane for lane.
__attribute__((target("avx2"))) inline unsigned enterBoxes(sNode const& node, sWideRay const& ray,
                                                           __m256 reach, __m256& entry, __m256& metMask)
{
    __m256 const x0 = cross(node, ray, 0, ray.mNear[0]);
    __m256 const y0 = cross(node, ray, 1, ray.mNear[1]);
    __m256 const z0 = cross(node, ray, 2, ray.mNear[2]);
    __m256 const x1 = cross(node, ray, 0, ray.mFar[0]);
    __m256 const y1 = cross(node, ray, 1, ray.mFar[1]);
    __m256 const z1 = cross(node, ray, 2, ray.mFar[2]);
    // max(a, b) is a > b ? a : b and min(a, b) is a < b ? a : b, as in the portable test.
    entry = _mm256_max_ps(_mm256_max_ps(x0, y0), _mm256_max_ps(z0, _mm256_setzero_ps()));
    __m256 const exit = _mm256_min_ps(_mm256_min_ps(x1, y1), _mm256_min_ps(z1, reach));
    metMask = _mm256_cmp_ps(entry, exit, _CMP_LE_OQ);
    return static_cast<unsigned>(_mm256_movemask_ps(metMask));
}

// The child met nearest: one whose entry is the least of those met.
__attribute__((target("avx2"))) inline int nearestLane(__m256 entry, __m256 metMask, unsigned met)
{
    __m256 const far =
        _mm256_blendv_ps(_mm256_set1_ps(std::numeric_limits<float>::infinity()), entry, metMask);
    __m256 least = _mm256_min_ps(far, _mm256_permute_ps(far, 0b10110001));
    least = _mm256_min_ps(least, _mm256_permute_ps(least, 0b01001110));
    least = _mm256_min_ps(least, _mm256_permute2f128_ps(least, least, 1));
    return __builtin_ctz(static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(far, least, _CMP_EQ_OQ))) &
                         met);
}

// One coordinate of one corner of the packet's four triangles, from the ray's origin.
__attribute__((target("avx2"))) inline __m128 fromOrigin(sPacket const& packet, sWideRay const& ray,
                                                         int corner, int axis)
{
    return _mm_sub_ps(packet.mCorners[corner * 3 + axis], ray.mCornerOrigin[axis]);
}

// The watertight test of the packet's four triangles: a bit per triangle met at
// t >= 0, and each one's t. The operations of castShearedRayAtTriangle in the
// same order; the division is left out when no triangle can be met.
__attribute__((target("avx2"))) inline unsigned meetTriangles(sPacket const& packet, sWideRay const& ray,
                                                              __m128& hit)
{
    __m128 const paz = fromOrigin(packet, ray, 0, ray.mKz);
    __m128 const pbz = fromOrigin(packet, ray, 1, ray.mKz);
    __m128 const pcz = fromOrigin(packet, ray, 2, ray.mKz);
    __m128 const ax = _mm_sub_ps(fromOrigin(packet, ray, 0, ray.mKx), _mm_mul_ps(ray.mSx, paz));
    __m128 const ay = _mm_sub_ps(fromOrigin(packet, ray, 0, ray.mKy), _mm_mul_ps(ray.mSy, paz));
    __m128 const bx = _mm_sub_ps(fromOrigin(packet, ray, 1, ray.mKx), _mm_mul_ps(ray.mSx, pbz));
    __m128 const by = _mm_sub_ps(fromOrigin(packet, ray, 1, ray.mKy), _mm_mul_ps(ray.mSy, pbz));
    __m128 const cx = _mm_sub_ps(fromOrigin(packet, ray, 2, ray.mKx), _mm_mul_ps(ray.mSx, pcz));
    __m128 const cy = _mm_sub_ps(fromOrigin(packet, ray, 2, ray.mKy), _mm_mul_ps(ray.mSy, pcz));
    __m128 const eu = _mm_sub_ps(_mm_mul_ps(cx, by), _mm_mul_ps(cy, bx));
    __m128 const ev = _mm_sub_ps(_mm_mul_ps(ax, cy), _mm_mul_ps(ay, cx));
    __m128 const ew = _mm_sub_ps(_mm_mul_ps(bx, ay), _mm_mul_ps(by, ax));
    __m128 const zero = _mm_setzero_ps();
    __m128 const front =
        _mm_and_ps(_mm_and_ps(_mm_cmp_ps(eu, zero, _CMP_GE_OQ), _mm_cmp_ps(ev, zero, _CMP_GE_OQ)),
                   _mm_cmp_ps(ew, zero, _CMP_GE_OQ));
    __m128 const back =
        _mm_and_ps(_mm_and_ps(_mm_cmp_ps(eu, zero, _CMP_LE_OQ), _mm_cmp_ps(ev, zero, _CMP_LE_OQ)),
                   _mm_cmp_ps(ew, zero, _CMP_LE_OQ));
    __m128 const det = _mm_add_ps(_mm_add_ps(eu, ev), ew);
    auto met = static_cast<unsigned>(
        _mm_movemask_ps(_mm_and_ps(_mm_or_ps(front, back), _mm_cmp_ps(det, zero, _CMP_NEQ_UQ))));
    if (met == 0)
        return 0;
    __m128 const scaled = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(eu, _mm_mul_ps(ray.mSz, paz)), _mm_mul_ps(ev, _mm_mul_ps(ray.mSz, pbz))),
        _mm_mul_ps(ew, _mm_mul_ps(ray.mSz, pcz)));
    hit = _mm_div_ps(scaled, det);
    return met & static_cast<unsigned>(_mm_movemask_ps(_mm_cmp_ps(hit, zero, _CMP_GE_OQ)));
}

// Asks for every cache line of a child ahead of its test: a packet need not
// start on a line. Of a leaf of several packets, all are asked for when it is
// the next to be tested (`whole`), else only the first: the others follow it
// in memory, and asking for them ahead holds back the loads of the nodes still
// to come.
inline void fetchAhead(uint32_t child, sNode const* nodes, sPacket const* packets, bool whole = false)
{
    bool const leaf = (child & cTriangleRayIndex::kLeaf) != 0;
    auto const begin = leaf ? reinterpret_cast<uintptr_t>(&packets[cTriangleRayIndex::packetOf(child)])
                            : reinterpret_cast<uintptr_t>(&nodes[child]);
    uintptr_t const end =
        begin + (leaf ? sizeof(sPacket) * (whole ? cTriangleRayIndex::packetsOf(child) : 1) : sizeof(sNode));
    for (uintptr_t line = begin & ~uintptr_t{63}; line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<void const*>(line));
}

} // namespace

__attribute__((target("avx2"))) int64_t cTriangleRayIndex::castWide(sShearedRay const& sheared,
                                                                    Vector3 const& direction, float& t,
                                                                    sAcceptCall accept, sTriangle* corners,
                                                                    uint32_t* tag) const
{
    sWideRay const ray = wideRay(sheared, direction);
    float best = std::numeric_limits<float>::max();
    uint32_t bestRank = std::numeric_limits<uint32_t>::max();
    sPacket const* bestPacket = nullptr;
    int bestLane = 0;
    // As in the portable kernel: the margin keeps boxes that rounding puts a hair
    // beyond an equally near hit of a lower rank.
    float reach = best * 1.0001f + 1e-30f;
    // Children waiting, each its index in the low half and its entry's bits in the
    // high half: entries are never negative, so the keys order as the entries do.
    uint64_t stack[kStackSize];
    int size = 0;
    auto keyEntry = [](uint64_t key) { return std::bit_cast<float>(static_cast<uint32_t>(key >> 32)); };
    sNode const* const nodes = mNodes.data();
    sPacket const* const packets = mPackets.data();
    uint32_t child = 0;
    for (;;)
    {
        if ((child & kLeaf) == 0)
        {
            sNode const& node = nodes[child];
            __m256 entry, metMask;
            unsigned met = enterBoxes(node, ray, _mm256_set1_ps(reach), entry, metMask);
            if (met != 0)
            {
                int lane = __builtin_ctz(met);
                if ((met & (met - 1)) == 0)
                {
                    // One child met: it is the next, with no stack in between.
                    child = node.mChild[lane];
                    continue;
                }
                // The nearest child met is the next, asked for first; the others wait on the
                // stack, farthest first, and are asked for nearest first.
                int const nearest = nearestLane(entry, metMask, met);
                child = node.mChild[nearest];
                fetchAhead(child, nodes, packets, true);
                alignas(32) uint32_t entries[kWidth];
                _mm256_store_si256(reinterpret_cast<__m256i*>(entries), _mm256_castps_si256(entry));
                int const base = size;
                for (unsigned rest = met & ~(1u << nearest); rest != 0; rest &= rest - 1)
                {
                    lane = __builtin_ctz(rest);
                    uint64_t const key = static_cast<uint64_t>(entries[lane]) << 32 | node.mChild[lane];
                    int k = size++;
                    for (; k > base && stack[k - 1] < key; --k)
                        stack[k] = stack[k - 1];
                    stack[k] = key;
                }
                for (int k = size - 1; k >= base; --k)
                    fetchAhead(static_cast<uint32_t>(stack[k]), nodes, packets);
                continue;
            }
        }
        else
        {
            sPacket const* const first = &packets[packetOf(child)];
            for (sPacket const* packet = first; packet < first + packetsOf(child); ++packet)
            {
                __m128 hit;
                unsigned met = meetTriangles(*packet, ray, hit);
                if (met == 0)
                    continue;
                alignas(16) float hits[4];
                _mm_store_ps(hits, hit);
                for (; met != 0; met &= met - 1)
                {
                    int const lane = __builtin_ctz(met);
                    uint32_t const rank = packet->mRank[lane];
                    float const h = hits[lane];
                    if ((h < best || (h == best && rank < bestRank)) && accept.mCall(accept.mAccept, rank, h))
                    {
                        best = h;
                        bestRank = rank;
                        bestPacket = packet;
                        bestLane = lane;
                        reach = best * 1.0001f + 1e-30f;
                    }
                }
            }
        }
        // The nearest child waiting that may still hold a nearer hit.
        while (size > 0 && keyEntry(stack[size - 1]) > reach)
            --size;
        if (size == 0)
            break;
        child = static_cast<uint32_t>(stack[--size]);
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

} // namespace kwrGeometry

#endif
