#pragma once

#include "core/cMutex.h"
#include "core/cPartitionedRunnable.h"
#include "geometry/UnsetVector.h"
#include "geometry/cAABBPartitionedSet.h"
#include "geometry/cTriangleMeshBase.h"
#include "geometry/cTriangleRayIndex.h"

#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kwrGeometry
{

using MeshPtr = std::shared_ptr<cTriangleMeshBase const>;

// The partitioned set over triangle meshes: primitives are triangles. Built once
// on loading, from a stored "PartitionedMeshSet" stream when one matches, else by
// splitting, the levels below the second on four workers.
//
// Rays are cast through a ray index over the triangles of the tree's leaves,
// built beside the tree (by build unless asked not to, else by prepareRayIndex or
// on the first cast). Its ranks are the
// order in which the tree's leaves list the triangles, first child first, so
// that of equally near hits the one the tree collects first still wins; each
// leaf's triangles are a group of neighbours for the index's first cuts.
class cPartitionedMeshSet final : public cAABBPartitionedSet<MeshPtr>
{
public:
    static constexpr char kStreamTag[] = "PartitionedMeshSet";

    explicit cPartitionedMeshSet(zopCore::cArray<MeshPtr> const& meshes);

    // The new set: read from the stream when it matches these meshes and the
    // maximum, else split (on four workers when asked and the tree is big enough).
    // Without withRayIndex its ray index is left to prepareRayIndex or the first cast.
    static std::unique_ptr<cPartitionedMeshSet> build(zopCore::cArray<MeshPtr> const& meshes,
                                                      uint32_t maxTrianglesPerPartition,
                                                      zopIO::cInputStream* stream, bool useWorkers,
                                                      bool withRayIndex = true);

    void createChildren(uint32_t partition) override;
    uint32_t getPrimitiveCount(MeshPtr const& mesh) const override;
    void getObjectBounds(MeshPtr const& mesh, Vector3& centre, Box& bounds) const override;
    void getPrimitivesCentre(MeshPtr const& mesh, zopCore::cArray<uint32_t> const& triangles,
                             Vector3& centre) const override;
    void getPrimitiveBounds(MeshPtr const& mesh, uint32_t triangle, Vector3& centre,
                            Box& bounds) const override;
    // From the corners kept while the set is split, else as the mesh gives them.
    void getObjectPrimitiveBounds(uint32_t object, uint32_t triangle, Vector3& centre,
                                  Box& bounds) const override;
    void getObjectPrimitiveItems(uint32_t object, zopCore::cArray<uint32_t> const& triangles, sItem* items,
                                 Vector3& centre) const override;
    bool isObjectVisible(MeshPtr const& mesh) const override;
    // Two-sided ray test along the unit direction from origin towards end.
    int32_t intersectPrimitives(MeshPtr const& mesh, zopCore::cArray<uint32_t> const& triangles,
                                Vector3 const& origin, Vector3 const& end, float& distance) const override;

    bool read(zopIO::cInputStream& stream) { return cAABBPartitionedSetBase::read(kStreamTag, stream); }
    void write(zopIO::cOutputStream& stream) const { cAABBPartitionedSetBase::write(kStreamTag, stream); }
    // The mesh hit nearest along the ray (or -1), its triangle (or -1) and the
    // distance from the origin (or the largest float).
    int32_t intersect(Vector3 const& origin, Vector3 const& direction, int32_t& triangle,
                      float& distance) const;
    // The same among the visible meshes that accept(mesh index) takes; the hit
    // triangle's corners too when asked for.
    template <typename Accept>
    int32_t intersect(Vector3 const& origin, Vector3 const& direction, int32_t& triangle, float& distance,
                      Accept const& accept, cTriangleRayIndex::sTriangle* corners = nullptr) const;

    // Builds the ray index now, on that many workers, unless it exists.
    void prepareRayIndex(uint32_t workers) const;

private:
    class cPartitionedMeshSetBuilder;

    // A triangle's box and centre, from its corners.
    static void triangleBox(Vector3 const& pa, Vector3 const& pb, Vector3 const& pc, Vector3& centre,
                            Box& bounds);
    zopCore::cArray<uint32_t> splitFirstLevels();
    // Keeps the corners of the triangles of every mesh that is split between
    // its triangles, set up on that many workers: each level of the split reads
    // them in the order of its list, for the triangles' boxes and their centre
    // in one pass, instead of the mesh's indices and vertices.
    void keepTriangleCorners(uint32_t workers);
    // The record's triangles for the ray index from `first` on, with their
    // meshes by rank and their indices in their meshes as the index's tags;
    // returns the number written (a triangle whose corners leave the vertex
    // array is left out).
    size_t placeTriangles(sPartitionData const& record, size_t first,
                          std::vector<cTriangleRayIndex::sTriangle>& triangles,
                          std::vector<uint32_t>& tags) const;

    // The corners kept for the mesh of that index and how many (none for a
    // mesh that stays whole or once the set is split).
    std::pair<cTriangleRayIndex::sTriangle const*, size_t> keptCorners(uint32_t object) const
    {
        if (object + size_t(1) >= mCornerStarts.size())
            return {nullptr, 0};
        return {mTriangleCorners.data() + mCornerStarts[object],
                mCornerStarts[object + 1] - mCornerStarts[object]};
    }

    zopCore::cMutex mMutex;
    // Every mesh's corners in one array, while the set is split: one block of
    // memory, made ready and handed back whole, rather than one per mesh.
    UnsetVector<cTriangleRayIndex::sTriangle> mTriangleCorners;
    // Where each mesh's corners begin, and their end after the last.
    std::vector<size_t> mCornerStarts;
    // Ranks by blocks of 64: the mesh that holds every rank of the block, or
    // kMixedBlock. The few blocks of a large index stay in cache, so that a
    // cast's test of a candidate rarely reads the candidate's own entry.
    static constexpr uint32_t kRankBlockShift = 6;
    static constexpr uint32_t kMixedBlock = std::numeric_limits<uint32_t>::max();

    // The mesh of the ray index's triangle of that rank.
    uint32_t meshOfRank(uint32_t rank) const
    {
        uint32_t const mesh = mBlockMeshes[rank >> kRankBlockShift];
        return mesh != kMixedBlock ? mesh : mRankMeshes[rank];
    }
    // Sets up the blocks from the ranks, on that many workers.
    void noteRankBlocks(uint32_t workers) const;
    // The records of every leaf, first child first, gathered on that many workers.
    std::vector<sPartitionData const*> leafRecords(uint32_t workers) const;

    mutable std::once_flag mRayIndexBuilt;
    mutable cTriangleRayIndex mRayIndex;
    // By rank of the ray index: the mesh of the triangle. The triangle's index
    // in its mesh is the index's tag, read with the hit.
    mutable std::vector<uint32_t> mRankMeshes;
    mutable std::vector<uint32_t> mBlockMeshes;
};

template <typename Accept>
int32_t cPartitionedMeshSet::intersect(Vector3 const& origin, Vector3 const& direction, int32_t& triangle,
                                       float& distance, Accept const& accept,
                                       cTriangleRayIndex::sTriangle* corners) const
{
    triangle = -1;
    distance = std::numeric_limits<float>::max();
    prepareRayIndex(1);
    // Towards the end point, as the tree's own test goes.
    Vector3 const towards = (origin + direction) - origin;
    float const length = towards.length();
    if (length == 0.0f)
        return -1;
    float t = 0;
    uint32_t tag = 0;
    int64_t const rank = mRayIndex.cast(
        origin, towards / length, t,
        [&](uint32_t hitRank, float)
        {
            uint32_t const mesh = meshOfRank(hitRank);
            return isObjectVisible(mObjects[mesh].mObject) && accept(mesh);
        },
        corners, &tag);
    if (rank < 0)
        return -1;
    triangle = static_cast<int32_t>(tag);
    distance = t;
    return static_cast<int32_t>(meshOfRank(static_cast<uint32_t>(rank)));
}

} // namespace kwrGeometry
