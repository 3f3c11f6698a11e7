#pragma once

#include "core/cMutex.h"
#include "core/cPartitionedRunnable.h"
#include "geometry/cAABBPartitionedSet.h"
#include "geometry/cTriangleMeshBase.h"

#include <memory>

namespace kwrGeometry
{

using MeshPtr = std::shared_ptr<cTriangleMeshBase const>;

// The partitioned set over triangle meshes: primitives are triangles. Built once
// on loading, from a stored "PartitionedMeshSet" stream when one matches, else by
// splitting, the levels below the second on four workers.
class cPartitionedMeshSet : public cAABBPartitionedSet<MeshPtr>
{
public:
    static constexpr char kStreamTag[] = "PartitionedMeshSet";

    explicit cPartitionedMeshSet(zopCore::cArray<MeshPtr> const& meshes);

    // The new set: read from the stream when it matches these meshes and the
    // maximum, else split (on four workers when asked and the tree is big enough).
    static std::unique_ptr<cPartitionedMeshSet> build(zopCore::cArray<MeshPtr> const& meshes,
                                                      uint32_t maxTrianglesPerPartition,
                                                      zopIO::cInputStream* stream, bool useWorkers);

    void createChildren(uint32_t partition) override;
    uint32_t getPrimitiveCount(MeshPtr const& mesh) const override;
    void getObjectBounds(MeshPtr const& mesh, Vector3& centre, Box& bounds) const override;
    void getPrimitivesCentre(MeshPtr const& mesh, zopCore::cArray<uint32_t> const& triangles,
                             Vector3& centre) const override;
    void getPrimitiveBounds(MeshPtr const& mesh, uint32_t triangle, Vector3& centre,
                            Box& bounds) const override;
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

private:
    class cPartitionedMeshSetBuilder;

    zopCore::cArray<uint32_t> splitFirstLevels();

    zopCore::cMutex mMutex;
};

} // namespace kwrGeometry
