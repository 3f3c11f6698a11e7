// The surface of an irregular tube: rings of placed outlines blended along the
// tube, outline vertices blended around it, and the tube's mesh geometry.
#include "core/cExceptionBase.h"
#include "geometry/curves/cCubicSplineBasisFunction.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

// Guards the two mesh-building methods. generateTubeGeometry does not call it, so a direct caller
// there has to keep these limits itself; with 0 segments per control point there would be no ring
// steps to build.
void checkMeshArguments(uint32_t verticesPerRingPt, uint32_t segmentsPerControlPoint)
{
    if (verticesPerRingPt < 2)
        throw zopCore::cExceptionBase(L"verticesPerRingPt must be greater than 1.");
    if (segmentsPerControlPoint == 0)
        throw zopCore::cExceptionBase(L"segmentsPerControlPoint must be greater than 0.");
}

zopMath::cCatmullRomBasisFunction const& basis()
{
    return *zopMath::cCatmullRomBasisFunction::instance();
}

// Brings an index around a closed outline back into 0 .. n - 1. The second remainder is needed
// because % keeps a negative sign in C++: with n = 8, -1 becomes (-1 + 8) % 8 = 7, and 8 becomes
// 0. n must not be 0.
uint32_t wrapped(int64_t index, uint32_t n)
{
    return uint32_t(((index % n) + n) % n);
}

// The averaged normal of a ring vertex from its four neighbouring quads.
Vector3 vertexNormal(Vector3 const& c, Vector3 const& left, Vector3 const& right, Vector3 const& back,
                     Vector3 const& front)
{
    // The edges follow one turn, back, right, front, left, so the four products agree on which
    // side they point to. On the first ring the caller passes c as back: b is then zero, both
    // products with b vanish and the two forward quads decide alone. The last ring does the same
    // with front.
    Vector3 const b = back - c, r = right - c, f = front - c, l = left - c;
    return normalised(normalised(b.cross(r)) + normalised(r.cross(f)) + normalised(f.cross(l)) +
                      normalised(l.cross(b)));
}

} // namespace

void cIrregularCylindricalSpline::placeRing(uint32_t index, zopCore::cArray<Vector3>& ring) const
{
    sIrregularCylinderControlPoint const& record = mControlPoints[index];
    Quaternion const frame = computeRingFrame(record, tangentDirectionOf(index));
    for (uint32_t k = 0; k < ring.count(); ++k)
        ring[k] = getRingVertexPosition(record, k, frame);
}

// Gathers rings segment .. segment + 3, the four that the cubic blend of one segment reads. The
// arrays are sized on first use and then reused, so one tRings serves a whole tube. It throws when
// the fourth ring would lie past the last control point.
void cIrregularCylindricalSpline::computeControlPointRings(uint32_t segment, tRings& rings) const
{
    uint32_t const count = getControlPointCount();
    uint32_t const n = getOutlineVertexCount();
    bool const smoothHead = mHeadClosureType == ClosureType::Smooth;
    bool const smoothTail = mTailClosureType == ClosureType::Smooth;
    for (uint32_t r = 0; r < 4; ++r)
    {
        zopCore::cArray<Vector3>& ring = rings[r];
        if (ring.isEmpty())
            ring.resize(n);
        uint32_t const i = segment + r;
        if (i >= count)
            zopCore::throwIndexOutsideOfArrayBounds();
        // At a Smooth end the ring of the curve's end point shrinks to that point. With 6 control
        // points the head tip is ring 1 and the tail tip ring 4; rings 0 and 5 lie outside the
        // curve and only shape it.
        if ((i == 1 && smoothHead) || (i + 2 == count && smoothTail))
        {
            for (Vector3& p : ring)
                p = mControlPoints[i].point;
        }
        else if ((i == 0 && smoothHead) || (i + 1 == count && smoothTail))
        {
            // The ring next to the tip, mirrored through its centre.
            uint32_t const q = i == 0 ? 2 : count - 3;
            placeRing(q, ring);
            // Catmull-Rom takes the slope at the tip as half the difference of the rings on either
            // side: (p - (2c - p)) / 2 = p - c, the vertex's own offset from the centre. The
            // surface therefore leaves the tip sideways and closes in a round end.
            Vector3 const centre = mControlPoints[q].point * 2.0f;
            for (Vector3& p : ring)
                p = centre - p;
        }
        else
        {
            placeRing(i, ring);
        }
    }
}

