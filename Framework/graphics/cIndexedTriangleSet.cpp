/*
 * Reports the sizes of a triangle set's index arrays and derives per-vertex normals and tangents
 * from them. The vertex data is passed in by the caller, and both computations add up
 * contributions per triangle before normalising per vertex. Tangents need finished normals, so
 * computeNormals or another source of unit normals comes first. Indices are used unchecked and
 * must lie within the arrays passed.
 */
#include "graphics/cIndexedTriangleSet.h"

#include "graphics/NodeText.h"

#include <vector>

namespace zopGraphics
{

using zopCore::cString;
using zopMath::Vector2;
using zopMath::Vector3;
using zopMath::Vector4;

cIndexedTriangleSet::cIndexedTriangleSet(cString name) : cNode(kIndexedTriangleSetNode, std::move(name)) {}

cString cIndexedTriangleSet::describe(char const* prefix, cString const& suffix) const
{
    return cString::format("%s  coordIndex: %d%s", prefix, static_cast<int64_t>(mCoordIndex.count()),
                           suffix) +
           cString::format("%s  normalIndex: %d%s", prefix, static_cast<int64_t>(mNormalIndex.count()),
                           suffix) +
           cString::format("%s  textureCoordIndex: %d", prefix,
                           static_cast<int64_t>(mTextureCoordIndex.count()));
}

cNode::PropertyList cIndexedTriangleSet::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    if (detailed)
    {
        properties.emplace_back("coordIndex", intText(static_cast<long long>(mCoordIndex.count())));
        properties.emplace_back("normalIndex", intText(static_cast<long long>(mNormalIndex.count())));
        properties.emplace_back("textureCoordIndex",
                                intText(static_cast<long long>(mTextureCoordIndex.count())));
    }
    return properties;
}

void cIndexedTriangleSet::computeNormals(zopCore::cArray<Vector3<float>> const& positions,
                                         zopCore::cArray<Vector3<float>>& normals) const
{
    for (Vector3<float>& normal : normals)
        normal = {};
    // The cross product's length is twice the triangle's area, which is where the weighting comes
    // from: perpendicular edges of 2 and 3 add a vector of length 6. Normalising each face here
    // would lose that weight.
    for (kwrGeometry::cTriangleSimplex const& t : mCoordIndex)
    {
        Vector3<float> const& a = positions[t[0]];
        Vector3<float> const n = (positions[t[1]] - a).cross(positions[t[2]] - a);
        for (int k = 0; k < 3; ++k)
            normals[t[k]] += n;
    }
    for (Vector3<float>& normal : normals)
        normal.normalize();
}

void cIndexedTriangleSet::computeTangents(zopCore::cArray<Vector3<float>> const& positions,
                                          zopCore::cArray<Vector3<float>> const& normals,
                                          zopCore::cArray<Vector2<float>> const& textureCoordinates,
                                          zopCore::cArray<Vector4<float>>& tangents) const
{
    uint64_t const n = positions.count();
    std::vector<Vector3<float>> sDirections(n);
    std::vector<Vector3<float>> tDirections(n);
    tangents.resize(n);
    for (Vector4<float>& tangent : tangents)
        tangent = {};
    // Without texture indices the coordinate triangles also index the texture coordinates.
    // Otherwise there must be at least as many texture triangles as coordinate triangles, since j
    // runs over the latter.
    Triangles const& textureTriangles = mTextureCoordIndex.isEmpty() ? mCoordIndex : mTextureCoordIndex;
    for (uint64_t j = 0; j < mCoordIndex.count(); ++j)
    {
        kwrGeometry::cTriangleSimplex const& t = mCoordIndex[j];
        kwrGeometry::cTriangleSimplex const& uv = textureTriangles[j];
        Vector3<float> const e1 = positions[t[1]] - positions[t[0]];
        Vector3<float> const e2 = positions[t[2]] - positions[t[0]];
        Vector2<float> const& uv0 = textureCoordinates[uv[0]];
        Vector2<float> const& uv1 = textureCoordinates[uv[1]];
        Vector2<float> const& uv2 = textureCoordinates[uv[2]];
        float const s1 = uv1.x - uv0.x;
        float const t1 = uv1.y - uv0.y;
        float const s2 = uv2.x - uv0.x;
        float const t2 = uv2.y - uv0.y;
        // This is twice the signed area in texture space. Texture corners (0,0), (1,0), (0,1) give
        // 1, so the s direction is e1 and the t direction e2.
        float const determinant = s1 * t2 - t1 * s2;
        if (determinant == 0)
            continue;
        float const r = 1 / determinant;
        Vector3<float> const sDirection = (e1 * t2 - e2 * t1) * r;
        Vector3<float> const tDirection = (e2 * s1 - e1 * s2) * r;
        for (int k = 0; k < 3; ++k)
        {
            sDirections[t[k]] += sDirection;
            tDirections[t[k]] += tDirection;
        }
    }
    for (uint64_t k = 0; k < n; ++k)
    {
        Vector3<float> const& s = sDirections[k];
        // Vertices without a texture direction keep the zero tangent, w included. The negated
        // comparison also catches NaN.
        if (!(s.dot(s) > 0))
            continue;
        Vector3<float> const& normal = normals[k];
        // Removing the part along the normal leaves a vector in the surface's plane; this holds
        // only for a normal of unit length.
        Vector3<float> tangent = s - normal * normal.dot(s);
        tangent.normalize();
        // The sign is -1 where the texture is mirrored, that is where the cross product points
        // against the summed t direction.
        float const handedness = normal.cross(tangent).dot(tDirections[k]) < 0 ? -1.0f : 1.0f;
        tangents[k] = {tangent.x, tangent.y, tangent.z, handedness};
    }
}

} // namespace zopGraphics
