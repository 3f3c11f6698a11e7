/*
 * Manages the records of a tube with a changing outline and derives centre-line positions,
 * tangents, ring frames, bounds and end phantoms from them. Adding, inserting or replacing a
 * record passes checkVertexCount first, while setOutlineVertex and alignFramesToCurve edit stored
 * records directly. The tangents from blendPositions orient the frames in which the outlines are
 * placed for the bounding box.
 */
#include "geometry/tubes/cIrregularCylindricalSpline.h"

#include "core/cExceptionBase.h"
#include "geometry/curves/cCubicSplineBasisFunction.h"

namespace kwrGeometry
{

using Vector3 = zopMath::Vector3<float>;

cIrregularCylindricalSpline::cIrregularCylindricalSpline(cGeometricObjectId id, zopCore::cString const& name)
    : cTubeSplineT(id, name)
{
}

// The first record sets the vertex count, since an empty list accepts any. Afterwards the count
// can't be changed by replacing records, even when there is just one, because the new record is
// compared with the one it replaces.
void cIrregularCylindricalSpline::checkVertexCount(sIrregularCylinderControlPoint const& record) const
{
    if (!mControlPoints.isEmpty() &&
        record.getControlPointCount() != mControlPoints[0].getControlPointCount())
        throw zopCore::cExceptionBase(L"All control points must contain same number of vertices.");
}

void cIrregularCylindricalSpline::addControlPoint(sIrregularCylinderControlPoint const& record)
{
    checkVertexCount(record);
    cCatmullRomSpline::addControlPoint(record);
}

void cIrregularCylindricalSpline::insertControlPoint(uint32_t index,
                                                     sIrregularCylinderControlPoint const& record)
{
    checkVertexCount(record);
    cCatmullRomSpline::insertControlPoint(index, record);
}

void cIrregularCylindricalSpline::setControlPoint(uint32_t index,
                                                  sIrregularCylinderControlPoint const& record)
{
    // An empty list lets any vertex count pass, so the missing index has to be reported here.
    if (mControlPoints.isEmpty())
        zopCore::throwIndexOutsideOfArrayBounds();
    checkVertexCount(record);
    cCatmullRomSpline::setControlPoint(index, record);
}

uint32_t cIrregularCylindricalSpline::getOutlineVertexCount() const
{
    // Record 0 can speak for all of them because the list methods keep the counts equal.
    return mControlPoints.isEmpty() ? 0 : mControlPoints[0].getControlPointCount();
}

cIrregularCylindricalSpline::Vector2 cIrregularCylindricalSpline::getOutlineVertex(uint32_t index,
                                                                                   uint32_t vertex) const
{
    return mControlPoints[index].getControlPoint(vertex);
}

void cIrregularCylindricalSpline::setOutlineVertex(uint32_t index, uint32_t vertex, Vector2 const& value)
{
    mControlPoints[index].setControlPoint(vertex, value);
}

void cIrregularCylindricalSpline::shiftOutlineVertices(uint32_t index, bool forward)
{
    // Works on a copy and stores it with one setControlPoint call, so the list sees a single
    // replacement and not n vertex changes.
    sIrregularCylinderControlPoint record = mControlPoints[index];
    uint32_t const n = record.getControlPointCount();
    // A second copy is needed because the loop would otherwise read vertices it has already
    // overwritten.
    sIrregularCylinderControlPoint const original = record;
    for (uint32_t k = 0; k < n; ++k)
    {
        // Wraps at both ends: with n = 4, forward gives vertex 3 the value of vertex 0, and
        // backward gives vertex 0 that of vertex 3. Adding n before subtracting 1 keeps the
        // unsigned value from wrapping below zero.
        uint32_t const from = forward ? (k + 1) % n : (k + n - 1) % n;
        record.getControlPoint(k) = original.getControlPoint(from);
    }
    setControlPoint(index, record);
}

sCylinderControlPoint cIrregularCylindricalSpline::getCylinderControlPointAt(float t) const
{
    // The whole record is blended first, so the radius is that of the outline at t and not a blend
    // of the radii at the control points.
    sIrregularCylinderControlPoint const record = getValue(t);
    return {record.point, record.getEquivalentRadius(), record.up};
}

cIrregularCylindricalSpline::Quaternion
cIrregularCylindricalSpline::computeRingFrame(sIrregularCylinderControlPoint const& record,
                                              Vector3 const& direction)
{
    // Normalising here lets callers pass raw curve derivatives, whose length varies.
    return Quaternion::fromDirections(normalised(direction), normalised(record.vAxis), {1, 0, 0});
}

Vector3 cIrregularCylindricalSpline::getRingVertexPosition(sIrregularCylinderControlPoint const& record,
                                                           uint32_t vertex, Quaternion const& frame)
{
    // The outline lies in the plane z = 0 of the frame. With an identity frame, vertex (2, 1) of a
    // record at (0, 0, 5) lands at (2, 1, 5).
    Vector2 const v = record.getControlPoint(vertex);
    return frame.rotateVector({v.x, v.y, 0}) + record.point;
}

// The tangent at a control point's own parameter; the phantoms take the ends'.
Vector3 cIrregularCylindricalSpline::tangentDirectionOf(uint32_t index) const
{
    // Control point i lies at t = (i - 1) / segments: with 6 points and 3 segments, index 2 is at
    // 1/3 and index 4 at 1. The phantoms would fall outside 0 to 1. At least one segment is
    // required, as getTangentAt throws without one.
    uint32_t const count = getControlPointCount();
    if (index == 0)
        return getTangentAt(0);
    if (index + 1 == count)
        return getTangentAt(1);
    return getTangentAt(float(index - 1) / float(getSegmentCount()));
}

zopMath::cBoundingBox<float> cIrregularCylindricalSpline::getBoundingBox(bool recompute) const
{
    if (!mBoundingBox.isEmpty() && !recompute)
        return mBoundingBox;
    uint32_t const count = getControlPointCount();
    if (count < 3)
        zopCore::throwIndexOutsideOfArrayBounds();
    zopMath::cBoundingBox<float> box;
    // Extends the box by one placed outline. The box is built from the rings at the control points
    // on the curve, not from rings blended between them.
    auto addRing = [&](uint32_t index, Vector3 const& direction)
    {
        sIrregularCylinderControlPoint const& record = mControlPoints[index];
        Quaternion const frame = computeRingFrame(record, direction);
        for (uint32_t k = 0; k < record.getControlPointCount(); ++k)
            box.extend(getRingVertexPosition(record, k, frame));
    };
    // Without a segment there is no tangent to ask for, so the single ring on the curve is placed
    // facing z. The loop otherwise leaves out both phantoms.
    if (getSegmentCount() == 0)
        addRing(1, {0, 0, 1});
    else
        for (uint32_t i = 1; i + 1 < count; ++i)
            addRing(i, tangentDirectionOf(i));
    mBoundingBox = box;
    return box;
}

// The blend of the four control-point positions of t's segment, with the value
// or first-derivative weights (the latter scaled to the global parameter).
Vector3 cIrregularCylindricalSpline::blendPositions(float t, bool derivative) const
{
    // Positions are blended directly because getValue would build a whole record, outline
    // included, for each query.
    uint32_t const segments = getSegmentCount();
    if (segments == 0)
        zopCore::throwIndexOutsideOfArrayBounds();
    uint32_t segment = 0;
    float local = 0;
    findSegment(t, segment, local);
    float weights[4];
    if (derivative)
        mBasis->getFirstDerivatives(local, weights);
    else
        mBasis->getValues(local, weights);
    Vector3 sum;
    // Segment s uses points s to s + 3 and runs from point s + 1 to s + 2, which is why a phantom
    // is needed at either end.
    for (uint32_t r = 0; r < 4; ++r)
        sum += mControlPoints[segment + r].point * weights[r];
    // The weights are differentiated by the local parameter, which runs through 0 to 1 once per
    // segment. By the chain rule the result is multiplied by the segment count: with 4 segments, a
    // local (1, 0, 0) becomes (4, 0, 0).
    return derivative ? sum * float(segments) : sum;
}

Vector3 cIrregularCylindricalSpline::getPositionAt(float t) const
{
    return blendPositions(t, false);
}

Vector3 cIrregularCylindricalSpline::getTangentAt(float t) const
{
    return blendPositions(t, true);
}

void cIrregularCylindricalSpline::setEndDirection(int end, Vector3 const& direction)
{
    uint32_t const count = getControlPointCount();
    if (getSegmentCount() > 0)
    {
        // The carrier gets the spline's own outline size, as setControlPoint refuses a phantom
        // with a different vertex count.
        sIrregularCylinderControlPoint const carrier(direction, getOutlineVertexCount(), {0, 0, 0},
                                                     {0, 1, 0});
        setControlPoint(end != 0 ? count - 1 : 0, computeEndControlPoint(end, carrier));
        return;
    }
    // Serves both ends at once, so end is not used when there is no segment.
    placePhantomsAlong(direction);
}

sIrregularCylinderControlPoint
cIrregularCylindricalSpline::computeEndControlPoint(int end,
                                                    sIrregularCylinderControlPoint const& carrier) const
{
    if (getControlPointCount() < 3)
        throw zopCore::cExceptionBase(L"Spline must contain at least 3 control points.");
    bool const tail = end != 0;
    uint32_t const endIndex = uint32_t(tail ? getLastCurvePointIndex() : getFirstCurvePointIndex());
    uint32_t const neighbour = tail ? endIndex - 1 : endIndex + 1;
    float const span = (mControlPoints[neighbour].point - mControlPoints[endIndex].point).length();
    float const directionLength = carrier.point.length();
    // Negative at the head and positive at the tail, so the phantom lies beyond its end. Tail
    // example: span 4 and direction (1, 0, 0) give scale 8, and half the distance from neighbour
    // to phantom is the tangent (4, 0, 0).
    float const scale = directionLength == 0 ? 0 : (tail ? 2 : -2) * span / directionLength;
    return mControlPoints[neighbour] + carrier * scale;
}

void cIrregularCylindricalSpline::replaceEndControlPoint(int end,
                                                         sIrregularCylinderControlPoint const& carrier)
{
    // Depends on the end point and its neighbour but not on the phantom being replaced, so
    // repeating the call with the same carrier changes nothing further. With fewer than 3 points
    // it throws before the list is touched.
    sIrregularCylinderControlPoint const phantom = computeEndControlPoint(end, carrier);
    setControlPoint(end != 0 ? getControlPointCount() - 1 : 0, phantom);
}

void cIrregularCylindricalSpline::alignFramesToCurve(bool alsoUp)
{
    uint32_t const count = getControlPointCount();
    if (count < 3)
        zopCore::throwIndexOutsideOfArrayBounds();
    // All normals are computed before the first record is changed.
    zopCore::cArray<Vector3> const normals = computeFrameNormals();
    auto align = [&](sIrregularCylinderControlPoint& record, Vector3 const& axis)
    {
        sIrregularCylinderControlPoint::setVAxis(record, axis, {0, 0, 0});
        if (alsoUp)
            record.up = axis;
    };
    // Point 0 is a phantom, so normals[k] belongs to control point k + 1.
    for (uint32_t k = 0; k < normals.count(); ++k)
        align(mControlPoints[1 + k], normals[k]);
    // Has to follow the loop: with 4 or more points, records 2 and count - 3 are on the curve and
    // already hold their new axes. Giving a phantom the axis of the record two places in makes the
    // axis difference across the end point zero, so the blended v-axis starts and ends without
    // turning.
    align(mControlPoints[0], mControlPoints[2].vAxis);
    align(mControlPoints[count - 1], mControlPoints[count - 3].vAxis);
}

std::unique_ptr<cTriangleMesh> cIrregularCylindricalSpline::createTriangleMesh() const
{
    return createTriangleMesh(5, 5);
}

void cIrregularCylindricalSpline::fillTriangleMesh(cTriangleMesh& mesh) const
{
    // The same 5 and 5 as in createTriangleMesh(); change both together to keep the default meshes
    // alike.
    fillTriangleMesh(5, 5, mesh);
}

} // namespace kwrGeometry
