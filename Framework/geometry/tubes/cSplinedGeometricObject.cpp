/*
 * Carries a normal along a tube's centre line and lays out the triangles of its mesh. The normals
 * start from one chosen at t = 0 and pass from segment to segment, each step halving its interval
 * until two estimates agree. For the mesh, a single triangle walk feeds both the mesh and the
 * plain index list, while the size calculation counts the same layout separately. Code that writes
 * the vertices has to follow that layout too: rings first, then the head cap, then the tail cap.
 */
#include "geometry/tubes/cSplinedGeometricObject.h"

#include <algorithm>
#include <cmath>

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

// Walks the triangles of the tube layout in their fixed order.
template <typename Emit>
void forEachTubeTriangle(uint32_t ringSteps, uint32_t n, ClosureType head, ClosureType tail, bool seam,
                         Emit&& emit)
{
    if (ringSteps == 0)
        return;
    uint32_t const perRing = seam ? n + 1 : n;
    for (uint32_t r = 1; r <= ringSteps; ++r)
    {
        uint32_t const a = (r - 1) * perRing;
        uint32_t const b = r * perRing;
        for (uint32_t k = 0; k < n; ++k)
        {
            // With n = 4 the last quad, k = 3, closes onto vertex 0, or onto the seam vertex 4
            // when there is one. For k = 0 of the first step the two triangles are (4, 0, 5) and
            // (1, 5, 0) without a seam.
            uint32_t const next = (!seam && k + 1 == n) ? 0 : k + 1;
            emit(b + k, a + k, b + next);
            emit(a + next, b + next, a + k);
        }
    }
    if (n == 0)
        return;
    uint32_t capStart = (ringSteps + 1) * perRing;
    // capStart moves only past a cap that exists, so a lone tail cap takes the first place. With n
    // = 4, two ring steps and no seam, the rings fill 0 to 11, the head cap 12 to 15 with centre
    // 16, and the tail cap 17 to 20 with centre 21. The fans run in opposite directions because
    // the ends face opposite ways.
    for (bool const isHead : {true, false})
    {
        if ((isHead ? head : tail) != ClosureType::Flat)
            continue;
        uint32_t const centre = capStart + perRing;
        for (uint32_t k = 0; k < n; ++k)
        {
            uint32_t const next = k + 1 == n ? 0 : k + 1;
            if (isHead)
                emit(centre, capStart + next, capStart + k);
            else
                emit(centre, capStart + k, capStart + next);
        }
        capStart = centre + 1;
    }
}

uint32_t flatEnds(ClosureType head, ClosureType tail)
{
    return uint32_t(head == ClosureType::Flat) + uint32_t(tail == ClosureType::Flat);
}

} // namespace

cSplinedGeometricObject::cSplinedGeometricObject(cGeometricObjectId id, zopCore::cString const& name)
    : cGeometricObject(id, name)
{
}

zopMath::Vector3<float> cSplinedGeometricObject::getCenter(bool recompute) const
{
    zopMath::cBoundingBox<float> const box = getBoundingBox(recompute);
    return (box.minimum + box.maximum) * 0.5f;
}

cSplinedGeometricObject::Vector3 cSplinedGeometricObject::unitTangentAt(float t) const
{
    return normalised(getTangentAt(t));
}

zopCore::cArray<cSplinedGeometricObject::Vector3> cSplinedGeometricObject::computeFrameNormals() const
{
    Vector3 const t0 = unitTangentAt(0);
    Vector3 normal{0, 0, 1};
    // This is the y axis made perpendicular to the tangent: t0 = (1, 0, 0) gives (0, 1, 0). Within
    // about 2.6 degrees of the y axis that product becomes too short to trust its direction, and
    // the z axis is used instead.
    if (std::fabs(t0.y) < 0.999f)
        normal = t0.cross(normalised(Vector3{0, 1, 0}.cross(t0)));
    uint32_t const segments = getSegmentCount();
    zopCore::cArray<Vector3> normals;
    normals.reserve(segments + 1);
    normals.append(normal);
    float const step = 1.0f / float(segments);
    // Each normal starts from the one before, so the order matters. Without segments the loop does
    // not run and the starting normal is the only entry.
    for (uint32_t i = 0; i < segments; ++i)
    {
        float const start = float(i) * step;
        normal = transportNormal(normal, start, start + step);
        normals.append(normal);
    }
    return normals;
}

