/*
 * Evaluates, bounds and meshes a round tube whose radius varies along its centre line. Everything
 * is sampled through getValue and getDerivative at a global parameter t from 0 to 1.
 * generateTubeGeometry walks the curve ring by ring, carrying a frame normal from each ring to the
 * next, and fillTriangleMesh then joins the rings with triangles. End directions are set by
 * replacing a phantom control point, which computeEndControlPoint derives from the end point and
 * its neighbour on the curve.
 */
#include "geometry/tubes/cCylindricalSpline.h"

#include "core/cExceptionBase.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

// Called before any size is computed. A segmentsPerControlPoint of 0 would otherwise reach the
// modulo and the division in generateTubeGeometry.
void checkMeshArguments(uint32_t verticesPerLoop, uint32_t segmentsPerControlPoint)
{
    if (verticesPerLoop < 2)
        throw zopCore::cExceptionBase(L"VerticesPerLoop must be greater than 1.");
    if (segmentsPerControlPoint == 0)
        throw zopCore::cExceptionBase(L"segmentsPerControlPoint must be greater than 0.");
}

// Both setters call this ahead of the base setter, so a refused type leaves the current one in
// place.
void refuseSmooth(ClosureType type)
{
    if (type == ClosureType::Smooth)
        throw zopCore::cExceptionBase(L"cCylindricalSpline does not support smooth ends.");
}

// Grows the box by the cube around a sphere of the point's radius. That covers the ring in any
// orientation but can exceed the tube: a straight tube of radius 1 along x gets a box reaching 1
// past each end.
void extendBySphere(zopMath::cBoundingBox<float>& box, sCylinderControlPoint const& c)
{
    Vector3 const extent{c.radius, c.radius, c.radius};
    box.extend(c.point - extent);
    box.extend(c.point + extent);
}

// The vector rotated by the angle about the unit axis.
Vector3 rotateAbout(Vector3 const& axis, float angle, Vector3 const& v)
{
    // Quaternion rotation with scalar part w and vector part q. The factor 2w² - 1 holds just for
    // a unit axis. Example: axis z, 90 degrees, v = x gives w² = 0.5, so the first two terms
    // vanish and the last one yields y.
    float const w = std::cos(angle / 2);
    Vector3 const q = axis * std::sin(angle / 2);
    return v * (2 * w * w - 1) + q * (2 * q.dot(v)) + q.cross(v) * (2 * w);
}

} // namespace

cCylindricalSpline::cCylindricalSpline(cGeometricObjectId id, zopCore::cString const& name)
    : cTubeSplineT(id, name)
{
}

zopMath::cBoundingBox<float> cCylindricalSpline::getBoundingBox(bool recompute) const
{
    // An empty box means that none has been computed yet.
    if (!mBoundingBox.isEmpty() && !recompute)
        return mBoundingBox;
    zopMath::cBoundingBox<float> box;
    uint32_t const segments = getSegmentCount();
    // Without segments the parameter below would divide by zero, so a single sphere stands for the
    // tube.
    if (segments == 0)
        extendBySphere(box, getValue(0));
    // Eleven samples per segment, u = 0 to 1. The limit is 1.05 because ten float additions of 0.1
    // can land just above 1, and a limit of 1 would then drop the segment's end. With 2 segments,
    // i = 1 and u = 0.5 sample t = 0.75.
    for (uint32_t i = 0; i < segments; ++i)
        for (float u = 0; u < 1.05f; u += 0.1f)
            extendBySphere(box, getValue((u + float(i)) / float(segments)));
    mBoundingBox = box;
    return box;
}

void cCylindricalSpline::setEndDirection(int end, Vector3 const& direction)
{
    uint32_t const count = getControlPointCount();
    if (getSegmentCount() > 0)
    {
        // The direction travels as the position of a control point with zero radius and zero up,
        // so it contributes nothing to those two parts of the phantom.
        sCylinderControlPoint const phantom = computeEndControlPoint(end, {direction, 0, {0, 0, 0}});
        setControlPoint(end != 0 ? count - 1 : 0, phantom);
        return;
    }
    // Without a segment the two ends can't be treated apart, so the end argument plays no part
    // here.
    placePhantomsAlong(direction);
}

