#include "graphics/cMeshSimplification.h"

#include "geometry/cTriangleMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zopGraphics
{

namespace
{
using Vector3 = zopMath::Vector3<float>;
using Triangles = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

constexpr uint32_t kDropped = 0xFFFFFFFFu;

float length(Vector3 const& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The mean length of the kept triangles' edges; 0 without any.
float meanEdgeLength(zopCore::cArray<Vector3> const& positions, Triangles const& triangles)
{
    double sum = 0;
    uint64_t edges = 0;
    for (uint64_t t = 0; t < triangles.count(); ++t)
    {
        if (triangles[t][0] == kDropped)
            continue;
        for (int corner = 0; corner < 3; ++corner)
            sum += length(positions[triangles[t][corner]] - positions[triangles[t][(corner + 1) % 3]]);
        edges += 3;
    }
    return edges ? float(sum / double(edges)) : 0.0f;
}

float dot(Vector3 const& a, Vector3 const& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 faceNormal(Vector3 const& a, Vector3 const& b, Vector3 const& c)
{
    Vector3 const u = b - a;
    Vector3 const v = c - a;
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// The grid cell of a position, and the octant of its normal: the two sides of a
// thin shell fall into one cell but never merge.
uint64_t cellKey(Vector3 const& p, Vector3 const& normal, float cell)
{
    auto const index = [cell](float v) { return uint64_t(int64_t(std::floor(v / cell)) & 0xFFFFF); };
    uint64_t const octant = (normal.x < 0 ? 1u : 0u) | (normal.y < 0 ? 2u : 0u) | (normal.z < 0 ? 4u : 0u);
    return index(p.x) | index(p.y) << 20 | index(p.z) << 40 | octant << 60;
}

// The normal of every position: its own, or the sum of its corners' normals
// where the normals have triangles of their own.
std::vector<Vector3> positionNormals(kwrGeometry::cTriangleMesh const& mesh)
{
    auto const& normals = mesh.getNormals();
    auto const& triangles = mesh.getTriangles();
    auto const& normalTriangles = mesh.getNormalTriangles();
    std::vector<Vector3> sums(mesh.getVertices().count(), Vector3(0, 0, 0));
    if (normalTriangles.count() != triangles.count())
    {
        for (uint64_t p = 0; p < sums.size() && p < normals.count(); ++p)
            sums[p] = normals[p];
        return sums;
    }
    for (uint64_t t = 0; t < triangles.count(); ++t)
        for (int corner = 0; corner < 3 && triangles[t][0] != kDropped; ++corner)
            if (normalTriangles[t][corner] < normals.count())
                sums[triangles[t][corner]] += normals[normalTriangles[t][corner]];
    return sums;
}

struct sCluster
{
    Vector3 mPosition{0, 0, 0};
    Vector3 mNormal{0, 0, 0};
    Vector3 mColor{0, 0, 0};
    uint32_t mCount = 0;
};
} // namespace

std::optional<sSimplifiedMesh> cMeshSimplification::simplify(kwrGeometry::cTriangleMesh const& mesh)
{
    auto const& positions = mesh.getVertices();
    auto const& triangles = mesh.getTriangles();
    auto const& normals = mesh.getNormals();
    auto const& normalTriangles = mesh.getNormalTriangles();
    auto const& colors = mesh.getColors();
    bool const normalIndices = normalTriangles.count() == triangles.count();
    bool const colored = !colors.isEmpty();
    if (triangles.count() < kMinimumTriangles || normals.isEmpty() ||
        !mesh.getTextureCoordinates().isEmpty() || (!normalIndices && normals.count() != positions.count()) ||
        (colored && (colors.count() != positions.count() || !mesh.getColorTriangles().isEmpty())))
        return std::nullopt;
    auto const bounds = mesh.getBoundingBox(false);
    float const cell = std::max(kCellEdges * meanEdgeLength(positions, triangles),
                                length(bounds.maximum - bounds.minimum) / kCellsAcross);
    if (!(cell > 0) || !std::isfinite(cell))
        return std::nullopt;

    // Every corner adds its position and normal to the cluster of its position.
    std::unordered_map<uint64_t, uint32_t> clusterOfCell;
    clusterOfCell.reserve(positions.count() / 4);
    std::vector<uint32_t> clusterOfPosition(positions.count(), kDropped);
    std::vector<sCluster> clusters;
    std::vector<Vector3> const normalOf = positionNormals(mesh);
    for (uint64_t p = 0; p < positions.count(); ++p)
    {
        auto const [found, added] =
            clusterOfCell.try_emplace(cellKey(positions[p], normalOf[p], cell), uint32_t(clusters.size()));
        if (added)
            clusters.emplace_back();
        clusterOfPosition[p] = found->second;
        sCluster& cluster = clusters[found->second];
        cluster.mPosition += positions[p];
        if (colored)
            cluster.mColor += colors[p];
        ++cluster.mCount;
    }
    sSimplifiedMesh simplified;
    simplified.mPositions.reserve(clusters.size());
    if (colored)
        simplified.mColors.reserve(clusters.size());
    for (sCluster const& cluster : clusters)
    {
        float const share = 1.0f / float(cluster.mCount);
        simplified.mPositions.append(cluster.mPosition * share);
        if (colored)
            simplified.mColors.append(cluster.mColor * share);
    }
    // A kept triangle faces the way its original did: merged corners can turn
    // it over, and a culled back face would leave a hole.
    simplified.mTriangles.reserve(triangles.count() / 2);
    for (uint64_t t = 0; t < triangles.count(); ++t)
    {
        if (triangles[t][0] == kDropped)
            continue;
        uint32_t corners[3];
        for (int corner = 0; corner < 3; ++corner)
        {
            corners[corner] = clusterOfPosition[triangles[t][corner]];
            uint32_t const n = normalIndices ? normalTriangles[t][corner] : triangles[t][corner];
            if (n < normals.count())
                clusters[corners[corner]].mNormal += normals[n];
        }
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
            continue;
        Vector3 const original =
            faceNormal(positions[triangles[t][0]], positions[triangles[t][1]], positions[triangles[t][2]]);
        Vector3 const merged =
            faceNormal(simplified.mPositions[corners[0]], simplified.mPositions[corners[1]],
                       simplified.mPositions[corners[2]]);
        if (dot(original, merged) < 0)
            std::swap(corners[1], corners[2]);
        simplified.mTriangles.append({corners[0], corners[1], corners[2]});
    }
    if (simplified.mTriangles.isEmpty() ||
        float(simplified.mTriangles.count()) > kMaximumKept * float(triangles.count()))
        return std::nullopt;
    simplified.mNormals.reserve(clusters.size());
    for (sCluster const& cluster : clusters)
    {
        float const size = length(cluster.mNormal);
        simplified.mNormals.append(size > 0 ? cluster.mNormal * (1.0f / size) : Vector3(0, 0, 1));
    }
    return simplified;
}

} // namespace zopGraphics