// Blends the four rings with the weights of u along the tube and, for each of a steps between
// outline vertices, four neighbours around it. out needs n · a places: with a = 4, vertex v = 2
// and step k = 1 go to out[9], at 0.25 between outline vertices 2 and 3.
void cIrregularCylindricalSpline::interpolateRing(float u, tRings const& rings, uint32_t verticesPerRingPt,
                                                  Vector3* out)
{
    uint32_t const n = uint32_t(rings[0].count());
    uint32_t const a = verticesPerRingPt;
    float along[4];
    basis().getValues(u, along);
    for (uint32_t k = 0; k < a; ++k)
    {
        float around[4];
        basis().getValues(float(k) / float(a), around);
        for (uint32_t v = 0; v < n; ++v)
        {
            Vector3 sum;
            for (uint32_t r = 0; r < 4; ++r)
                for (uint32_t q = 0; q < 4; ++q)
                    sum += rings[r][wrapped(int64_t(v) - 1 + q, n)] * (along[r] * around[q]);
            out[v * a + k] = sum;
        }
    }
}

zopCore::cArray<Vector3> cIrregularCylindricalSpline::getRingAt(float t, uint32_t verticesPerRingPt) const
{
    if (getSegmentCount() == 0)
        zopCore::throwIndexOutsideOfArrayBounds();
    uint32_t segment = 0;
    float local = 0;
    findSegment(t, segment, local);
    tRings rings;
    computeControlPointRings(segment, rings);
    zopCore::cArray<Vector3> ring;
    ring.resize(uint64_t(getOutlineVertexCount()) * verticesPerRingPt);
    interpolateRing(local, rings, verticesPerRingPt, ring.data());
    return ring;
}

std::unique_ptr<cTriangleMesh>
cIrregularCylindricalSpline::createTriangleMesh(uint32_t verticesPerRingPt,
                                                uint32_t segmentsPerControlPoint) const
{
    checkMeshArguments(verticesPerRingPt, segmentsPerControlPoint);
    uint32_t const around = verticesPerRingPt * getOutlineVertexCount();
    uint32_t const ringSteps = segmentsPerControlPoint * getSegmentCount();
    // These sizes cover the wall alone: 6 outline vertices with 4 steps each and 3 segments of 5
    // steps give around = 24 and ringSteps = 15, so 24 · 16 = 384 vertices and 2 · 24 · 15 = 720
    // triangles. A Flat cap needs 25 vertices and 24 triangles more.
    auto mesh = std::make_unique<cTriangleMesh>(around * (ringSteps + 1), 2 * around * ringSteps);
    fillTriangleMesh(verticesPerRingPt, segmentsPerControlPoint, *mesh);
    return mesh;
}

void cIrregularCylindricalSpline::fillTriangleMesh(uint32_t verticesPerRingPt,
                                                   uint32_t segmentsPerControlPoint,
                                                   cTriangleMesh& mesh) const
{
    if (getSegmentCount() == 0)
        return;
    checkMeshArguments(verticesPerRingPt, segmentsPerControlPoint);
    // Must be read before the vertices are appended. The triangle walk counts from 0 for this tube
    // and is shifted by this number, which keeps it clear of geometry already in the mesh. No seam
    // is requested, because addTubeTriangles steps through rings without one.
    uint32_t const firstVertex = mesh.getVertexCount();
    generateTubeGeometry(verticesPerRingPt, segmentsPerControlPoint, mesh.getVertices(), mesh.getNormals(),
                         nullptr, 0, false);
    addTubeTriangles(mesh, firstVertex, getSegmentCount() * segmentsPerControlPoint,
                     getOutlineVertexCount() * verticesPerRingPt, mHeadClosureType, mTailClosureType);
    mesh.update();
}