sCylinderControlPoint cCylindricalSpline::computeEndControlPoint(int end,
                                                                 sCylinderControlPoint const& direction) const
{
    if (getControlPointCount() < 3)
        throw zopCore::cExceptionBase(L"Spline must contain at least 3 control points.");
    bool const tail = end != 0;
    uint32_t const endIndex = uint32_t(tail ? getLastCurvePointIndex() : getFirstCurvePointIndex());
    uint32_t const neighbour = tail ? endIndex - 1 : endIndex + 1;
    float const span = (getControlPoint(neighbour).point - getControlPoint(endIndex).point).length();
    float const directionLength = direction.point.length();
    // The end tangent of a Catmull-Rom curve is half the difference of the points on either side,
    // hence the factor 2; the sign puts the phantom outside the curve. Head example: span 3 and
    // direction (0, 0, 5) give scale -1.2, a phantom 6 behind the neighbour and the tangent (0, 0,
    // 3). The zero test avoids a division by zero.
    float const scale = directionLength == 0 ? 0 : (tail ? 2 : -2) * span / directionLength;
    return getControlPoint(neighbour) + direction * scale;
}

Vector3 cCylindricalSpline::getPositionAt(float t) const
{
    return getValue(t).point;
}

Vector3 cCylindricalSpline::getTangentAt(float t) const
{
    // Not normalised: the length is the speed along the curve per unit of t, which
    // generateTubeGeometry relies on to measure distance.
    return getDerivative(t).point;
}

void cCylindricalSpline::setHeadClosureType(ClosureType type)
{
    refuseSmooth(type);
    cSplinedGeometricObject::setHeadClosureType(type);
}

void cCylindricalSpline::setTailClosureType(ClosureType type)
{
    refuseSmooth(type);
    cSplinedGeometricObject::setTailClosureType(type);
}

std::unique_ptr<cTriangleMesh> cCylindricalSpline::createTriangleMesh() const
{
    return createTriangleMesh(10, 5);
}

void cCylindricalSpline::fillTriangleMesh(cTriangleMesh& mesh) const
{
    fillTriangleMesh(10, 5, mesh);
}

std::unique_ptr<cTriangleMesh> cCylindricalSpline::createTriangleMesh(uint32_t verticesPerLoop,
                                                                      uint32_t segmentsPerControlPoint) const
{
    checkMeshArguments(verticesPerLoop, segmentsPerControlPoint);
    // Figures for the open tube: 2 segments with 5 steps and 10 vertices per loop give 10 ring
    // steps, 110 vertices and 200 triangles. Flat caps add vertices that are not counted here.
    uint32_t const ringSteps = getSegmentCount() * segmentsPerControlPoint;
    auto mesh =
        std::make_unique<cTriangleMesh>(verticesPerLoop * (ringSteps + 1), 2 * ringSteps * verticesPerLoop);
    fillTriangleMesh(verticesPerLoop, segmentsPerControlPoint, *mesh);
    return mesh;
}

void cCylindricalSpline::fillTriangleMesh(uint32_t verticesPerLoop, uint32_t segmentsPerControlPoint,
                                          cTriangleMesh& mesh) const
{
    checkMeshArguments(verticesPerLoop, segmentsPerControlPoint);
    // Must be read before the geometry is appended: the triangle indices start from it, which lets
    // the mesh hold other geometry already.
    uint32_t const firstVertex = mesh.getVertexCount();
    generateTubeGeometry(verticesPerLoop, segmentsPerControlPoint, mesh.getVertices(), mesh.getNormals(),
                         nullptr, 0, false);
    addTubeTriangles(mesh, firstVertex, getSegmentCount() * segmentsPerControlPoint, verticesPerLoop,
                     mHeadClosureType, mTailClosureType);
    mesh.update();
}

