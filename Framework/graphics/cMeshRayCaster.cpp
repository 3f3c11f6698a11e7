#include "graphics/cMeshRayCaster.h"

#include "geometry/Intersections.h"
#include "geometry/cPartitionedMeshSet.h"

#include <limits>

namespace zopGraphics
{

using Vec3 = zopMath::Vector3<float>;
using kwrGeometry::cTriangleMesh;

namespace
{

constexpr float kNoHit = std::numeric_limits<float>::max();
// Triangles per leaf of a mesh's index.
constexpr uint32_t kTrianglesPerPartition = 16;

// The ray parameter at which the ray meets the triangle (both faces), or kNoHit.
// A triangle whose indices leave the vertex array is never hit.
float castAtTriangle(cTriangleMesh const& mesh, uint32_t triangle, Vec3 const& origin, Vec3 const& direction)
{
    if (!mesh.isTriangleActive(triangle))
        return kNoHit;
    kwrGeometry::cTriangleSimplex const& corners = mesh.getTriangles()[triangle];
    zopCore::cArray<Vec3> const& vertices = mesh.getVertices();
    uint64_t const count = vertices.count();
    if (corners[0] >= count || corners[1] >= count || corners[2] >= count)
        return kNoHit;
    float t = 0, u = 0, v = 0;
    if (!kwrGeometry::castRayAtTriangle(origin, direction, vertices[corners[0]], vertices[corners[1]],
                                        vertices[corners[2]], true, t, u, v) ||
        !(t > 0.0f))
        return kNoHit;
    return t;
}

// A one-mesh array for the partitioned set that does not keep the mesh alive.
zopCore::cArray<kwrGeometry::MeshPtr> unownedArray(cTriangleMesh const& mesh)
{
    zopCore::cArray<kwrGeometry::MeshPtr> meshes;
    meshes.append(kwrGeometry::MeshPtr(kwrGeometry::MeshPtr(), &mesh));
    return meshes;
}

} // namespace

// The partition index of one mesh. It refers to the mesh without owning it: the
// caster drops the index when the mesh expires. Unlike a mesh set for drawing it
// sees the mesh whatever its visibility, skips deleted triangles and computes
// the mesh's box afresh.
class cMeshRayIndex : public kwrGeometry::cPartitionedMeshSet
{
public:
    explicit cMeshRayIndex(cTriangleMesh const& mesh) : cPartitionedMeshSet(unownedArray(mesh)), mMesh(mesh)
    {
        initialize(kTrianglesPerPartition);
        splitRecursively(0);
        // Casting reads the lists of the leaves only: dropping the lists the split
        // leaves in the inner partitions keeps the index near one list's size.
        for (uint32_t i = 0; i < getPartitionCount(); ++i)
            if (sPartition& partition = partitionAt(i); !partition.isLeaf())
                for (sPartitionData& record : partition.mData)
                    record.mPrimitives = zopCore::cArray<uint32_t>();
    }

    void getObjectBounds(kwrGeometry::MeshPtr const& mesh, Vector3& centre, Box& bounds) const override
    {
        bounds = mesh->getBoundingBox(true);
        centre = mesh->getCentroid();
    }

    bool isObjectVisible(kwrGeometry::MeshPtr const&) const override { return true; }

    // The parameter along the unit direction from origin towards end.
    int32_t intersectPrimitives(kwrGeometry::MeshPtr const&, zopCore::cArray<uint32_t> const& triangles,
                                Vector3 const& origin, Vector3 const& end, float& distance) const override
    {
        Vector3 direction = end - origin;
        float const length = direction.length();
        if (length == 0.0f)
            return -1;
        direction = direction / length;
        int32_t result = -1;
        for (uint32_t triangle : triangles)
        {
            float const t = castAtTriangle(mMesh, triangle, origin, direction);
            if (t < distance || (t == distance && t != kNoHit && static_cast<int32_t>(triangle) < result))
            {
                distance = t;
                result = static_cast<int32_t>(triangle);
            }
        }
        return result;
    }

    // The triangle hit nearest along the ray, with its ray parameter.
    int32_t cast(Vec3 const& origin, Vec3 const& direction, float& t) const
    {
        float const length = direction.length();
        int32_t triangle = -1;
        float distance = kNoHit;
        if (length == 0.0f || intersect(origin, direction, triangle, distance) < 0)
            return -1;
        t = distance / length;
        return triangle;
    }

private:
    cTriangleMesh const& mMesh;
};

cMeshRayCaster::cMeshRayCaster() = default;
cMeshRayCaster::~cMeshRayCaster() = default;

int32_t cMeshRayCaster::castRayAtEveryTriangle(cTriangleMesh const& mesh, Vec3 const& origin,
                                               Vec3 const& direction, float& t)
{
    int32_t result = -1;
    float nearest = kNoHit;
    for (uint32_t triangle = 0; triangle < mesh.getTriangleCount(); ++triangle)
    {
        float const hit = castAtTriangle(mesh, triangle, origin, direction);
        if (hit < nearest)
        {
            nearest = hit;
            result = static_cast<int32_t>(triangle);
        }
    }
    if (result >= 0)
        t = nearest;
    return result;
}

int32_t cMeshRayCaster::castRay(std::shared_ptr<cTriangleMesh const> const& mesh, Vec3 const& origin,
                                Vec3 const& direction, float& t)
{
    if (mesh->getTriangleCount() < kIndexedTriangleCount)
        return castRayAtEveryTriangle(*mesh, origin, direction, t);
    return indexFor(mesh).cast(origin, direction, t);
}

cMeshRayIndex& cMeshRayCaster::indexFor(std::shared_ptr<cTriangleMesh const> const& mesh)
{
    auto found = mIndices.find(mesh.get());
    if (found != mIndices.end())
    {
        sIndexedMesh const& entry = found->second;
        if (entry.mMesh.lock() == mesh && entry.mVertexRevision == mesh->getVertexRevision() &&
            entry.mTopologyRevision == mesh->getTopologyRevision() &&
            entry.mVertexCount == mesh->getVertexCount() && entry.mTriangleCount == mesh->getTriangleCount())
            return *entry.mIndex;
        mIndices.erase(found);
    }
    dropExpired();
    sIndexedMesh entry{mesh,
                       mesh->getVertexRevision(),
                       mesh->getTopologyRevision(),
                       mesh->getVertexCount(),
                       mesh->getTriangleCount(),
                       std::make_unique<cMeshRayIndex>(*mesh)};
    return *mIndices.emplace(mesh.get(), std::move(entry)).first->second.mIndex;
}

void cMeshRayCaster::dropExpired()
{
    std::erase_if(mIndices, [](auto const& entry) { return entry.second.mMesh.expired(); });
}

} // namespace zopGraphics
