#pragma once

#include "geometry/curves/cCatmullRomSpline.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>

namespace kwrGeometry
{

// A control point of an irregular tube: a position on the centre line, an up
// vector, the v-axis along which the outline's second coordinate points, and its
// own cross-section, a closed Catmull-Rom outline of 2-D vertices given
// counter-clockwise (its control points are the outline vertices).
//
// Copies take the outline, the vectors and the loop and suppression flags, never
// the outline's listeners; an assigned record loses its own.
struct sIrregularCylinderControlPoint : public zopMath::cCatmullRomSpline<zopMath::Vector2<float>>
{
    using Vector3 = zopMath::Vector3<float>;

    zopMath::Vector3<float> point;
    // Kept, blended and saved; the placement of the outline does not use it.
    zopMath::Vector3<float> up{0, 1, 0};
    zopMath::Vector3<float> vAxis{0, 1, 0};

    sIrregularCylinderControlPoint();
    // vertexCount outline vertices at (0, 0).
    sIrregularCylinderControlPoint(Vector3 const& position, uint32_t vertexCount, Vector3 const& upVector,
                                   Vector3 const& vAxisVector);
    sIrregularCylinderControlPoint(sIrregularCylinderControlPoint const& other);
    // Moves never throw, so that lists of records can relocate them.
    sIrregularCylinderControlPoint(sIrregularCylinderControlPoint&& other) noexcept;
    sIrregularCylinderControlPoint& operator=(sIrregularCylinderControlPoint const& other);
    ~sIrregularCylinderControlPoint() override = default;

    // Vertex k of the result is a_k + b_k over a's vertices; b needs at least as many.
    sIrregularCylinderControlPoint operator+(sIrregularCylinderControlPoint const& other) const;
    sIrregularCylinderControlPoint operator*(float s) const;
    // The length of the position alone.
    float length() const { return point.length(); }

    Vector3 getPoint() const { return point; }
    void setPoint(Vector3 const& position) { point = position; }
    Vector3 getUp() const { return up; }
    void setUp(Vector3 const& upVector) { up = upVector; }
    Vector3 getVAxis() const { return vAxis; }
    // The radius of the circle whose area equals the outline's (0 when empty).
    // The area is taken unsigned, so a clockwise outline gives the same radius.
    float getEquivalentRadius() const;

    // Replaces the record's v-axis; the outline stays as it is.
    static void setVAxis(sIrregularCylinderControlPoint& record, Vector3 const& vAxisVector,
                         Vector3 const& axis);
};

} // namespace kwrGeometry