void cIrregularCylindricalSpline::generateTubeGeometry(uint32_t verticesPerRingPt,
                                                       uint32_t segmentsPerControlPoint,
                                                       zopCore::cArray<Vector3>& vertices,
                                                       zopCore::cArray<Vector3>& normals,
                                                       zopCore::cArray<Vector2>* textureCoordinates,
                                                       float textureRepeatLength, bool seamVertices) const
{
    uint32_t const segments = getSegmentCount();
    if (segments == 0)
    {
        if (getControlPointCount() < 3)
            zopCore::throwIndexOutsideOfArrayBounds();
        vertices.append(mControlPoints[1].point);
        normals.append({0, 0, 1});
        return;
    }
    uint32_t const a = verticesPerRingPt;
    uint32_t const b = segmentsPerControlPoint;
    uint32_t const around = getOutlineVertexCount() * a;
    // The seam vertex exists so that the texture coordinate around the tube can end at 1 on the
    // spot where it starts at 0; without coordinates the flag has no effect. With 24 vertices
    // around, a ring then holds 25.
    bool const seam = textureCoordinates != nullptr && seamVertices;
    uint32_t const perRing = seam ? around + 1 : around;
    uint32_t const ringSteps = segments * b;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    computeTubeMeshSize(vertexCount, triangleCount, ringSteps, perRing, mHeadClosureType, mTailClosureType);
    uint64_t const first = vertices.count();
    vertices.resize(first + vertexCount);
    normals.resize(normals.count() + vertexCount);
    if (textureCoordinates != nullptr)
    {
        if (around == 0)
            zopCore::throwIndexOutsideOfArrayBounds();
        textureCoordinates->resize(vertexCount);
    }
    Vector3* const position = vertices.data() + first;
    // The offset comes from the vertex array, so both arrays must have the same length on entry.
    // The pointers are taken after the resizing, and neither array may grow while they are in use.
    Vector3* const normal = normals.data() + first;
    auto ring = [&](uint32_t r) { return position + uint64_t(r) * perRing; };

    tRings rings;
    // Segment j writes its rings for u = 0 up to (b - 1) / b and leaves u = 1 to the next segment,
    // so a shared ring is computed once. The last segment has no follower: its four rings are
    // still held after the loop and give the closing ring at u = 1.
    for (uint32_t j = 0; j < segments; ++j)
    {
        computeControlPointRings(j, rings);
        for (uint32_t i = 0; i < b; ++i)
            interpolateRing(float(i) / float(b), rings, a, ring(j * b + i));
    }
    interpolateRing(1, rings, a, ring(ringSteps));

    for (uint32_t r = 0; r <= ringSteps; ++r)
    {
        Vector3 const* const here = ring(r);
        Vector3 const* const back = r == 0 ? here : ring(r - 1);
        Vector3 const* const front = r == ringSteps ? here : ring(r + 1);
        for (uint32_t w = 0; w < around; ++w)
            normal[r * perRing + w] = vertexNormal(here[w], here[wrapped(int64_t(w) - 1, around)],
                                                   here[wrapped(int64_t(w) + 1, around)], back[w], front[w]);
    }
    // A ring collapsed into a Smooth tip takes one normal, the average over the
    // fan towards its neighbouring ring.
    auto tipNormal = [&](uint32_t tipRing, uint32_t neighbourRing, bool head)
    {
        Vector3 const tip = ring(tipRing)[0];
        Vector3 const* const q = ring(neighbourRing);
        Vector3 sum;
        for (uint32_t w = 0; w < around; ++w)
        {
            // The fan is walked in opposite directions at head and tail so that the sum points out
            // of the tube at both ends. The general loop cannot supply this normal, since the side
            // neighbours in a collapsed ring coincide with the vertex and their products vanish.
            Vector3 const next = q[wrapped(int64_t(w) + (head ? -1 : 1), around)];
            sum += normalised((q[w] - tip).cross(next - tip));
        }
        Vector3 const shared = normalised(sum);
        for (uint32_t w = 0; w < around; ++w)
            normal[tipRing * perRing + w] = shared;
    };
    if (mHeadClosureType == ClosureType::Smooth)
        tipNormal(0, 1, true);
    if (mTailClosureType == ClosureType::Smooth)
        tipNormal(ringSteps, ringSteps - 1, false);
    // The copy has to follow the tip normals; made earlier, it would give the seam vertex of a
    // Smooth tip the normal that tipNormal replaces.
    if (seam)
        for (uint32_t r = 0; r <= ringSteps; ++r)
        {
            position[r * perRing + around] = position[r * perRing];
            normal[r * perRing + around] = normal[r * perRing];
        }

    if (textureCoordinates != nullptr)
    {
        float distance = 0;
        for (uint32_t r = 0; r <= ringSteps; ++r)
        {
            for (uint32_t w = 0; w < perRing; ++w)
                (*textureCoordinates)[r * perRing + w] = {distance / textureRepeatLength,
                                                          float(w) / float(around)};
            // Adds the speed at this ring times the parameter step, an approximation of the arc
            // length to the next ring. On a straight, evenly run tube of length 10 with 5 ring
            // steps each ring adds 2, so ring 3 stands at 6 and with a repeat length of 4 gets
            // 1.5.
            distance += getTangentAt(float(r) / float(ringSteps)).length() / float(ringSteps);
        }
    }

    uint32_t capStart = (ringSteps + 1) * perRing;
    // A cap has its own copy of the end ring so that its flat normal stays apart from the wall
    // normals. The centre goes last, at capStart + perRing, and capStart then moves on. Head
    // before tail is the order in which the triangle walk expects them.
    auto writeCap = [&](uint32_t endRing, Vector3 const& capNormal, Vector3 const& centre)
    {
        for (uint32_t k = 0; k <= perRing; ++k)
        {
            position[capStart + k] = k < perRing ? ring(endRing)[k] : centre;
            normal[capStart + k] = capNormal;
            if (textureCoordinates != nullptr)
                (*textureCoordinates)[capStart + k] = {0, 0};
        }
        capStart += perRing + 1;
    };
    if (mHeadClosureType == ClosureType::Flat)
        writeCap(0, normalised(getTangentAt(0)) * -1.0f,
                 getControlPointPosition(uint32_t(getFirstCurvePointIndex())));
    if (mTailClosureType == ClosureType::Flat)
        writeCap(ringSteps, normalised(getTangentAt(1)),
                 getControlPointPosition(uint32_t(getLastCurvePointIndex())));
}