void cCylindricalSpline::generateTubeGeometry(uint32_t verticesPerLoop, uint32_t segmentsPerControlPoint,
                                              zopCore::cArray<Vector3>& vertices,
                                              zopCore::cArray<Vector3>& normals,
                                              zopCore::cArray<Vector2>* textureCoordinates,
                                              float textureRepeatLength, bool seamVertices) const
{
    uint32_t const n = verticesPerLoop;
    uint32_t const count = getControlPointCount();
    Vector3 const zAxis{0, 0, 1};
    // A loop of one vertex reduces the tube to its control points, phantoms included. The mesh
    // methods refuse this value, so it is reached by direct calls.
    if (n == 1)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            vertices.append(getControlPoint(i).point);
            normals.append(zAxis);
        }
        return;
    }
    uint32_t const segments = getSegmentCount();
    if (segments == 0)
    {
        // Point 1 lies on the curve only if a phantom follows it.
        if (count < 3)
            zopCore::throwIndexOutsideOfArrayBounds();
        vertices.append(getControlPoint(1).point);
        normals.append(zAxis);
        return;
    }

    uint32_t const p = segmentsPerControlPoint;
    uint32_t const ringSteps = segments * p;
    // The seam vertex repeats the position of k = 0 at the full turn, so the texture coordinate
    // around the ring can reach 1 instead of falling back to 0 in the last strip.
    uint32_t const perRing = (textureCoordinates != nullptr && seamVertices) ? n + 1 : n;
    bool const headCap = mHeadClosureType == ClosureType::Flat;
    bool const tailCap = mTailClosureType == ClosureType::Flat;
    // Caps get vertices of their own, since their normals differ from those of the side. With 10
    // ring steps, 10 vertices per ring and one flat cap this is 110 + 11 = 121.
    uint32_t const tubeVertices =
        (ringSteps + 1) * perRing + (perRing + 1) * (uint32_t(headCap) + uint32_t(tailCap));
    uint64_t const first = vertices.count();
    vertices.resize(first + tubeVertices);
    normals.resize(first + tubeVertices);
    if (textureCoordinates != nullptr)
        textureCoordinates->resize(tubeVertices);

    // Taken after the resizing above, which may move the storage.
    Vector3* const vertexOut = vertices.data() + first;
    Vector3* const normalOut = normals.data() + first;
    Vector3 tangent;
    Vector3 normal;
    float distance = 0;
    for (uint32_t r = 0; r <= ringSteps; ++r)
    {
        // Splitting r into whole segments and a remainder makes segment borders exact: with p = 5
        // and 2 segments, r = 7 gives (0.4 + 1) / 2 = 0.7 and r = 10 gives exactly 1.
        float const t = (float(r % p) / float(p) + float(r / p)) / float(segments);
        sCylinderControlPoint const centre = getValue(t);
        Vector3 const derivative = getDerivative(t).point;
        Vector3 const previousTangent = tangent;
        tangent = normalised(derivative);
        // The first normal is perpendicular to y and the tangent, or x when the tangent is within
        // about 2.6 degrees of the y axis and the cross product would nearly vanish. Later rings
        // carry the previous normal over: with an unchanged tangent it stays as it was, so the
        // rings don't twist against each other.
        if (r == 0)
            normal = std::fabs(tangent.y) < 0.999f ? normalised(Vector3{0, 1, 0}.cross(tangent))
                                                   : Vector3{1, 0, 0};
        else
            normal = normalised(previousTangent.cross(normal).cross(tangent));
        for (uint32_t k = 0; k < perRing; ++k)
        {
            Vector3 const radial =
                rotateAbout(tangent, float(k) * 2 * std::numbers::pi_v<float> / float(n), normal);
            uint32_t const index = r * perRing + k;
            normalOut[index] = radial;
            vertexOut[index] = centre.point + radial * centre.radius;
            if (textureCoordinates != nullptr)
                (*textureCoordinates)[index] = {distance / textureRepeatLength, float(k) / float(n)};
        }
        // Sums speed times the step in t, an estimate of the arc length. It is added after the
        // ring is written, so ring 0 has distance 0.
        if (r < ringSteps)
            distance += derivative.length() / float(ringSteps);
    }

    // Each cap copies the positions of its ring and stores the centre as its last vertex.
    // Advancing capStart puts the tail cap behind the head cap when both exist.
    uint32_t capStart = (ringSteps + 1) * perRing;
    auto writeCap = [&](uint32_t ring, Vector3 const& capNormal, Vector3 const& centre)
    {
        for (uint32_t k = 0; k <= perRing; ++k)
        {
            vertexOut[capStart + k] = k < perRing ? vertexOut[ring * perRing + k] : centre;
            normalOut[capStart + k] = capNormal;
            if (textureCoordinates != nullptr)
                (*textureCoordinates)[capStart + k] = {0, 0};
        }
        capStart += perRing + 1;
    };
    // The head normal is the reversed tangent, so that both caps face outwards. The centres are
    // the first and last points on the curve, not the phantoms.
    if (headCap)
        writeCap(0, normalised(getTangentAt(0)) * -1.0f, getControlPoint(1).point);
    if (tailCap)
        writeCap(ringSteps, normalised(getTangentAt(1)), getControlPoint(count - 2).point);
}

} // namespace kwrGeometry
