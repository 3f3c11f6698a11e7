#pragma once

#include "geometry/cTriangleMesh.h"
#include "geometry/cTriangleRayIndex.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zopGraphics
{

class cMeshRayIndex;

// Finds the triangle of a mesh that a ray o + t d meets first (smallest t > 0,
// both faces, deleted triangles skipped; of equally near hits the lower index
// wins). Small meshes are tested triangle by triangle; a large mesh gets a ray
// index (a tree of bounding boxes) on its first cast, which gives the same
// answers and is kept until the mesh goes away or changes its vertex or topology
// revision (or its counts). Main thread only, as every hit test.
class cMeshRayCaster
{
public:
    // Meshes with at least this many triangles are cast through an index.
    static constexpr uint32_t kIndexedTriangleCount = 64;

    cMeshRayCaster();
    ~cMeshRayCaster();
    cMeshRayCaster(cMeshRayCaster const&) = delete;
    cMeshRayCaster& operator=(cMeshRayCaster const&) = delete;

    // The triangle hit, or -1; t is then the ray parameter of the hit, and the
    // triangle's corners are written when asked for.
    int32_t castRay(std::shared_ptr<kwrGeometry::cTriangleMesh const> const& mesh,
                    zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction, float& t,
                    kwrGeometry::cTriangleRayIndex::sTriangle* corners = nullptr);

    // The same without an index: every active triangle is tested.
    static int32_t castRayAtEveryTriangle(kwrGeometry::cTriangleMesh const& mesh,
                                          zopMath::Vector3<float> const& origin,
                                          zopMath::Vector3<float> const& direction, float& t);

    // Number of meshes that hold an index now.
    size_t getIndexCount() const { return mIndices.size(); }

private:
    struct sIndexedMesh
    {
        std::weak_ptr<kwrGeometry::cTriangleMesh const> mMesh;
        uint32_t mVertexRevision = 0;
        uint32_t mTopologyRevision = 0;
        uint32_t mVertexCount = 0;
        uint32_t mTriangleCount = 0;
        std::unique_ptr<cMeshRayIndex> mIndex;
    };

    cMeshRayIndex& indexFor(std::shared_ptr<kwrGeometry::cTriangleMesh const> const& mesh);
    void dropExpired();

    std::unordered_map<kwrGeometry::cTriangleMesh const*, sIndexedMesh> mIndices;
};

} // namespace zopGraphics
