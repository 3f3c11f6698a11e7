#pragma once

#include "geometry/Intersections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kwrGeometry
{

// A bounding-volume hierarchy over triangles for casting rays, held in memory
// only: a flat array of nodes (the two children of a node always side by side)
// and the triangles' corners stored contiguously in leaf order, a few per leaf.
// The tree is cut by the surface-area heuristic.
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
    // The subtrees below the first levels are built on `workers` threads of the
    // shared pool (1: all on the calling thread).
    cTriangleRayIndex(std::vector<sTriangle> const& triangles, uint32_t workers);

    uint32_t getTriangleCount() const { return static_cast<uint32_t>(mTriangles.size()); }
    size_t getMemorySize() const;

    // The rank of the nearest triangle that the ray origin + t direction meets
    // (both faces, t >= 0 in units of the direction; the watertight test of
    // castRayAtTriangle, bit for bit) and that accept(rank, t) takes, or -1; t
    // is written on a hit.
    template <typename Accept>
    int64_t cast(Vector3 const& origin, Vector3 const& direction, float& t, Accept const& accept) const;

private:
    // A leaf when mCount > 0: triangles mIndex to mIndex + mCount - 1. Else the
    // children are the nodes mIndex and mIndex + 1.
    struct sNode
    {
        float mMinimum[3];
        uint32_t mIndex;
        float mMaximum[3];
        uint32_t mCount;
    };

    class cBuilder;

    // No path from the root is longer: the stack of a cast holds at most one
    // node per level plus one.
    static constexpr int kMaxDepth = 96;

    // The parameter at which the ray enters the node's box, or a negative value
    // when it misses the box or enters beyond limit.
    static float enter(sNode const& node, float const origin[3], float const inverse[3], float limit)
    {
        float entry = 0.0f, exit = limit;
        for (int i = 0; i < 3; ++i)
        {
            float const near = (node.mMinimum[i] - origin[i]) * inverse[i];
            float const far = (node.mMaximum[i] - origin[i]) * inverse[i];
            entry = std::max(entry, std::min(near, far));
            exit = std::min(exit, std::max(near, far));
        }
        return entry <= exit ? entry : -1.0f;
    }

    std::vector<sNode> mNodes;
    std::vector<sTriangle> mTriangles;
    std::vector<uint32_t> mRanks;
};

template <typename Accept>
int64_t cTriangleRayIndex::cast(Vector3 const& origin, Vector3 const& direction, float& t,
                                Accept const& accept) const
{
    sShearedRay const ray(origin, direction);
    if (mNodes.empty() || !ray.valid)
        return -1;
    float const start[3] = {origin.x, origin.y, origin.z};
    float inverse[3];
    for (int i = 0; i < 3; ++i)
    {
        // A zero component gets a huge finite inverse: no 0 * infinity below.
        float const d = direction[i];
        inverse[i] = 1.0f / (d != 0.0f ? d : std::copysign(1e-30f, d));
    }
    float best = std::numeric_limits<float>::max();
    uint32_t bestRank = std::numeric_limits<uint32_t>::max();
    // Boxes are padded when built; the margin keeps boxes that rounding puts a
    // hair beyond an equally near hit of a lower rank.
    auto limit = [&best] { return best * 1.0001f + 1e-30f; };
    struct sPending
    {
        uint32_t mNode;
        float mEntry;
    };
    sPending stack[kMaxDepth + 2];
    int size = 0;
    if (float const entry = enter(mNodes[0], start, inverse, limit()); entry >= 0.0f)
        stack[size++] = {0, entry};
    while (size > 0)
    {
        sPending const pending = stack[--size];
        if (pending.mEntry > limit())
            continue;
        sNode const* node = &mNodes[pending.mNode];
        if (node->mCount == 0)
        {
            uint32_t const first = node->mIndex;
            float const entryFirst = enter(mNodes[first], start, inverse, limit());
            float const entrySecond = enter(mNodes[first + 1], start, inverse, limit());
            // The nearer child goes on top.
            if (entryFirst >= 0.0f && entrySecond >= 0.0f)
            {
                bool const firstNearer = entryFirst <= entrySecond;
                stack[size++] = firstNearer ? sPending{first + 1, entrySecond} : sPending{first, entryFirst};
                stack[size++] = firstNearer ? sPending{first, entryFirst} : sPending{first + 1, entrySecond};
            }
            else if (entryFirst >= 0.0f)
                stack[size++] = {first, entryFirst};
            else if (entrySecond >= 0.0f)
                stack[size++] = {first + 1, entrySecond};
            continue;
        }
        for (uint32_t k = node->mIndex; k < node->mIndex + node->mCount; ++k)
        {
            sTriangle const& triangle = mTriangles[k];
            float hit = 0, u = 0, v = 0;
            if (!castShearedRayAtTriangle(ray, triangle.a, triangle.b, triangle.c, true, false, hit, u, v))
                continue;
            uint32_t const rank = mRanks[k];
            if ((hit < best || (hit == best && rank < bestRank)) && accept(rank, hit))
            {
                best = hit;
                bestRank = rank;
            }
        }
    }
    if (bestRank == std::numeric_limits<uint32_t>::max())
        return -1;
    t = best;
    return bestRank;
}

} // namespace kwrGeometry
