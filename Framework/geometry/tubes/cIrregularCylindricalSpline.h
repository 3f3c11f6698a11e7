#pragma once

#include "core/cArray.h"
#include "geometry/tubes/cTubeSplineT.h"
#include "geometry/tubes/sCylinderControlPoint.h"
#include "geometry/tubes/sIrregularCylinderControlPoint.h"
#include "math/QuaternionT.h"
#include "math/Vector2.h"

#include <cstdint>
#include <memory>

namespace kwrGeometry
{

// A tube whose cross-section changes along its length: an open Catmull-Rom centre
// line of records that each carry their own outline, all with the same vertex
// count. The surface blends the placed outlines (rings) along the tube and the
// outline vertices around it, both with Catmull-Rom weights.
//
// A ring is placed in the frame whose z axis is the tangent, whose y axis is the
// record's v-axis made perpendicular to it and whose x axis is their cross
// product, so a counter-clockwise outline gives outward normals.
class cIrregularCylindricalSpline : public cTubeSplineT<sIrregularCylinderControlPoint>
{
public:
    using Vector2 = zopMath::Vector2<float>;
    using Quaternion = zopMath::QuaternionT<float>;
    using tRings = zopCore::cArray<Vector3>[4];

    cIrregularCylindricalSpline(cGeometricObjectId id, zopCore::cString const& name);

    zopMath::cBoundingBox<float> getBoundingBox(bool recompute) const override;
    void setEndDirection(int end, Vector3 const& direction) override;
    Vector3 getPositionAt(float t) const override;
    Vector3 getTangentAt(float t) const override;
    // 5 vertices per outline vertex, 5 rings per segment.
    std::unique_ptr<cTriangleMesh> createTriangleMesh() const override;
    void fillTriangleMesh(cTriangleMesh& mesh) const override;

    // Records whose outline vertex count differs from control point 0's are
    // refused before any event fires.
    void addControlPoint(sIrregularCylinderControlPoint const& record) override;
    void insertControlPoint(uint32_t index, sIrregularCylinderControlPoint const& record) override;
    void setControlPoint(uint32_t index, sIrregularCylinderControlPoint const& record) override;

    uint32_t getOutlineVertexCount() const;
    Vector2 getOutlineVertex(uint32_t index, uint32_t vertex) const;
    // Changes the stored record in place: only the outline's own events fire.
    void setOutlineVertex(uint32_t index, uint32_t vertex, Vector2 const& value);
    // Rotates the outline of control point index by one place (forward: vertex k
    // takes vertex k + 1's value).
    void shiftOutlineVertices(uint32_t index, bool forward);
    sCylinderControlPoint getCylinderControlPointAt(float t) const;

    static Quaternion computeRingFrame(sIrregularCylinderControlPoint const& record,
                                       Vector3 const& direction);
    static Vector3 getRingVertexPosition(sIrregularCylinderControlPoint const& record, uint32_t vertex,
                                         Quaternion const& frame);

    // The phantom that makes the curve leave its end (0 head, else tail) along the
    // carrier's point with a tangent as long as the end span; a zero direction
    // gives a zero end tangent.
    sIrregularCylinderControlPoint
    computeEndControlPoint(int end, sIrregularCylinderControlPoint const& carrier) const;
    void replaceEndControlPoint(int end, sIrregularCylinderControlPoint const& carrier);
    // Sets every v-axis (and up, when asked) to the curve's transported frame
    // normals, in place without list events.
    void alignFramesToCurve(bool alsoUp);

    // The surface and its geometry.
    std::unique_ptr<cTriangleMesh> createTriangleMesh(uint32_t verticesPerRingPt,
                                                      uint32_t segmentsPerControlPoint) const;
    void fillTriangleMesh(uint32_t verticesPerRingPt, uint32_t segmentsPerControlPoint,
                          cTriangleMesh& mesh) const;
    // Appends vertices and normals in the tube layout. Texture coordinates, when
    // a list is given, are written from its index 0, one per stored vertex.
    void generateTubeGeometry(uint32_t verticesPerRingPt, uint32_t segmentsPerControlPoint,
                              zopCore::cArray<Vector3>& vertices, zopCore::cArray<Vector3>& normals,
                              zopCore::cArray<Vector2>* textureCoordinates, float textureRepeatLength,
                              bool seamVertices) const;
    void computeControlPointRings(uint32_t segment, tRings& rings) const;
    static void interpolateRing(float u, tRings const& rings, uint32_t verticesPerRingPt, Vector3* out);
    zopCore::cArray<Vector3> getRingAt(float t, uint32_t verticesPerRingPt) const;
    Vector3 getSurfacePoint(float around, float along) const;
    // Points into the tube for a counter-clockwise outline; zero for fewer than 4
    // control points.
    Vector3 getSurfaceNormal(float around, float along) const;

private:
    void checkVertexCount(sIrregularCylinderControlPoint const& record) const;
    Vector3 tangentDirectionOf(uint32_t index) const;
    Vector3 blendPositions(float t, bool derivative) const;
    void placeRing(uint32_t index, zopCore::cArray<Vector3>& ring) const;
};

} // namespace kwrGeometry