// Evaluates one point with the same two-way blend as the mesh, where edge and w take the part of v
// and k / a in interpolateRing. The rings come straight from placeRing, so a Smooth end is not
// collapsed here. Without control points the result is the zero vector.
Vector3 cIrregularCylindricalSpline::getSurfacePoint(float around, float along) const
{
    uint32_t const count = getControlPointCount();
    if (count == 0)
        return {};
    uint32_t const n = getOutlineVertexCount();
    uint32_t edge = 0;
    float w = 0;
    findSegment(n, around, edge, w);
    float aroundWeights[4];
    basis().getValues(w, aroundWeights);
    auto blendRing = [&](zopCore::cArray<Vector3> const& ring, float const weights[4], float scale)
    {
        Vector3 sum;
        for (uint32_t q = 0; q < 4; ++q)
            sum += ring[wrapped(int64_t(edge) - 1 + q, n)] * (weights[q] * scale);
        return sum;
    };
    zopCore::cArray<Vector3> ring;
    ring.resize(n);
    if (count < 4)
    {
        // With one to three control points there is no segment to blend, so along is ignored and
        // the point lies on a single placed outline: that of point 1, or of point 0 if it is
        // alone.
        uint32_t const index = count == 1 ? 0 : 1;
        Vector3 const direction =
            count == 1 ? Vector3{0, 0, 1} : mControlPoints[1].point - mControlPoints[0].point;
        Quaternion const frame = computeRingFrame(mControlPoints[index], direction);
        for (uint32_t k = 0; k < n; ++k)
            ring[k] = getRingVertexPosition(mControlPoints[index], k, frame);
        return blendRing(ring, aroundWeights, 1);
    }
    uint32_t segment = 0;
    float u = 0;
    findSegment(along, segment, u);
    float alongWeights[4];
    basis().getValues(u, alongWeights);
    Vector3 sum;
    for (uint32_t r = 0; r < 4; ++r)
    {
        placeRing(segment + r, ring);
        sum += blendRing(ring, aroundWeights, alongWeights[r]);
    }
    return sum;
}

// Sums the same sixteen vertices twice, once with slopes along the tube and once with slopes
// around it; the cross product of the two is perpendicular to the surface. The slopes are per
// segment and per edge, which does not matter because the result is normalised. Fewer than four
// control points give a zero vector.
Vector3 cIrregularCylindricalSpline::getSurfaceNormal(float around, float along) const
{
    uint32_t const count = getControlPointCount();
    if (count < 4)
        return {};
    uint32_t const n = getOutlineVertexCount();
    uint32_t edge = 0;
    float w = 0;
    findSegment(n, around, edge, w);
    float aroundValues[4], aroundSlopes[4];
    basis().getValues(w, aroundValues);
    basis().getFirstDerivatives(w, aroundSlopes);
    uint32_t segment = 0;
    float u = 0;
    findSegment(along, segment, u);
    float alongValues[4], alongSlopes[4];
    basis().getValues(u, alongValues);
    basis().getFirstDerivatives(u, alongSlopes);
    zopCore::cArray<Vector3> ring;
    ring.resize(n);
    Vector3 alongTube, aroundTube;
    for (uint32_t r = 0; r < 4; ++r)
    {
        placeRing(segment + r, ring);
        for (uint32_t q = 0; q < 4; ++q)
        {
            Vector3 const& vertex = ring[wrapped(int64_t(edge) - 1 + q, n)];
            alongTube += vertex * (alongSlopes[r] * aroundValues[q]);
            aroundTube += vertex * (alongValues[r] * aroundSlopes[q]);
        }
    }
    return normalised(alongTube.cross(aroundTube));
}

} // namespace kwrGeometry