cSplinedGeometricObject::Vector3 cSplinedGeometricObject::transportNormal(Vector3 const& normal, float t0,
                                                                          float t1) const
{
    return transportStep(unitTangentAt(t0), unitTangentAt(t1), normal, t0, t1);
}

// Carries the normal over [t0, t1] in one step and in two half steps; when both
// agree the two-step result stands, otherwise each half is refined. An interval
// too narrow to halve in floats takes the two-step result.
cSplinedGeometricObject::Vector3 cSplinedGeometricObject::transportStep(Vector3 const& ta, Vector3 const& tb,
                                                                        Vector3 const& normal, float t0,
                                                                        float t1) const
{
    // The tangent crossed with the normal gives the sideways axis; crossing that with the new
    // tangent gives a normal square to it. With equal tangents the normal comes back unchanged.
    Vector3 const oneStep = normalised(ta.cross(normal).cross(tb));
    float const tm = (t0 + t1) * 0.5f;
    Vector3 const tMid = unitTangentAt(tm);
    Vector3 const mid = normalised(ta.cross(normal).cross(tMid));
    Vector3 const twoSteps = normalised(tMid.cross(mid).cross(tb));
    // Ends the recursion once the midpoint rounds to an end of the interval. The negated form also
    // stops it when tm is not a number.
    bool const narrow = !(tm > t0 && tm < t1);
    // For unit vectors the length of the cross product is the sine of their angle. The limit
    // shrinks with the interval, so the errors of many small steps do not pile up: a width of 0.25
    // allows 0.0025, about 0.14 degrees.
    if (narrow || std::max(0.000001f, 0.01f * (t1 - t0)) > oneStep.cross(twoSteps).length())
        return twoSteps;
    Vector3 const half = transportStep(ta, tMid, normal, t0, tm);
    return transportStep(tMid, tb, half, tm, t1);
}

void cSplinedGeometricObject::computeTubeMeshSize(uint32_t& vertexCount, uint32_t& triangleCount,
                                                  uint32_t ringSteps, uint32_t verticesPerLoop,
                                                  ClosureType head, ClosureType tail)
{
    uint32_t const n = verticesPerLoop;
    // With n = 4, two ring steps and one Flat end this gives 12 + 5 = 17 vertices and 16 + 4 = 20
    // triangles.
    vertexCount = ringSteps == 0 ? 1 : n * (ringSteps + 1);
    triangleCount = 2 * ringSteps * n;
    uint32_t const caps = flatEnds(head, tail);
    vertexCount += caps * (n + 1);
    triangleCount += caps * n;
}

void cSplinedGeometricObject::addTubeTriangles(cTriangleMesh& mesh, uint32_t firstVertex, uint32_t ringSteps,
                                               uint32_t verticesPerLoop, ClosureType head, ClosureType tail)
{
    forEachTubeTriangle(ringSteps, verticesPerLoop, head, tail, false,
                        [&](uint32_t a, uint32_t b, uint32_t c)
                        {
                            a += firstVertex;
                            b += firstVertex;
                            c += firstVertex;
                            mesh.addTriangle(a, b, c, a, b, c);
                        });
}

void cSplinedGeometricObject::buildTubeIndices(zopCore::cArray<cTriangleSimplex>& list, uint32_t ringSteps,
                                               uint32_t verticesPerLoop, ClosureType head, ClosureType tail,
                                               bool seamVertices)
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    computeTubeMeshSize(vertexCount, triangleCount, ringSteps, verticesPerLoop, head, tail);
    list.reserve(list.count() + (ringSteps == 0 ? 0 : triangleCount));
    forEachTubeTriangle(ringSteps, verticesPerLoop, head, tail, seamVertices,
                        [&](uint32_t a, uint32_t b, uint32_t c) { list.append(cTriangleSimplex(a, b, c)); });
}

} // namespace kwrGeometry
