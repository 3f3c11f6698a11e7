#include "graphics/cMeshRayCaster.h"

#include "geometry/Intersections.h"
#include "geometry/cTriangleRayIndex.h"

#include <limits>
#include <utility>
#include <vector>

namespace zopGraphics
{

using Vec3 = zopMath::Vector3<float>;
using kwrGeometry::cTriangleMesh;

namespace
{

constexpr float kNoHit = std::numeric_limits<float>::max();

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

} // namespace

// The ray index of one mesh over its active triangles, ranked by triangle
// index, so that of equally near hits the lower index wins as in the loop over
// every triangle. It keeps the corners it was built from: the caster drops it
// when the mesh expires or changes.
class cMeshRayIndex
{
public:
    explicit cMeshRayIndex(cTriangleMesh const& mesh)
    {
        std::vector<kwrGeometry::cTriangleRayIndex::sTriangle> corners;
        zopCore::cArray<Vec3> const& vertices = mesh.getVertices();
        uint64_t const count = vertices.count();
        zopCore::cArray<kwrGeometry::cTriangleSimplex> const& simplices = mesh.getTriangles();
        corners.reserve(mesh.getTriangleCount());
        mTriangles.reserve(mesh.getTriangleCount());
        for (uint32_t triangle = 0; triangle < mesh.getTriangleCount(); ++triangle)
        {
            kwrGeometry::cTriangleSimplex const& s = simplices[triangle];
            if (!mesh.isTriangleActive(triangle) || s[0] >= count || s[1] >= count || s[2] >= count)
                continue;
            corners.push_back({vertices[s[0]], vertices[s[1]], vertices[s[2]]});
            mTriangles.push_back(triangle);
        }
        mIndex = kwrGeometry::cTriangleRayIndex(std::move(corners), kBuildWorkers);
    }

    // The triangle hit nearest along the ray (t > 0), with its ray parameter.
    int32_t cast(Vec3 const& origin, Vec3 const& direction, float& t,
                 kwrGeometry::cTriangleRayIndex::sTriangle* corners) const
    {
        int64_t const rank = mIndex.cast(
            origin, direction, t, [](uint32_t, float hit) { return hit > 0.0f; }, corners);
        return rank < 0 ? -1 : static_cast<int32_t>(mTriangles[static_cast<size_t>(rank)]);
    }

private:
    static constexpr uint32_t kBuildWorkers = 4;

    kwrGeometry::cTriangleRayIndex mIndex;
    std::vector<uint32_t> mTriangles;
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
                                Vec3 const& direction, float& t,
                                kwrGeometry::cTriangleRayIndex::sTriangle* corners)
{
    if (mesh->getTriangleCount() >= kIndexedTriangleCount)
        return indexFor(mesh).cast(origin, direction, t, corners);
    int32_t const triangle = castRayAtEveryTriangle(*mesh, origin, direction, t);
    if (triangle >= 0 && corners)
        mesh->getTriangleVertices(static_cast<uint32_t>(triangle), corners->a, corners->b, corners->c);
    return triangle;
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
