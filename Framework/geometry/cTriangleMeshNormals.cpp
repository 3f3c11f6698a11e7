/*
 * Derives normals and tangents from the active triangles of a mesh. The generators zero mNormals,
 * add face normals into the entries that the corners use, normalise the sums, and set mNormalMode
 * and mNormalTriangles to match the new layout. recomputeNormals keeps the present layout and
 * refreshes the values. computeTangents reads whichever layout is present through
 * perVertexNormals, after building vertex normals if the existing ones do not fit the mesh.
 */
#include "geometry/cTriangleMesh.h"

#include <cmath>

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

// A zero vector comes back unchanged instead of being divided by zero, so entries that received no
// face stay zero.
Vector3 normalised(Vector3 const& v)
{
    float length = v.length();
    return length != 0.0f ? v / length : v;
}

void resetNormals(zopCore::cArray<Vector3>& normals, uint64_t count)
{
    if (normals.count() != count)
        normals.resize(count, true);
    // Needed even after the resize, which is skipped when the count already fits and would leave
    // old sums in place.
    for (Vector3& n : normals)
        n = {};
}

} // namespace

zopMath::Vector3<float> cTriangleMesh::unitFaceNormal(uint32_t t) const
{
    Vector3 n;
    computeTriangleNormal(t, n, true);
    return n;
}

void cTriangleMesh::normaliseNormals()
{
    for (Vector3& n : mNormals)
        n = normalised(n);
}

// Unit face normals are added, so a large triangle counts no more than a small one. Faces facing
// (0,0,1) and (1,0,0) sum to (1,0,1), which becomes about (0.71, 0, 0.71).
void cTriangleMesh::computeVertexNormals()
{
    resetNormals(mNormals, getVertexCount());
    for (uint32_t t = 0; t < getTriangleCount(); ++t)
    {
        if (!isTriangleActive(t))
            continue;
        Vector3 n = unitFaceNormal(t);
        cTriangleSimplex s = getTriangle(t);
        for (int k = 0; k < 3; ++k)
            mNormals[s[k]] += n;
    }
    normaliseNormals();
    mNormalMode = kNormalsPerVertex;
    // Normals now share the vertex numbering, so separate index triangles would point at the wrong
    // entries.
    mNormalTriangles.resize(0);
}

void cTriangleMesh::computeFaceNormals()
{
    uint32_t count = getTriangleCount();
    resetNormals(mNormals, count);
    // Inactive triangles get a placeholder, which keeps normal t aligned with triangle t for the
    // {t, t, t} indices below.
    for (uint32_t t = 0; t < count; ++t)
        mNormals[t] = isTriangleActive(t) ? unitFaceNormal(t) : Vector3{0, 0, 1};
    mNormalMode = kNormalsIndexed;
    mNormalTriangles.resize(0);
    for (uint32_t t = 0; t < count; ++t)
        mNormalTriangles.append({t, t, t});
}

// Keeps the mode and index triangles, so creases or flat faces set up earlier survive a change of
// vertex positions. With kNormalsNone the normals just end as zero.
void cTriangleMesh::recomputeNormals()
{
    for (Vector3& n : mNormals)
        n = {};
    if (mNormalMode != kNormalsNone)
        for (uint32_t t = 0; t < getTriangleCount(); ++t)
        {
            if (!isTriangleActive(t))
                continue;
            Vector3 n = unitFaceNormal(t);
            cTriangleSimplex s;
            getNormalTriangle(t, s);
            for (int k = 0; k < 3; ++k)
                mNormals[s[k]] += n;
        }
    normaliseNormals();
}

// Gives each vertex three normal slots, at v, v + vertices and v + 2 * vertices: with 100
// vertices, vertex 7 owns 7, 107 and 207. Each corner joins the slot whose sum so far points most
// nearly its way, so the grouping depends on triangle order.
void cTriangleMesh::computeCreaseNormals(float creaseCosine)
{
    uint32_t vertices = getVertexCount();
    uint32_t triangles = getTriangleCount();
    // Widened before multiplying so that three times the vertex count cannot wrap at 32 bits.
    resetNormals(mNormals, uint64_t{3} * vertices);
    mNormalTriangles.resize(triangles, true);
    for (uint32_t t = 0; t < triangles; ++t)
    {
        cTriangleSimplex s = getTriangle(t);
        mNormalTriangles[t] = s;
        if (!isTriangleActive(t))
            continue;
        Vector3 face;
        computeTriangleNormal(t, face, false);
        Vector3 unit = normalised(face);
        for (int k = 0; k < 3; ++k)
        {
            uint32_t v = s[k];
            Vector3 sums[3];
            float d[3];
            for (uint32_t g = 0; g < 3; ++g)
            {
                sums[g] = mNormals[v + g * vertices];
                d[g] = unit.dot(normalised(sums[g]));
            }
            uint32_t group = 0;
            if (d[0] != 0.0f)
            {
                uint32_t best = 0;
                // The length test keeps out an empty slot, whose dot product of 0 would otherwise
                // beat a negative d[0].
                if (sums[1].length() > 0 && d[1] > d[0])
                    best = 1;
                if (sums[2].length() > 0 && d[2] > d[best])
                    best = 2;
                // With creaseCosine 0.5 and d = {0.3, 0, 0}, best is 0 but 0.3 is below the limit,
                // so the corner opens slot 1. Once no dot product is zero, the best slot is taken
                // even below the limit.
                if (d[best] >= creaseCosine)
                    group = best;
                else if (d[1] == 0.0f)
                    group = 1;
                else if (d[2] == 0.0f)
                    group = 2;
                else
                    group = best;
            }
            uint32_t index = v + group * vertices;
            mNormalTriangles[t][k] = index;
            // The face is added at its unnormalised length, so its size weighs in the sum; unit is
            // used just for comparing directions.
            mNormals[index] += face;
        }
    }
    normaliseNormals();
    mNormalMode = kNormalsIndexed;
}

