#pragma once

#include "core/cArray.h"
#include "geometry/tubes/cTubeSplineT.h"
#include "geometry/tubes/sCylinderControlPoint.h"
#include "math/Vector2.h"

#include <cstdint>
#include <memory>

namespace kwrGeometry
{

// A tube of circular cross-section around an open Catmull-Rom centre line whose
// control points carry a position, a radius and an up vector. Control points 0
// and count - 1 are phantoms shaping the end tangents.
class cCylindricalSpline : public cTubeSplineT<sCylinderControlPoint>
{
public:
    using Vector2 = zopMath::Vector2<float>;

    cCylindricalSpline(cGeometricObjectId id, zopCore::cString const& name);

    zopMath::cBoundingBox<float> getBoundingBox(bool recompute) const override;
    void setEndDirection(int end, Vector3 const& direction) override;
    Vector3 getPositionAt(float t) const override;
    Vector3 getTangentAt(float t) const override;
    // Smooth ends are refused.
    void setHeadClosureType(ClosureType type) override;
    void setTailClosureType(ClosureType type) override;
    // 10 vertices per loop, 5 ring steps per segment.
    std::unique_ptr<cTriangleMesh> createTriangleMesh() const override;
    void fillTriangleMesh(cTriangleMesh& mesh) const override;

    std::unique_ptr<cTriangleMesh> createTriangleMesh(uint32_t verticesPerLoop,
                                                      uint32_t segmentsPerControlPoint) const;
    void fillTriangleMesh(uint32_t verticesPerLoop, uint32_t segmentsPerControlPoint,
                          cTriangleMesh& mesh) const;

    // Appends the tube's vertices and normals in the tube layout. Texture
    // coordinates, when a list is given, are written from its index 0, one per
    // stored vertex (the list is resized to the tube's vertex count).
    void generateTubeGeometry(uint32_t verticesPerLoop, uint32_t segmentsPerControlPoint,
                              zopCore::cArray<Vector3>& vertices, zopCore::cArray<Vector3>& normals,
                              zopCore::cArray<Vector2>* textureCoordinates, float textureRepeatLength,
                              bool seamVertices) const;

    // The phantom that makes the curve leave its end (0 head, else tail) along
    // the direction's point with a tangent as long as the end span. A zero
    // direction gives a zero end tangent.
    sCylinderControlPoint computeEndControlPoint(int end, sCylinderControlPoint const& direction) const;
};

} // namespace kwrGeometry
