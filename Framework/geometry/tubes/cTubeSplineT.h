#pragma once

#include "core/cString.h"
#include "geometry/curves/cCatmullRomSpline.h"
#include "geometry/tubes/cSplinedGeometricObject.h"

#include <cstdint>

namespace kwrGeometry
{

// The centre line shared by the tubes: an open Catmull-Rom spline of records
// that each carry a position (point) and an up vector (up). Control points 0 and
// count - 1 are phantoms shaping the end tangents.
template <typename Record>
class cTubeSplineT : public cSplinedGeometricObject, public zopMath::cCatmullRomSpline<Record>
{
public:
    Vector3 getControlPointPosition(uint32_t index) const override
    {
        return this->getControlPoint(index).point;
    }
    void setControlPointPosition(uint32_t index, Vector3 const& position) override
    {
        Record record = this->getControlPoint(index);
        record.point = position;
        this->setControlPoint(index, record);
    }
    Vector3 getControlPointUp(uint32_t index) const override { return this->getControlPoint(index).up; }
    void setControlPointUp(uint32_t index, Vector3 const& up) override
    {
        Record record = this->getControlPoint(index);
        record.up = up;
        this->setControlPoint(index, record);
    }

protected:
    cTubeSplineT(cGeometricObjectId id, zopCore::cString const& name) : cSplinedGeometricObject(id, name) {}

    // The end direction of a tube without a curve segment: the phantoms stand
    // one unit either side of control point 1 along the direction.
    void placePhantomsAlong(Vector3 const& direction)
    {
        uint32_t const count = this->getControlPointCount();
        Vector3 const p = getControlPointPosition(1);
        Vector3 const u = normalised(direction);
        setControlPointPosition(0, p - u);
        setControlPointPosition(count - 1, p + u);
    }
};

} // namespace kwrGeometry