// The per-vertex layout is copied as it stands. Other layouts are summed over the corners and
// normalised, so a vertex on a crease gets a blended normal.
zopCore::cArray<zopMath::Vector3<float>> cTriangleMesh::perVertexNormals() const
{
    uint32_t vertices = getVertexCount();
    zopCore::cArray<Vector3> normals;
    normals.resize(vertices, true);
    if (mNormalMode == kNormalsPerVertex && getNormalCount() >= vertices)
    {
        for (uint32_t v = 0; v < vertices; ++v)
            normals[v] = mNormals[v];
        return normals;
    }
    // Indexed normals: each vertex takes the mean of the normals its corners use.
    for (uint32_t t = 0; t < getTriangleCount(); ++t)
    {
        if (!isTriangleActive(t))
            continue;
        cTriangleSimplex s = getTriangle(t);
        cTriangleSimplex n;
        getNormalTriangle(t, n);
        for (int k = 0; k < 3; ++k)
            normals[s[k]] += mNormals[n[k]];
    }
    for (Vector3& n : normals)
        n = normalised(n);
    return normals;
}

// Without a normal map or texture coordinates the existing tangents stay untouched. May replace
// the mesh's normals as a side effect.
void cTriangleMesh::computeTangents()
{
    if (!mNormalMap || !hasTextureCoordinates())
        return;
    uint32_t vertices = getVertexCount();
    uint32_t triangles = getTriangleCount();
    // Rebuilds normals that are absent, too few for the vertices, or indexed by a list that does
    // not match the triangle count; the lookups below would otherwise run past the arrays.
    if (!hasNormals() || (!mNormalTriangles.isEmpty() && mNormalTriangles.count() != triangles) ||
        (mNormalMode == kNormalsPerVertex && getNormalCount() < vertices) || mNormalMode == kNormalsNone)
        computeVertexNormals();
    zopCore::cArray<Vector3> first, second;
    first.resize(vertices, true);
    second.resize(vertices, true);
    mTangents.resize(0);
    mTangents.resize(vertices, true);
    bool ownTexture = !mTextureTriangles.isEmpty();
    for (uint32_t t = 0; t < triangles; ++t)
    {
        if (!isTriangleActive(t))
            continue;
        cTriangleSimplex s = getTriangle(t);
        cTriangleSimplex uvIndex = ownTexture ? mTextureTriangles[t] : s;
        Vector3 p0 = mVertices[s[0]];
        Vector3 e1 = mVertices[s[1]] - p0;
        Vector3 e2 = mVertices[s[2]] - p0;
        Vector2 uv0 = mTextureCoordinates[uvIndex[0]];
        Vector2 d1 = mTextureCoordinates[uvIndex[1]] - uv0;
        Vector2 d2 = mTextureCoordinates[uvIndex[2]] - uv0;
        // Solves for the directions in which the two texture coordinates grow. With d1 = (1,0) and
        // d2 = (0,1) the denominator is 1, sdir is e1 and qdir is e2.
        float denominator = d1.x * d2.y - d2.x * d1.y;
        float r = 1.0f / denominator;
        // Degenerate texture coordinates give no direction; they would spread
        // infinities over the vertices.
        if (denominator == 0.0f || !std::isfinite(r))
            continue;
        Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        Vector3 qdir = (e2 * d1.x - e1 * d2.x) * r;
        // The products can overflow although r is finite; one such triangle would spoil the sums
        // of its three vertices.
        if (!std::isfinite(sdir.dot(sdir)) || !std::isfinite(qdir.dot(qdir)))
            continue;
        for (int k = 0; k < 3; ++k)
        {
            first[s[k]] += sdir;
            second[s[k]] += qdir;
        }
    }
    zopCore::cArray<Vector3> normals = perVertexNormals();
    for (uint32_t v = 0; v < vertices; ++v)
    {
        Vector3 sum = first[v];
        // Written as a negated comparison so that a NaN sum is skipped too.
        if (!(sum.dot(sum) > 0.0f))
            continue;
        Vector3 n = normals[v];
        // Removes the part along the normal: sum (3,0,4) with n = (0,0,1) leaves (3,0,0), then
        // (1,0,0).
        Vector3 tangent = normalised(sum - n * n.dot(sum));
        // w records handedness, so the second direction can be rebuilt from n x tangent. Mirrored
        // texture coordinates, such as d1 = (-1,0) with d2 = (0,1), give -1.
        float w = n.cross(tangent).dot(second[v]) < 0.0f ? -1.0f : 1.0f;
        mTangents[v] = {tangent.x, tangent.y, tangent.z, w};
    }
}

} // namespace kwrGeometry
